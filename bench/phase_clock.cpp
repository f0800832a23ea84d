#include "bench/phase_clock.h"

#include <algorithm>
#include <numeric>

#include <sys/resource.h>

ProcessorTime processorTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double PhaseTimes::total() const { return std::accumulate(samples_.begin(), samples_.end(), 0.0); }

double PhaseTimes::median() const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

void PhaseTimes::report(std::FILE* stream) const {
  std::fprintf(stream, "  %-12s total %10.4f s   median %10.4f ms   (%zu runs)\n", name_.c_str(), total(),
               median() * 1000.0, samples_.size());
}
