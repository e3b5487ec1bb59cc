#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace platform {

class UIViewController;

// A view that sends named actions to its targets when an event happens to it.
class UIControl : public UIView {
 public:
  enum Event : unsigned { touchUpInside = 64, valueChanged = 4096 };

  using UIView::UIView;

  // The target is held weakly, as UIKit does.
  void addTarget(const std::shared_ptr<UIViewController>& target, std::string action, Event event);
  void sendActionsForControlEvents(Event event);

 private:
  struct Target {
    std::weak_ptr<UIViewController> target;
    std::string action;
    Event event;
  };
  std::vector<Target> targets_;
};

class UIButton : public UIControl {
 public:
  using UIControl::UIControl;
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // What the user's tap does.
  void tap() { sendActionsForControlEvents(touchUpInside); }

 private:
  std::string title_;
};

// The pull-to-refresh control of a scroll view.
class UIRefreshControl : public UIControl {
 public:
  UIRefreshControl() = default;
  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing();
  void endRefreshing();
  // What the user's pull far enough does: refreshing starts, then the value-changed action.
  void userPull();

 private:
  bool refreshing_ = false;
};

class UIActivityIndicatorView : public UIView {
 public:
  using UIView::UIView;
  bool isAnimating() const { return animating_; }
  void startAnimating();
  void stopAnimating();
  bool hidesWhenStopped = true;

 private:
  bool animating_ = false;
};

}  // namespace platform
