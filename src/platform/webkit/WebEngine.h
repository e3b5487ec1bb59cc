#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/webkit/WKTypes.h"

namespace platform {

// The web engine beneath a web view, given by the backend: the headless scriptable engine
// or WebKitGTK. It reports to its client, the web view, in WebKit's order: policy decision,
// provisional start, commit, then finish or failure.
class WebEngine {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    virtual void engineDecidePolicy(const WKNavigationAction& action,
                                    std::function<void(WKNavigationActionPolicy)> decide) = 0;
    virtual void engineDidStartProvisionalNavigation() = 0;
    virtual void engineDidCommit() = 0;
    virtual void engineDidFinish() = 0;
    virtual void engineDidFail(const NSError& error, bool provisional) = 0;
    // The content process ended by itself (not by the engine's own restart of a hung one).
    virtual void engineContentProcessDidTerminate() = 0;
    // A page asks for a new window. Returns the new window's engine, and its owner (the web
    // view around that engine), which the asking engine keeps until the main loop's next turn.
    struct NewWindow {
      std::shared_ptr<WebEngine> engine;
      std::shared_ptr<void> owner;
    };
    virtual NewWindow engineCreateWebView(const WKWebViewConfiguration& configuration,
                                          const WKNavigationAction& action,
                                          const WKWindowFeatures& features) = 0;
    virtual void engineDidClose() = 0;
    virtual void engineRunAlert(const std::string& message, const WKFrameInfo& frame,
                                std::function<void()> completion) = 0;
    virtual void engineRunConfirm(const std::string& message, const WKFrameInfo& frame,
                                  std::function<void(bool)> completion) = 0;
  };

  virtual ~WebEngine() = default;

  // The web view sets itself as client and clears it before it goes.
  virtual void setClient(Client* client) = 0;
  virtual void load(const URLRequest& request) = 0;
  virtual void reload() = 0;
  virtual bool canGoBack() const = 0;
  // Whether a page was ever committed, so that a reload has something to load again.
  virtual bool hasCommittedPage() const = 0;
  virtual void setAllowsBackForwardNavigationGestures(bool allow) = 0;
  virtual std::optional<URL> url() const = 0;
};

}  // namespace platform
