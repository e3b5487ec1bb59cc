#pragma once

#include <webkit/webkit.h>

#include <optional>
#include <string>

#include "platform/foundation/URL.h"

namespace platform::desktop {

// Which frame raised a script panel. WebKitGTK's "script-dialog" does not say, and the main
// page's address would give a foreign frame's panel the firm's name. A user script in every
// frame reports the frame's address to the app just before that frame's alert() or confirm()
// runs; the report carries a secret of this web view's own, so that a page cannot name
// another frame.
class PanelFrames {
 public:
  // Installs the reporting script and its message handler in the manager.
  explicit PanelFrames(WebKitUserContentManager* manager);
  ~PanelFrames();
  PanelFrames(const PanelFrames&) = delete;
  PanelFrames& operator=(const PanelFrames&) = delete;

  // The address of the frame whose panel comes next, taken once; absent when no frame
  // reported one (a frame the script does not reach), which gives the panel no title.
  std::optional<URL> takeReportedFrame();

 private:
  static void onMessage(WebKitUserContentManager* manager, JSCValue* message, gpointer data);

  WebKitUserContentManager* manager_;
  std::string secret_;
  std::optional<URL> reported_;
};

}  // namespace platform::desktop
