/*
 * Sets GLib emission hooks on the "decide-policy" and "load-changed" signals of WebKitWebView for
 * as long as the object lives, so emissions from any web view reach it. The decide hook sorts
 * navigation and new-window decisions into two address lists. The load hook counts started loads
 * and records each view's address. The query methods only search those lists, so they answer for
 * everything seen since construction.
 */
#include "NavigationWatch.h"

#include <webkit/webkit.h>

#include <algorithm>

namespace app_e2e {

NavigationWatch::NavigationWatch() {
  // Emission hooks run before the handlers of every web view, also of those made later; the
  // owner's handler of "decide-policy" would stop a handler of the test from running.
  decideSignal_ = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
  decideHook_ =
      g_signal_add_emission_hook(decideSignal_, 0, &NavigationWatch::onDecidePolicy, this, nullptr);
  loadSignal_ = g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW);
  loadHook_ =
      g_signal_add_emission_hook(loadSignal_, 0, &NavigationWatch::onLoadChanged, this, nullptr);
}

// Each hook is removed from the signal it was added to, by the ids kept in the constructor. After
// that no emission can reach the freed object.
NavigationWatch::~NavigationWatch() {
  g_signal_remove_emission_hook(decideSignal_, decideHook_);
  g_signal_remove_emission_hook(loadSignal_, loadHook_);
}

bool NavigationWatch::wasAsked(const std::string& address) const {
  return std::find(asked_.begin(), asked_.end(), address) != asked_.end();
}

bool NavigationWatch::loadStarted(const std::string& address) const {
  return std::find(loadAddresses_.begin(), loadAddresses_.end(), address) != loadAddresses_.end();
}

bool NavigationWatch::wasAskedForNewWindow(const std::string& address) const {
  return std::find(askedForNewWindow_.begin(), askedForNewWindow_.end(), address) !=
         askedForNewWindow_.end();
}

// Both hooks return TRUE to stay for later emissions.

gboolean NavigationWatch::onDecidePolicy(GSignalInvocationHint*, guint count, const GValue* values,
                                         gpointer self) {
  // values[0] is the web view, values[1] the decision and values[2] its type, so fewer than three
  // values cannot be read.
  if (count < 3)
    return TRUE;
  auto* watch = static_cast<NavigationWatch*>(self);
  std::vector<std::string>* asked = nullptr;
  // Any other decision type, such as a response decision, falls to default and is not recorded.
  switch (g_value_get_enum(&values[2])) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      asked = &watch->asked_;
      break;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      asked = &watch->askedForNewWindow_;
      break;
    default:
      return TRUE;
  }
  auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A missing URI is stored as an empty string, so wasAsked("") matches it.
  asked->emplace_back(uri != nullptr ? uri : "");
  return TRUE;
}

gboolean NavigationWatch::onLoadChanged(GSignalInvocationHint*, guint count, const GValue* values,
                                        gpointer self) {
  // Only WEBKIT_LOAD_STARTED counts; later load events of the same load are skipped.
  if (count < 2 || g_value_get_enum(&values[1]) != WEBKIT_LOAD_STARTED)
    return TRUE;
  auto* watch = static_cast<NavigationWatch*>(self);
  ++watch->loadsStarted_;
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(g_value_get_object(&values[0])));
  watch->loadAddresses_.emplace_back(uri != nullptr ? uri : "");
  return TRUE;
}

}  // namespace app_e2e
