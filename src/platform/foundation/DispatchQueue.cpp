/*
 * Runs queued work on GLib's default main context, each piece as a one-shot idle source.
 */
#include "platform/foundation/DispatchQueue.h"

#include <glib.h>

#include <memory>

namespace platform {

DispatchQueue& DispatchQueue::main() {
  static DispatchQueue queue;
  return queue;
}

void DispatchQueue::async(std::function<void()> work) {
  // The boxed function is freed by the source's destroy notify, after it runs or when the source
  // is removed without running.
  auto* boxed = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void DispatchQueue::drainMain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace platform
