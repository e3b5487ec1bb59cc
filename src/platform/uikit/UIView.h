#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CGRect.h"

namespace platform {

class UIWindow;

// A rectangle on the screen with ordered subviews; the last subview is the top-most.
class UIView : public std::enable_shared_from_this<UIView> {
 public:
  enum AutoresizingMask : unsigned {
    none = 0,
    flexibleLeftMargin = 1,
    flexibleWidth = 2,
    flexibleRightMargin = 4,
    flexibleTopMargin = 8,
    flexibleHeight = 16,
    flexibleBottomMargin = 32,
  };

  explicit UIView(CGRect frame = {});
  virtual ~UIView() = default;
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  CGRect frame() const { return frame_; }
  // Changing the size lays out the subviews by their autoresizing masks.
  void setFrame(CGRect frame);
  CGRect bounds() const { return {0, 0, frame_.width, frame_.height}; }

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);

  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  // Adds the view on top of the others, taking it from its old superview first.
  void addSubview(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();
  UIView* superview() const { return superview_; }
  // The window the view is in, if any.
  virtual UIWindow* window() const;

  // A name for finding the view (the scene's element id); empty when none.
  std::string accessibilityIdentifier;

 protected:
  // Tells the backend that something it may be showing changed.
  void setNeedsDisplay() const;

 private:
  void autoresizeSubviews(CGRect oldBounds);

  CGRect frame_;
  bool hidden_ = false;
  unsigned autoresizingMask_ = none;
  std::vector<std::shared_ptr<UIView>> subviews_;
  UIView* superview_ = nullptr;
};

// The scrolling content area of a web view; the refresh control sits on it.
class UIScrollView : public UIView {
 public:
  using UIView::UIView;
};

class UILabel : public UIView {
 public:
  using UIView::UIView;
  const std::string& text() const { return text_; }
  void setText(std::string text);

 private:
  std::string text_;
};

}  // namespace platform
