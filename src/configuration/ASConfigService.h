#pragma once

#include <memory>
#include <optional>
#include <string>

#include "configuration/ASConfig.h"
#include "configuration/ASConfigParser.h"

// The process-wide configuration, read from the bundle's "Config.json" on first use.
class ASConfigService {
 public:
  // Built once, on first use, whichever thread gets there first; the others wait.
  static const std::shared_ptr<ASConfigService>& shared();

  ASConfigParser parser;
  std::shared_ptr<ASConfig> config;

  std::optional<bool> pushNotificationsEnabled() const { return config->pushNotificationsEnabled; }
  std::optional<std::string> baseUrlHomeHost() const { return config->baseUrlHomeHost; }
  std::optional<platform::URL> baseURL() const { return config->baseURL; }
  void setBaseURL(std::optional<platform::URL> url) { config->baseURL = std::move(url); }

  ASConfigService();

 private:
  ASConfigParser::Dictionary readConfigFile() const;
};
