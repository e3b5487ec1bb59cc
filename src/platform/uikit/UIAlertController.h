#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIViewController.h"

namespace platform {

class UIAlertAction {
 public:
  enum class Style { defaultStyle = 0, cancel = 1, destructive = 2 };
  using Handler = std::function<void(const UIAlertAction&)>;

  static std::shared_ptr<UIAlertAction> actionWithTitle(std::string title, Style style,
                                                        Handler handler);

  const std::string& title() const { return title_; }
  Style style() const { return style_; }
  const Handler& handler() const { return handler_; }

  UIAlertAction(std::string title, Style style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

 private:
  std::string title_;
  Style style_;
  Handler handler_;
};

// A panel with a title, a message and buttons; a tap dismisses it and runs the button's
// handler. An absent title differs from an empty one.
class UIAlertController : public UIViewController {
 public:
  enum class Style { actionSheet = 0, alert = 1 };

  UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                    Style preferredStyle);

  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& message() const { return message_; }
  Style preferredStyle() const { return style_; }
  const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
  void addAction(std::shared_ptr<UIAlertAction> action);

  // What the user's tap on the button at that index does.
  void tapActionAtIndex(size_t index);
  // Whether the panel left the screen through one of its buttons.
  bool wasDismissedByAction() const { return dismissedByAction_; }

 private:
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  Style style_;
  std::vector<std::shared_ptr<UIAlertAction>> actions_;
  bool dismissedByAction_ = false;
};

}  // namespace platform
