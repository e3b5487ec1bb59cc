/*
 * A plain record of the configuration's base address, push flag and home host.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/URL.h"

// The configuration record, built only by ASConfigParser and held by ASConfigService.
class ASConfig {
 public:
  // The push flag comes in as a plain bool, so pushNotificationsEnabled is always set after
  // construction; only the address and the home host may be absent.
  ASConfig(std::optional<platform::URL> baseURL, bool pushNotificationsEnabled,
           std::optional<std::string> baseUrlHomeHost)
      : baseURL(std::move(baseURL)),
        pushNotificationsEnabled(pushNotificationsEnabled),
        baseUrlHomeHost(std::move(baseUrlHomeHost)) {}

  std::optional<platform::URL> baseURL;
  std::optional<bool> pushNotificationsEnabled;
  std::optional<std::string> baseUrlHomeHost;
};
