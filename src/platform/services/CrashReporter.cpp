/*
 * Starts two outside service clients, each with its own process-wide ClientState, by checking that
 * their keys are present as non-empty text: the crash reporter's in the bundle's info settings,
 * the analytics client's in a JSON resource. Every start call is counted, even one that fails or
 * finds the client already running. A failed start leaves the client off, so a later call tries
 * again, and reset clears both the flag and the count.
 */
#include "platform/services/CrashReporter.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileData.h"

namespace platform {

namespace {

struct ClientState {
  bool running = false;
  int starts = 0;
};

ClientState& crashReporter() {
  static ClientState state;
  return state;
}

ClientState& analytics() {
  static ClientState state;
  return state;
}

// True only for a key holding a non-empty string; a number or an empty string fails.
bool hasTextKey(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace

bool CrashReporter::startWithKits(const std::vector<std::string>& /*kits*/) {
  auto& state = crashReporter();
  ++state.starts;
  // Once the client is running, the settings are not read again.
  if (state.running)
    return true;
  const auto info = Bundle::main().infoDictionary();
  const auto entry = info->find("CrashReporter");
  if (entry == info->end() || !entry->is_object() || !hasTextKey(*entry, "APIKey")) {
    if (const auto error = Bundle::main().infoReadError())
      std::cerr << "Could not read the info settings: " << *error << '\n';
    std::cerr << "Crash reporter not started: the info settings need an entry \"CrashReporter\" "
                 "holding its \"APIKey\" as text\n";
    return false;
  }
  state.running = true;
  return true;
}

bool CrashReporter::isRunning() {
  return crashReporter().running;
}

int CrashReporter::startCount() {
  return crashReporter().starts;
}

void CrashReporter::reset() {
  crashReporter() = {};
}

bool AnalyticsClient::configure() {
  auto& state = analytics();
  ++state.starts;
  if (state.running)
    return true;
  const auto path = Bundle::main().pathForResource("Analytics-Info", "json");
  const auto file = path ? readWholeFile(*path) : FileData{};
  const auto keys = file.contents
                        ? nlohmann::json::parse(*file.contents, nullptr, /*allow_exceptions=*/false)
                        : nlohmann::json();
  if (!keys.is_object() || !hasTextKey(keys, "API_KEY") || !hasTextKey(keys, "APP_ID")) {
    if (!file.error.empty())
      std::cerr << "Could not read the analytics settings: " << file.error << '\n';
    std::cerr << "Analytics client not started: the bundle needs a resource "
                 "\"Analytics-Info.json\" holding \"API_KEY\" and \"APP_ID\" as text\n";
    return false;
  }
  state.running = true;
  return true;
}

bool AnalyticsClient::isRunning() {
  return analytics().running;
}

int AnalyticsClient::startCount() {
  return analytics().starts;
}

void AnalyticsClient::reset() {
  analytics() = {};
}

}  // namespace platform
