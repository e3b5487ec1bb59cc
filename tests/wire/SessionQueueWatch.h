#pragma once

#include <libsoup/soup.h>

#include <chrono>
#include <cstddef>

#include "platform/foundation/DispatchQueue.h"
#include "platform/http/HTTPClient.h"
#include "platform/soup/SoupHTTPClient.h"
#include "support/LoopbackServer.h"

namespace wire_testing {

// The session beneath the app's one HTTP client.
inline SoupSession* defaultSession() {
  return dynamic_cast<platform::soup::SoupHTTPClient&>(platform::HTTPClient::defaultClient())
      .session();
}

// Counts the exchanges the default client's session takes into its queue and lets go of. A
// successful registration prints nothing, so this is how a test knows that every response
// has been handled.
class SessionQueueWatch {
 public:
  SessionQueueWatch() : session_(defaultSession()) {
    queuedHandler_ = g_signal_connect(session_, "request-queued",
                                      G_CALLBACK(&SessionQueueWatch::onQueued), this);
    unqueuedHandler_ = g_signal_connect(session_, "request-unqueued",
                                        G_CALLBACK(&SessionQueueWatch::onUnqueued), this);
  }
  ~SessionQueueWatch() {
    g_signal_handler_disconnect(session_, queuedHandler_);
    g_signal_handler_disconnect(session_, unqueuedHandler_);
  }
  SessionQueueWatch(const SessionQueueWatch&) = delete;
  SessionQueueWatch& operator=(const SessionQueueWatch&) = delete;

  std::size_t queued() const { return queued_; }
  std::size_t ended() const { return ended_; }

  // Runs the main loop until `count` exchanges have ended since the watch began, then until
  // the work they left on the main queue has run; whether they ended in time.
  bool waitForEnded(std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
    const bool ended = testing_support::LoopbackServer::waitFor(
        [this, count] { return ended_ >= count; }, timeout);
    platform::DispatchQueue::drainMain();
    return ended;
  }

 private:
  static void onQueued(SoupSession*, SoupMessage*, gpointer self) {
    ++static_cast<SessionQueueWatch*>(self)->queued_;
  }
  static void onUnqueued(SoupSession*, SoupMessage*, gpointer self) {
    ++static_cast<SessionQueueWatch*>(self)->ended_;
  }

  SoupSession* session_;
  gulong queuedHandler_ = 0;
  gulong unqueuedHandler_ = 0;
  std::size_t queued_ = 0;
  std::size_t ended_ = 0;
};

// Shortens the socket time-out of connections the default client opens from now on, and
// puts the product's value back afterwards.
class ScopedSessionTimeout {
 public:
  explicit ScopedSessionTimeout(std::chrono::seconds timeout)
      : previous_(soup_session_get_timeout(defaultSession())) {
    soup_session_set_timeout(defaultSession(), static_cast<guint>(timeout.count()));
  }
  ~ScopedSessionTimeout() { soup_session_set_timeout(defaultSession(), previous_); }
  ScopedSessionTimeout(const ScopedSessionTimeout&) = delete;
  ScopedSessionTimeout& operator=(const ScopedSessionTimeout&) = delete;

 private:
  guint previous_;
};

}  // namespace wire_testing
