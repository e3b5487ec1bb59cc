/*
 * Turns a JSON scene description into views: each object gives one view with its class, frame,
 * flags and text, and its subviews are built recursively in array order. Actions and a web view's
 * delegate point at the owner as the views are made. Outlets are collected along the way and set
 * on the owner only after the whole tree exists.
 */
#include "platform/uikit/SceneBuilder.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWebView.h"

namespace platform {

namespace {

// Anything other than an array of exactly four numbers gives a zero rectangle; [10, 20, 300, 44]
// gives x 10, y 20, width 300, height 44.
CGRect frameOf(const nlohmann::json& description) {
  const auto it = description.find("frame");
  if (it == description.end() || !it->is_array() || it->size() != 4)
    return {};
  for (const auto& n : *it) {
    if (!n.is_number())
      return {};
  }
  return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(),
          (*it)[3].get<double>()};
}

std::shared_ptr<UIView> makeView(const std::string& className, CGRect frame) {
  if (className == "UIWebView")
    return std::make_shared<UIWebView>(frame);
  if (className == "UIActivityIndicatorView") {
    return std::make_shared<UIActivityIndicatorView>(frame);
  }
  if (className == "UIButton")
    return std::make_shared<UIButton>(frame);
  if (className == "UILabel")
    return std::make_shared<UILabel>(frame);
  // An unknown class is reported and falls back to a plain UIView, so the tree still builds.
  if (className != "UIView")
    std::cerr << "Unknown view class " << className << ", using UIView\n";
  return std::make_shared<UIView>(frame);
}

struct Builder {
  UIViewController& owner;
  std::vector<std::pair<std::string, std::shared_ptr<UIView>>> outlets;

  std::shared_ptr<UIView> build(const nlohmann::json& d) {
    // Keys missing from the description take the defaults given here; build is only called on
    // objects, which value() requires.
    auto view = makeView(d.value("class", "UIView"), frameOf(d));
    view->setAutoresizingMask(d.value("autoresizingMask", 0u));
    view->setHidden(d.value("hidden", false));
    view->accessibilityIdentifier = d.value("id", "");
    if (auto* label = dynamic_cast<UILabel*>(view.get()))
      label->setText(d.value("text", ""));
    if (auto* button = dynamic_cast<UIButton*>(view.get())) {
      button->setTitle(d.value("title", ""));
      if (const auto action = d.value("action", ""); !action.empty()) {
        // shared_from_this requires that the owner is already held by a shared_ptr.
        button->addTarget(owner.shared_from_this(), action, UIControl::touchUpInside);
      }
    }
    if (auto* spinner = dynamic_cast<UIActivityIndicatorView*>(view.get())) {
      spinner->hidesWhenStopped = d.value("hidesWhenStopped", true);
    }
    if (auto* web = dynamic_cast<UIWebView*>(view.get());
        web && d.value("delegate", "") == "owner") {
      // If the owner is not a UIWebViewDelegate, the cast yields null and the web view is given a
      // null delegate.
      web->setDelegate(std::dynamic_pointer_cast<UIWebViewDelegate>(owner.shared_from_this()));
    }
    if (const auto outlet = d.value("outlet", ""); !outlet.empty())
      outlets.emplace_back(outlet, view);
    if (const auto subviews = d.find("subviews"); subviews != d.end() && subviews->is_array()) {
      for (const auto& sub : *subviews) {
        if (sub.is_object())
          view->addSubview(build(sub));
      }
    }
    return view;
  }
};

}  // namespace

std::shared_ptr<UIView> SceneBuilder::buildViewHierarchy(const nlohmann::json& description,
                                                         UIViewController& owner) {
  // A description that is not an object yields an empty UIView and sets no outlets.
  if (!description.is_object())
    return std::make_shared<UIView>();
  Builder builder{owner, {}};
  auto root = builder.build(description);
  for (const auto& [name, view] : builder.outlets) {
    if (!owner.setOutlet(name, view)) {
      std::cerr << "The scene's outlet '" << name << "' is not a property of its controller\n";
    }
  }
  return root;
}

}  // namespace platform
