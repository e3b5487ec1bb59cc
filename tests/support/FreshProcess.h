#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// Some of the app's state lives once per process: the configuration is read on first use,
// and only the first page of a process hides its navigation bar. A test of that "once" needs
// a process in which nothing ran before it, also when its program runs every test:
//
//   if (!testing_support::inFreshProcess()) {
//     EXPECT_TRUE(testing_support::passesInFreshProcess());
//     return;
//   }
//   ... the test itself ...

// True when this process was started by passesInFreshProcess() for the running test.
bool inFreshProcess();

// Runs the running test again in a new process of this program that runs nothing else, with
// the output on this one's; a success only when the test ran there and passed.
testing::AssertionResult passesInFreshProcess();

}  // namespace testing_support
