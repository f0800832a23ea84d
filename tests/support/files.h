#pragma once
// Whole-file reads and the working directories of the tests that run programs or write files.
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// The text's lines without their line ends.
std::vector<std::string> splitLines(const std::string& text);

// A fresh empty directory under the test temp folder ($TMPDIR or /tmp), named after the test
// process and `name`.
std::string makeWorkDir(const std::string& name);
