#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/OnceAnswer.h"

namespace {

using platform::OnceAnswer;

TEST(OnceAnswerTest, TheFirstAnswerWinsAndAnUnansweredOneGivesTheFallbackOnce) {
  std::vector<int> given;
  {
    const OnceAnswer<int> answer([&given](int value) { given.push_back(value); }, -1);
    // The copy is what is tested: copies share one answer.
    const auto copy = answer;  // NOLINT(performance-unnecessary-copy-initialization)
    copy(7);
    answer(8);
    EXPECT_TRUE(answer.answered());
  }
  EXPECT_EQ(given, std::vector<int>{7});

  given.clear();
  {
    const OnceAnswer<int> answer([&given](int value) { given.push_back(value); }, -1);
    // Two copies go unanswered, and the fallback is still given once.
    const auto copy = answer;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_FALSE(copy.answered());
  }
  EXPECT_EQ(given, std::vector<int>{-1});
}

}  // namespace
