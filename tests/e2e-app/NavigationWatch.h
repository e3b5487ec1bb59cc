#pragma once

#include <glib-object.h>

#include <string>
#include <vector>

namespace app_e2e {

// Writes down, for every web view, the address of each navigation and each new window its
// owner is asked about (before the owner decides), and counts the loads that start, so that a
// test can tell a refused navigation from one that was allowed and failed by itself.
class NavigationWatch {
 public:
  NavigationWatch();
  ~NavigationWatch();
  NavigationWatch(const NavigationWatch&) = delete;
  NavigationWatch& operator=(const NavigationWatch&) = delete;

  bool wasAsked(const std::string& address) const;
  bool wasAskedForNewWindow(const std::string& address) const;
  int loadsStarted() const { return loadsStarted_; }
  // Whether a load of the address started in any web view.
  bool loadStarted(const std::string& address) const;

 private:
  static gboolean onDecidePolicy(GSignalInvocationHint* hint, guint count, const GValue* values,
                                 gpointer self);
  static gboolean onLoadChanged(GSignalInvocationHint* hint, guint count, const GValue* values,
                                gpointer self);
  guint decideSignal_ = 0;
  gulong decideHook_ = 0;
  guint loadSignal_ = 0;
  gulong loadHook_ = 0;
  std::vector<std::string> asked_;
  std::vector<std::string> askedForNewWindow_;
  int loadsStarted_ = 0;
  std::vector<std::string> loadAddresses_;
};

}  // namespace app_e2e
