/*
 * Serializes the three lists under fixed keys for /__log, and resets them to empty arrays rather
 * than nulls.
 */
#include "RequestLog.h"

namespace demo {

nlohmann::json RequestLog::toJson() const {
  return {{"registrations", registrations_}, {"devices", devices_}, {"beacons", beacons_}};
}

void RequestLog::clear() {
  registrations_ = nlohmann::json::array();
  devices_ = nlohmann::json::array();
  beacons_ = nlohmann::json::array();
}

}  // namespace demo
