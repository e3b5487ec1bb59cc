#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/webkit/WKTypes.h"

namespace platform {

// Where a load was when it failed: before its page was committed, or after.
enum class LoadPhase { provisional, committed };

// The web engine beneath a web view, given by the backend: the headless scriptable engine
// or WebKitGTK. It reports to its client, the web view, in WebKit's order: policy decision,
// provisional start, commit, then finish or failure.
//
// The public surface is the same for every engine and holds the contract: what reaches the
// client, that every question is answered exactly once, how a new window is made. An engine
// fills in the protected hooks and reports through the protected calls.
class WebEngine : public std::enable_shared_from_this<WebEngine> {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    virtual void engineDecidePolicy(const WKNavigationAction& action,
                                    std::function<void(WKNavigationActionPolicy)> decide) = 0;
    virtual void engineDidStartProvisionalNavigation() = 0;
    virtual void engineDidCommit() = 0;
    virtual void engineDidFinish() = 0;
    virtual void engineDidFail(const NSError& error, LoadPhase phase) = 0;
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
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  // The web view sets itself as client and clears it before it goes; nothing reaches a
  // cleared client.
  void setClient(Client* client) { client_ = client; }
  // A request without an address loads nothing.
  void load(const URLRequest& request);
  void reload() { reloadImpl(); }
  bool canGoBack() const { return canGoBackImpl(); }
  // Whether a page was ever committed, so that a reload has something to load again.
  bool hasCommittedPage() const { return hasCommittedPageImpl(); }
  void setAllowsBackForwardNavigationGestures(bool allow) {
    setAllowsBackForwardNavigationGesturesImpl(allow);
  }
  std::optional<URL> url() const { return urlImpl(); }

 protected:
  explicit WebEngine(WKWebViewConfiguration configuration)
      : configuration_(std::move(configuration)) {}

  const WKWebViewConfiguration& configuration() const { return configuration_; }
  bool hasClient() const { return client_ != nullptr; }

  // What the engine reports. Questions are answered exactly once: a navigation nobody
  // decides is cancelled and a panel nobody answers is dismissed, also when there is no
  // client to ask.
  void decidePolicy(const WKNavigationAction& action,
                    std::function<void(WKNavigationActionPolicy)> answer);
  void didStartProvisionalNavigation();
  void didCommit();
  void didFinish();
  void didFail(const NSError& error, LoadPhase phase);
  void contentProcessDidTerminate();
  void didClose();
  void runAlert(const std::string& message, const WKFrameInfo& frame,
                std::function<void()> answered);
  void runConfirm(const std::string& message, const WKFrameInfo& frame,
                  std::function<void(bool)> answered);
  // Asks the client for a window for the action, made with this engine's configuration and
  // related to this engine. The window is kept until the main loop's next turn, as WebKit
  // keeps a returned web view that nobody holds. Returns its engine, or null.
  std::shared_ptr<WebEngine> createWindow(const WKNavigationAction& action);

 private:
  // The request has an address.
  virtual void loadImpl(const URLRequest& request) = 0;
  virtual void reloadImpl() = 0;
  virtual bool canGoBackImpl() const = 0;
  virtual bool hasCommittedPageImpl() const = 0;
  virtual void setAllowsBackForwardNavigationGesturesImpl(bool allow) = 0;
  virtual std::optional<URL> urlImpl() const = 0;

  WKWebViewConfiguration configuration_;
  Client* client_ = nullptr;
};

}  // namespace platform
