#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/uikit/UIView.h"

namespace platform {

class Bundle;
class UIControl;
class UINavigationController;
class UIStoryboard;

// What a storyboard hands a controller it instantiates: the scene's description.
struct NSCoder {
  nlohmann::json scene;
  std::shared_ptr<UIStoryboard> storyboard;
};

// A screen. Its view is loaded on first need, from the storyboard scene it came from, with
// the scene's outlets connected by name before viewDidLoad().
class UIViewController : public std::enable_shared_from_this<UIViewController> {
 public:
  UIViewController(const std::optional<std::string>& nibName, Bundle* bundle);
  explicit UIViewController(const NSCoder& coder);
  virtual ~UIViewController() = default;
  UIViewController(const UIViewController&) = delete;
  UIViewController& operator=(const UIViewController&) = delete;

  const std::shared_ptr<UIView>& view();
  const std::shared_ptr<UIView>& viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }

  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewDidLayoutSubviews() {}

  UINavigationController* navigationController() const;
  std::shared_ptr<UIStoryboard> storyboard() const { return storyboard_; }

  void presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                             std::function<void()> completion);
  // A child of a container presents through its outermost container, as UIKit's full-screen
  // presentations do: a screen pushed later covers the child but not what it presented.
  const std::shared_ptr<UIViewController>& presentedViewController() const {
    return presentationContext().presented_;
  }
  UIViewController* presentingViewController() const { return presenting_; }
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion);

  // Whether the controller's view is on screen in a window, directly or as a presented one.
  bool isInWindowHierarchy() const;

  // The storyboard connects outlets and actions by name; subclasses answer the names they
  // know and return false for others.
  virtual bool setOutlet(std::string_view name, const std::shared_ptr<UIView>& view);
  virtual bool performAction(std::string_view action, UIControl& sender);

  // Called by containers (window, navigation controller) as the controller's view moves.
  void layoutView(CGRect frame);
  enum class Appearance { appearing, disappearing };
  void beginAppearance(Appearance change, bool animated);
  void endAppearance(Appearance change, bool animated);
  void setParent(UIViewController* parent) { parent_ = parent; }

 protected:
  // Marks the controller as in (or out of) a window; containers pass it to their children.
  virtual void setInWindow(bool inWindow);
  friend class UIWindow;
  friend class UINavigationController;

 private:
  const UIViewController& presentationContext() const;
  UIViewController& presentationContext();

  std::shared_ptr<UIView> view_;
  nlohmann::json scene_;
  std::shared_ptr<UIStoryboard> storyboard_;
  UIViewController* parent_ = nullptr;
  UIViewController* presenting_ = nullptr;
  std::shared_ptr<UIViewController> presented_;
  bool inWindow_ = false;
};

}  // namespace platform
