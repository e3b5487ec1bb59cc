// The whole app in this process, on the desktop backend, against the demo site (started as a
// child process on the port compiled in), driven by page scripts as the end-to-end tests drive
// it. Two measurements, one per process (the app runs once per process):
//
//   bench-app-pages navigation CLICKS
//     clicks the links between the home page and the news page in turn and times each click,
//     in the page, to the next page's load event (as bench-floor-navigation does on a bare
//     web view). Every click goes through the app's navigation decision and its cookie check.
//
//   bench-app-pages popups CYCLES
//     opens the home page's pop-up and closes it again, CYCLES times, and prints the resident
//     memory of the app's process and of its web processes after cycles 10, 50, 100, ... and
//     the last, with the growth since cycle 10.

#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClickTimes.h"
#include "DemoSiteProcess.h"
#include "MainLoop.h"
#include "NavigationTiming.h"
#include "PageScripts.h"
#include "ProcessMemory.h"
#include "RunningApp.h"

namespace {

using namespace app_e2e;

// Runs the main loop for a while: the app's and WebKit's work goes on meanwhile.
void rest(int ms) {
  waitUntil([] { return false; }, std::chrono::milliseconds(ms));
}

bool fail(const std::string& why) {
  std::fprintf(stderr, "bench-app-pages: %s\n", why.c_str());
  return false;
}

bool homePageLoaded(ViewController& page) {
  return waitForPage(page, "/index.html") ? true : fail("the home page did not load");
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
  if (event == WEBKIT_LOAD_FINISHED)
    *static_cast<bool*>(finished) = true;
}

bool timeClicks(int clicks) {
  const auto page = rootPage();
  if (page == nullptr)
    return fail("the app shows no page");
  if (!homePageLoaded(*page))
    return false;
  WebKitWebView* view = webViewOf(*page);
  bool finished = false;
  const gulong handler =
      g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), &finished);
  std::vector<bench::ClickTime> times;
  bool ok = true;
  rest(bench::kPauseMs);
  for (int click = 1; ok && click <= bench::kWarmUpClicks + clicks; ++click) {
    const char* uri = webkit_web_view_get_uri(view);
    const bool onHome = uri == nullptr || !g_str_has_suffix(uri, "/news.html");
    finished = false;
    if (evaluate(view, bench::clickLinkScript(bench::linkOnPage(onHome))) != "clicked") {
      ok = fail("the page has no link to click");
      break;
    }
    if (!waitUntil([&] { return finished; })) {
      ok = fail("the clicked link's page did not load in the same web view");
      break;
    }
    std::optional<std::string> time;
    waitUntil([&] {
      time = evaluate(view, bench::kClickToLoadScript);
      return time && !time->empty();
    });
    if (!time || time->empty()) {
      ok = fail("the page's load event did not come");
      break;
    }
    if (topPage() != page) {
      ok = fail("the link opened a screen of its own");
      break;
    }
    if (click > bench::kWarmUpClicks)
      times.push_back(bench::parseClickTime(time->c_str()));
    rest(bench::kPauseMs);
  }
  g_signal_handler_disconnect(view, handler);
  if (ok)
    bench::printClickTimes("app", times);
  return ok;
}

struct Sample {
  int cycle;
  long uiKib;
  bench::WebProcessMemory web;
  int screensAlive;
  int webViewsAlive;
};

// What is left of the closed pop-ups: their screens (held weakly here) and their web views
// (counted down when WebKit finalizes them).
struct ClosedPopUps {
  std::vector<std::weak_ptr<ViewController>> screens;
  int webViews = 0;
  int webViewsFinalized = 0;

  void add(const std::shared_ptr<ViewController>& screen) {
    screens.push_back(screen);
    if (WebKitWebView* view = webViewOf(*screen)) {
      ++webViews;
      g_object_weak_ref(
          G_OBJECT(view),
          [](gpointer self, GObject*) { ++static_cast<ClosedPopUps*>(self)->webViewsFinalized; },
          this);
    }
  }
  int screensAlive() const {
    int alive = 0;
    for (const auto& screen : screens)
      alive += screen.expired() ? 0 : 1;
    return alive;
  }
};

