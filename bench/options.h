#pragma once
// The benchmark's command line: --seed S, --generations N, --plain, --snapshot FILE.
#include <cstdint>
#include <optional>
#include <string>

struct BenchOptions {
  uint32_t seed = 1;
  int32_t generations = 30;
  bool plain = false;    // the plain walks instead of the fast paths
  std::string snapshot;  // empty: no snapshot at the end
};

// Null when an option is unknown, lacks its value or has a bad number.
std::optional<BenchOptions> parseOptions(int argc, char** argv);

extern const char* const benchUsage;

// 0 when a file can be written at `path` (tried without cutting an existing one, and a file
// made by the try removed again); otherwise the errno that says why not.
int snapshotPathProblem(const std::string& path);
