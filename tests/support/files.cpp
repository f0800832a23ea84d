/*
 * Reads whole files, splits text into lines and creates a fresh empty directory for each test.
 */
#include "tests/support/files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
  // An unopenable file gives an empty result, as nothing is read.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string makeWorkDir(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  // The process id in the name keeps test processes running side by side apart.
  std::filesystem::path dir =
      std::filesystem::path(base ? base : "/tmp") / ("terrivale-test-" + std::to_string(getpid()) + "-" + name);
  // Emptied first, so files from an earlier use of the same name are gone.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
