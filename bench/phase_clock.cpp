/*
 * Reads processor time from getrusage and the thread's wait for a processor from /proc, and sums
 * and takes medians of a PhaseTimes' samples.
 */
#include "bench/phase_clock.h"

#include <algorithm>
#include <numeric>

#include <sys/resource.h>

namespace {

ProcessorTime usageOf(int who) {
  rusage usage{};
  getrusage(who, &usage);
  // A timeval as seconds, e.g. 2 s and 500000 µs give 2.5.
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

}  // namespace

ProcessorTime processorTime() { return usageOf(RUSAGE_SELF); }
ProcessorTime threadProcessorTime() { return usageOf(RUSAGE_THREAD); }

double threadWaitForProcessor() {
  std::FILE* stats = std::fopen("/proc/thread-self/schedstat", "r");
  if (stats == nullptr) return -1.0;
  unsigned long long running = 0;
  unsigned long long waiting = 0;  // nanoseconds
  // The file's first two fields are running and waiting time in nanoseconds; a missing file or a
  // short read gives -1.
  const bool read = std::fscanf(stats, "%llu %llu", &running, &waiting) == 2;
  std::fclose(stats);
  return read ? waiting / 1e9 : -1.0;
}

double PhaseTimes::total() const { return std::accumulate(samples_.begin(), samples_.end(), 0.0); }

double PhaseTimes::median() const {
  if (samples_.empty()) return 0.0;
  // Sorting a copy leaves samples_ in run order, so last() still returns the latest run.
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // With an even count the two middle samples are averaged, e.g. {1, 2, 3, 4} gives 2.5.
  return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

void PhaseTimes::report(std::FILE* stream) const {
  std::fprintf(stream, "  %-12s total %10.4f s   median %10.4f ms   (%zu runs)\n", name_.c_str(), total(),
               median() * 1000.0, samples_.size());
}
