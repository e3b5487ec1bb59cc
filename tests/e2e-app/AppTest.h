#pragma once

#include <gtest/gtest.h>

#include "DemoSiteProcess.h"
#include "RunningApp.h"

namespace app_e2e {

// Every test runs the whole app against a demo site of its own. The app runs once per
// process (its configuration is process-wide); ctest runs each test in a process of its own.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (appHasRun()) {
      GTEST_SKIP() << "The app has run in this process already; run each test alone "
                      "(--gtest_filter), as ctest does.";
    }
    ASSERT_TRUE(site.start());
  }

  DemoSiteProcess site;
};

// The first page of a freshly started app, fully loaded.
::testing::AssertionResult firstPageLoaded(ViewController& page);

}  // namespace app_e2e
