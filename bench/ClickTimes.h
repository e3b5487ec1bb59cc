#pragma once

// The click-to-load times of one run, as both navigation contenders print them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// Clicks before the measured ones: the first loads of each page fill the caches.
inline constexpr int kWarmUpClicks = 4;
// Rest between a load and the next click, so that the page's own work after its load event
// (the demo site's beacon) is over.
inline constexpr int kPauseMs = 150;

// One click's times from the click, in the order kClickToLoadScript gives them.
struct ClickTime {
  double total = 0;        // to the next page's load event
  double beforeFetch = 0;  // to the start of the next page's fetch
  double responseStart = 0;
  double responseEnd = 0;
  double domInteractive = 0;
  double domContentLoaded = 0;
};

// Reads the result of kClickToLoadScript.
inline ClickTime parseClickTime(const char* text) {
  ClickTime time;
  double* const fields[] = {&time.total,       &time.beforeFetch,    &time.responseStart,
                            &time.responseEnd, &time.domInteractive, &time.domContentLoaded};
  const char* rest = text;
  for (double* field : fields) {
    char* end = nullptr;
    *field = std::strtod(rest, &end);
    rest = end;
  }
  return time;
}

inline double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints the measured times' spread and, last, "median_ms TOTAL BEFORE_FETCH" for
// scripts/bench.
inline void printClickTimes(const char* who, const std::vector<ClickTime>& times) {
  if (times.empty()) {
    std::printf("%s: no click was measured\n", who);
    return;
  }
  const auto valuesOf = [&times](double ClickTime::*field) {
    std::vector<double> values;
    values.reserve(times.size());
    for (const auto& time : times)
      values.push_back(time.*field);
    return values;
  };
  const auto medianOfField = [&valuesOf](double ClickTime::*field) {
    return medianOf(valuesOf(field));
  };
  const std::vector<double> totals = valuesOf(&ClickTime::total);
  const auto [least, most] = std::minmax_element(totals.begin(), totals.end());
  const double total = medianOf(totals);
  const double beforeFetch = medianOfField(&ClickTime::beforeFetch);
  std::printf(
      "%s: %zu clicks, to the load event min %.1f ms, median %.1f ms, max %.1f ms; "
      "to the fetch's start median %.1f ms\n",
      who, times.size(), *least, total, *most, beforeFetch);
  // Where the time goes: medians from the click to each step of the next page's load.
  std::printf(
      "phases_ms fetch %.2f response_start %.2f response_end %.2f dom_interactive %.2f "
      "dom_content_loaded %.2f load %.2f\n",
      beforeFetch, medianOfField(&ClickTime::responseStart), medianOfField(&ClickTime::responseEnd),
      medianOfField(&ClickTime::domInteractive), medianOfField(&ClickTime::domContentLoaded),
      total);
  std::printf("median_ms %.2f %.2f\n", total, beforeFetch);
}

}  // namespace bench
