#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIViewController.h"

namespace platform {

// The bar above a navigation controller's screens, with a back button when there is a
// screen to go back to.
class UINavigationBar : public UIView {
 public:
  static constexpr double height = 44;
  using UIView::UIView;
  const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
  void setBackButton(std::shared_ptr<UIButton> button) { backButton_ = std::move(button); }

 private:
  std::shared_ptr<UIButton> backButton_;
};

// A stack of screens; the last one is on top and shown below the bar.
class UINavigationController : public UIViewController {
 public:
  explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController);
  UINavigationController(const NSCoder& coder,
                         std::shared_ptr<UIViewController> rootViewController);

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<UIViewController> topViewController() const;

  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  // Pops every controller above the given one; nothing when it is not on the stack.
  std::vector<std::shared_ptr<UIViewController>> popToViewController(
      const std::shared_ptr<UIViewController>& controller, bool animated);

  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  // Whether the last change of the bar was animated (what the user saw).
  bool lastBarChangeAnimated() const { return lastBarChangeAnimated_; }
  const std::shared_ptr<UINavigationBar>& navigationBar() const { return bar_; }

  void loadView() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  bool performAction(std::string_view action, UIControl& sender) override;

 protected:
  void setInWindow(bool inWindow) override;

 private:
  void showTop(bool animated, const std::shared_ptr<UIViewController>& previous);

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::shared_ptr<UINavigationBar> bar_;
  bool barHidden_ = false;
  bool lastBarChangeAnimated_ = false;
};

}  // namespace platform
