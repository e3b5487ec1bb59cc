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

struct ClickTime {
  double total = 0;        // click to the next page's load event
  double beforeFetch = 0;  // click to the start of the next page's fetch
};

// Reads the result of kClickToLoadScript.
inline ClickTime parseClickTime(const char* text) {
  char* rest = nullptr;
  ClickTime time;
  time.total = std::strtod(text, &rest);
  time.beforeFetch = std::strtod(rest, nullptr);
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
  std::vector<double> totals;
  std::vector<double> beforeFetch;
  for (const auto& time : times) {
    totals.push_back(time.total);
    beforeFetch.push_back(time.beforeFetch);
  }
  const auto [least, most] = std::minmax_element(totals.begin(), totals.end());
  std::printf(
      "%s: %zu clicks, to the load event min %.1f ms, median %.1f ms, max %.1f ms; "
      "to the fetch's start median %.1f ms\n",
      who, times.size(), *least, medianOf(totals), *most, medianOf(beforeFetch));
  std::printf("median_ms %.2f %.2f\n", medianOf(totals), medianOf(beforeFetch));
}

}  // namespace bench
