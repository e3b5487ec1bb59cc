/*
 * Checks that the registration address is the build's default server plus the register path, built
 * once and returned as the same string object.
 */
#include <gtest/gtest.h>

#include "configuration/Strings.h"

namespace {

TEST(StringsTest, RegistrationAddressIsDefaultServerPlusPathBuiltOnce) {
  const std::string& first = Strings::Endpoint::oneSignalRegister();
  const std::string& second = Strings::Endpoint::oneSignalRegister();
  EXPECT_EQ(first, std::string(INTRANET_TEST_BASE_URL) + "/api/onesignal/register");
  EXPECT_EQ(&first, &second);
}

}  // namespace