double mebibytes(long kib) {
  return static_cast<double>(kib) / 1024.0;
}

Sample sample(int cycle, const ClosedPopUps& closed) {
  // The closed pop-up's screen and web view go on later turns of the main loop, and its web
  // process frees its page after that.
  rest(1000);
  return {cycle, bench::residentKib(getpid()), bench::webProcessesOfThisProcess(),
          closed.screensAlive(), closed.webViews - closed.webViewsFinalized};
}

// The table of the samples, and the growth since cycle 10 as a line for scripts/bench.
void printSamples(const std::vector<Sample>& samples) {
  const Sample* base = nullptr;
  for (const auto& s : samples) {
    if (s.cycle == 10)
      base = &s;
  }
  std::printf(
      "| After cycle | Closed pop-up screens alive | Their web views alive | "
      "UI process (MiB) | Web processes (MiB) | Web processes | "
      "UI growth since 10 (MiB) | Web growth since 10 (MiB) |\n");
  std::printf("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
  for (const auto& s : samples) {
    std::printf("| %d | %d | %d | %.1f | %.1f | %d | ", s.cycle, s.screensAlive, s.webViewsAlive,
                mebibytes(s.uiKib), mebibytes(s.web.rssKib), s.web.count);
    if (base != nullptr && s.cycle >= 10) {
      std::printf("%+.1f | %+.1f |\n", mebibytes(s.uiKib - base->uiKib),
                  mebibytes(s.web.rssKib - base->web.rssKib));
    } else {
      std::printf("- | - |\n");
    }
  }
  if (base != nullptr) {
    const Sample& last = samples.back();
    std::printf("growth_kib ui %ld web %ld\n", last.uiKib - base->uiKib,
                last.web.rssKib - base->web.rssKib);
  }
}

bool popUpCycles(int cycles) {
  auto* stack = navigation();
  const auto page = rootPage();
  if (stack == nullptr || page == nullptr)
    return fail("the app shows no navigation stack");
  if (!homePageLoaded(*page))
    return false;
  // Lives as long as the process: a web view may be finalized after this function, when the
  // app's objects go.
  static ClosedPopUps closed;
  std::vector<Sample> samples;
  samples.push_back(sample(0, closed));
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (!click(*page, "popup-button"))
      return fail("no pop-up button in cycle " + std::to_string(cycle));
    if (!waitUntil([&] { return stack->viewControllers().size() == 2; }))
      return fail("no screen was pushed for the pop-up in cycle " + std::to_string(cycle));
    {
      const auto popUp = topPage();
      if (popUp == nullptr || !waitForPage(*popUp, "/popup.html"))
        return fail("the pop-up did not load in cycle " + std::to_string(cycle));
      if (!click(*popUp, "close-button"))
        return fail("no close button in cycle " + std::to_string(cycle));
      closed.add(popUp);
    }
    if (!waitUntil([&] { return stack->viewControllers().size() == 1; }))
      return fail("the closed pop-up's screen stayed in cycle " + std::to_string(cycle));
    if (cycle == 10 || cycle % 50 == 0 || cycle == cycles)
      samples.push_back(sample(cycle, closed));
  }

  printSamples(samples);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  const int count = argc == 3 ? std::atoi(argv[2]) : 0;
  if ((mode != "navigation" && mode != "popups") || count <= 0) {
    std::fprintf(stderr, "usage: %s navigation CLICKS | popups CYCLES\n", argv[0]);
    return 2;
  }
  // The window keeps its size in the state folder; the run neither reads the user's nor
  // leaves anything there.
  std::string state = (std::filesystem::temp_directory_path() / "bench-state-XXXXXX").string();
  if (mkdtemp(state.data()) == nullptr) {
    std::perror("bench-app-pages: cannot make a state folder");
    return 1;
  }
  setenv("XDG_STATE_HOME", state.c_str(), 1);

  bool ok = false;
  {
    DemoSiteProcess site;
    if (site.start()) {
      const bool ran =
          runApp([&] { ok = mode == "navigation" ? timeClicks(count) : popUpCycles(count); });
      ok = ok && ran;
    } else {
      fail("the demo site did not start");
    }
  }
  std::filesystem::remove_all(state);
  return ok ? 0 : 1;
}
