#pragma once

#include <map>
#include <memory>
#include <string>

#include "configuration/ASConfig.h"

// Turns the configuration file's text-to-text dictionary into an ASConfig.
class ASConfigParser {
 public:
  using Dictionary = std::map<std::string, std::string, std::less<>>;

  std::shared_ptr<ASConfig> parse(const Dictionary& dictionary) const;
};
