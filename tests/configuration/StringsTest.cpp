#include <gtest/gtest.h>

#include "configuration/Strings.h"

namespace {

TEST(StringsTest, RegistrationAddressIsDefaultServerPlusPathBuiltOnce) {
  const std::string& first = Strings::Endpoint::oneSignalRegister();
  const std::string& second = Strings::Endpoint::oneSignalRegister();
  EXPECT_EQ(first, std::string(INTRANET_TEST_BASE_URL) + "/api/onesignal/register");
  EXPECT_EQ(&first, &second);
}

TEST(StringsTest, BuiltInSettingsComeFromTheBuild) {
  EXPECT_EQ(Strings::Endpoint::defaultBaseURL, INTRANET_TEST_BASE_URL);
  EXPECT_EQ(Strings::OneSignal::appId, INTRANET_TEST_APP_ID);
  EXPECT_EQ(Strings::OneSignal::appId.size(), 36u);
  EXPECT_TRUE(Strings::empty.empty());
}

}  // namespace
