/*
 * Turns the command line into BenchOptions and checks the snapshot path before the run starts.
 * Options are read left to right and a later value replaces an earlier one. An unknown option, a
 * missing value or a bad number rejects the whole line.
 */
#include "bench/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

const char* const benchUsage =
    "usage: terrivale-bench [--seed S] [--generations N] [--plain] [--snapshot FILE]\n"
    "  --seed S         seed of the generator, 0..4294967295 (default 1)\n"
    "  --generations N  run at most N generations, 0..2147483647 (default 30); the run stops\n"
    "                   earlier when a kind has two or fewer members\n"
    "  --plain          the plain walks instead of the fast paths\n"
    "  --snapshot FILE  write a snapshot of the world to FILE at the end; FILE must be\n"
    "                   writable before the run starts\n"
    "The program's console lines go to stdout, the figures to stderr. As the program does, it\n"
    "empties \"data.txt\" in the working directory and appends its log lines there.\n";

namespace {

// A whole decimal number within [0, limit]: digits only, no sign, no blanks.
template <class T>
std::optional<T> parseNumber(const char* text, T limit) {
  T value{};
  const char* end = text + std::strlen(text);
  // The first character must be a digit, because from_chars accepts a leading minus for a signed
  // type; "", "-1", "+1" and " 5" are all refused here.
  if (text == end || *text < '0' || *text > '9') return std::nullopt;
  auto [stop, error] = std::from_chars(text, end, value);
  // Overflow of T comes back as an error, and stop != end refuses trailing text such as "12x".
  if (error != std::errc{} || stop != end || value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<BenchOptions> parseOptions(int argc, char** argv) {
  BenchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // The value is looked up before knowing whether the option takes one; only --plain does not.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--plain") {
      options.plain = true;
      continue;
    }
    // Any other option, known or not, consumes the next argument, so an unknown option that has a
    // value still ends at the final else.
    if (value == nullptr) return std::nullopt;
    ++i;
    if (option == "--seed") {
      auto seed = parseNumber<uint32_t>(value, std::numeric_limits<uint32_t>::max());
      if (!seed) return std::nullopt;
      options.seed = *seed;
    } else if (option == "--generations") {
      auto count = parseNumber<int32_t>(value, std::numeric_limits<int32_t>::max());
      if (!count) return std::nullopt;
      options.generations = *count;
    } else if (option == "--snapshot" && *value != '\0') {
      options.snapshot = value;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

int snapshotPathProblem(const std::string& path) {
  struct stat found {};
  // stat first, so that a file made by the open can be told apart from one that already stood
  // there.
  const bool existed = stat(path.c_str(), &found) == 0;
  // O_NONBLOCK: a FIFO with no reader must not hold the check up.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno;
  close(descriptor);
  // Only a file that this check created is removed.
  if (!existed) unlink(path.c_str());  // the snapshot itself makes it at the end
  return 0;
}
