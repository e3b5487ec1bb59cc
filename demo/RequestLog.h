#pragma once

#include <nlohmann/json.hpp>

namespace demo {

// What the app sent to the demo site, kept in memory so that tests and benchmarks can read it
// back through GET /__log. Each entry is a JSON object made by the request handlers.
class RequestLog {
 public:
  void addRegistration(nlohmann::json entry) { registrations_.push_back(std::move(entry)); }
  void addDevice(nlohmann::json entry) { devices_.push_back(std::move(entry)); }
  void addBeacon(nlohmann::json entry) { beacons_.push_back(std::move(entry)); }

  nlohmann::json toJson() const;
  void clear();

 private:
  nlohmann::json registrations_ = nlohmann::json::array();
  nlohmann::json devices_ = nlohmann::json::array();
  nlohmann::json beacons_ = nlohmann::json::array();
};

}  // namespace demo
