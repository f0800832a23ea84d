#pragma once
// Wall-clock timing of the benchmark's phases: one sample per generation in which a phase ran.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double secondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// The process's processor time so far, in the program's own code and in the kernel's (page
// faults: fresh memory is cleared by the kernel, at a cost that varies from run to run).
struct ProcessorTime {
  double user;
  double system;
};
ProcessorTime processorTime();        // of the whole process, its ended threads included
ProcessorTime threadProcessorTime();  // of the calling thread alone
// How long the calling thread has been ready to run without a processor (the kernel's
// scheduler statistics; negative where it keeps none): on a loaded machine a phase's wall time
// is partly this.
double threadWaitForProcessor();

class PhaseTimes {
public:
  explicit PhaseTimes(std::string name) : name_(std::move(name)) {}

  // Runs the phase and keeps its time.
  template <class Phase>
  void time(Phase phase) {
    const auto start = BenchClock::now();
    phase();
    samples_.push_back(secondsSince(start));
  }

  double total() const;
  double median() const;  // 0 when the phase never ran
  double last() const { return samples_.empty() ? 0.0 : samples_.back(); }
  // "name  total ... s  median ... ms  (n runs)" on the stream.
  void report(std::FILE* stream) const;

private:
  std::string name_;
  std::vector<double> samples_;
};
