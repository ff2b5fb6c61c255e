#pragma once
// Runs the registered benchmarks and prints, after the usual table, each measured operation as a
// ratio against a reference measured in the same run, so that figures compare across machines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A run that was skipped with an error measured nothing; it gets no ratio.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        time_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "subject / reference = ratio" for each pair that ran.
  void print_ratios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    std::printf("\nRatios against the reference of the same run:\n");
    for (const auto& [subject, reference] : pairs) {
      const auto s = time_.find(subject);
      const auto r = time_.find(reference);
      if (s == time_.end() || r == time_.end() || r->second <= 0) continue;
      std::printf("  %-40s %6.2fx  %s\n", subject.c_str(), s->second / r->second,
                  reference.c_str());
    }
  }

 private:
  std::map<std::string, double> time_;
};

// The body of a benchmark program's main.
inline int run_with_ratios(int argc, char** argv,
                           const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  // What the library did not take is a mistyped option: refused rather than ignored.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
