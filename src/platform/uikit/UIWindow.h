#pragma once

#include <memory>

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace platform {

// The app's window: it shows its root view controller's view over its whole bounds.
class UIWindow : public UIView {
 public:
  using UIView::UIView;

  const std::shared_ptr<UIViewController>& rootViewController() const { return root_; }
  // Replaces the root at once; the old root and all it presents leave the window.
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  void makeKeyAndVisible();
  bool isKeyWindow() const { return key_; }

  UIWindow* window() const override { return const_cast<UIWindow*>(this); }

  // The window's size changed (the user resized it); the root is laid out again.
  void layoutRoot();

 private:
  void installRoot();

  std::shared_ptr<UIViewController> root_;
  bool key_ = false;
  bool visible_ = false;
};

}  // namespace platform
