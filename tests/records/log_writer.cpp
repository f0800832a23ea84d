// Appends n log lines (the first argument), for generations 0 .. n - 1.
#include "habitat/generation.h"
#include "records/statistics_log.h"

#include <cstdlib>

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 1;
  for (int i = 0; i < lines; ++i) {
    appendLogLine();
    ++generation;
  }
  return 0;
}
