#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/uikit/UIViewController.h"

namespace platform {

class Bundle;

// A storyboard read from its scene-description file "<name>.storyboard.json" in the bundle.
// Scenes name the class of their controller; the app registers its own classes by name.
class UIStoryboard : public std::enable_shared_from_this<UIStoryboard> {
 public:
  using Factory = std::function<std::shared_ptr<UIViewController>(const NSCoder&)>;

  // Absent, with a message on standard error, when the file is missing or malformed.
  static std::shared_ptr<UIStoryboard> storyboardWithName(std::string_view name,
                                                          const Bundle* bundle = nullptr);
  static void registerViewControllerClass(std::string className, Factory factory);
  template <typename Controller>
  static void registerViewControllerClass(std::string className) {
    registerViewControllerClass(std::move(className), [](const NSCoder& coder) {
      return std::make_shared<Controller>(coder);
    });
  }

  std::shared_ptr<UIViewController> instantiateInitialViewController();
  // Absent when no scene has the identifier.
  std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(
      std::string_view identifier);

  const std::string& name() const { return name_; }

  explicit UIStoryboard(std::string name, nlohmann::json description);

 private:
  std::shared_ptr<UIViewController> instantiateScene(std::string_view sceneId);

  std::string name_;
  nlohmann::json description_;
};

}  // namespace platform
