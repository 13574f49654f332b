#pragma once
// The figures of one benchmark run, kept so the program can print each beside its reference
// (a ratio measured in the same run) once every benchmark has finished. With
// --benchmark_repetitions the median of the repetitions is the figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      // A median, once there is one, replaces the single repetitions.
      const std::string name = r.run_name.str();
      if (!aggregate && medians_.count(name)) continue;
      if (aggregate) medians_[name] = true;
      ms_[name] = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      for (const auto& [k, c] : r.counters) counters_[name][k] = c.value;
    }
  }
  bool Has(const std::string& name) const { return ms_.count(name) != 0; }
  // Wall time of one iteration, in milliseconds.
  double Ms(const std::string& name) const { return ms_.at(name); }
  double Counter(const std::string& name, const std::string& key) const {
    auto it = counters_.find(name);
    if (it == counters_.end() || !it->second.count(key)) return 0.0;
    return it->second.at(key);
  }

 private:
  std::map<std::string, double> ms_;
  std::map<std::string, bool> medians_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

// "label: value unit (reference), goal", one line each, after the table of runs.
inline void Figure(const char* label, double value, const char* unit, const std::string& against) {
  std::printf("FIGURE %-44s %10.3f %-3s %s\n", label, value, unit, against.c_str());
}

template <class F>
int RunWithSummary(int argc, char** argv, F&& summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  summary(reporter);
  std::fflush(stdout);
  return 0;
}

}  // namespace bench
