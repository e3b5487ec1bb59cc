#include "MainLoop.h"

#include <glib.h>

namespace app_e2e {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Wakes the loop now and then, so that the condition is looked at again even when nothing
  // else happens.
  const guint wakeUp = g_timeout_add(
      20, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  bool holds = condition();
  while (!holds && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    holds = condition();
  }
  g_source_remove(wakeUp);
  return holds;
}

}  // namespace app_e2e
