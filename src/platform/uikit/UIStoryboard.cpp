/*
 * Loads storyboards from JSON scene descriptions and turns scenes into controllers.
 * storyboardWithName reads the file and checks its shape. Instantiation looks a scene up by id and
 * builds it by its class name. Navigation controllers are built after their root scene, plain
 * controllers are built directly, and any other class goes through a factory registered by name in
 * a process-wide map.
 */
#include "platform/uikit/UIStoryboard.h"

#include <iostream>
#include <map>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileData.h"
#include "platform/uikit/UINavigationController.h"

namespace platform {

namespace {

// A function-local static, so registration from other static initializers finds the map already
// built.
std::map<std::string, UIStoryboard::Factory, std::less<>>& registry() {
  static std::map<std::string, UIStoryboard::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

UIStoryboard::UIStoryboard(std::string name, nlohmann::json description)
    : name_(std::move(name)), description_(std::move(description)) {}

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(std::string_view name,
                                                               const Bundle* bundle) {
  const Bundle& source = bundle ? *bundle : Bundle::main();
  const auto path = source.pathForResource(name, "storyboard.json");
  if (!path) {
    std::cerr << "Could not find a storyboard named '" << name << "' in bundle "
              << source.bundlePath() << '\n';
    return nullptr;
  }
  const auto file = readWholeFile(*path);
  if (!file.contents) {
    std::cerr << "Could not read the storyboard named '" << name << "': " << file.error << '\n';
    return nullptr;
  }
  // With exceptions off, bad JSON yields a discarded value, which fails the object check below.
  auto description = nlohmann::json::parse(*file.contents, nullptr, /*allow_exceptions=*/false);
  if (!description.is_object() || !description.contains("scenes") ||
      !description["scenes"].is_object()) {
    std::cerr << "The storyboard '" << name << "' is not a valid scene description\n";
    return nullptr;
  }
  return std::make_shared<UIStoryboard>(std::string(name), std::move(description));
}

void UIStoryboard::registerViewControllerClass(std::string className, Factory factory) {
  // Registering a name again replaces its factory.
  registry()[std::move(className)] = std::move(factory);
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() {
  const auto initial = description_.find("initialViewController");
  if (initial == description_.end() || !initial->is_string())
    return nullptr;
  return instantiateScene(initial->get<std::string>());
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewControllerWithIdentifier(
    std::string_view identifier) {
  for (const auto& [sceneId, scene] : description_["scenes"].items()) {
    // The first scene whose storyboardIdentifier matches wins; nlohmann::json objects iterate in
    // sorted key order.
    if (scene.value("storyboardIdentifier", "") == identifier)
      return instantiateScene(sceneId);
  }
  std::cerr << "Storyboard '" << name_ << "' has no view controller with identifier '" << identifier
            << "'\n";
  return nullptr;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateScene(std::string_view sceneId) {
  const auto& scenes = description_["scenes"];
  const auto it = scenes.find(sceneId);
  if (it == scenes.end() || !it->is_object())
    return nullptr;
  const std::string className = it->value("class", "");
  // The coder carries the scene and a shared pointer to this storyboard. Instantiation therefore
  // needs the storyboard to be owned by a shared_ptr, as storyboardWithName makes it.
  const NSCoder coder{*it, shared_from_this()};

  if (className == "UINavigationController") {
    std::shared_ptr<UIViewController> root;
    if (const auto rootId = it->find("rootViewController");
        rootId != it->end() && rootId->is_string()) {
      // The root scene is built by recursion. A missing or unbuildable root leaves the navigation
      // controller with an empty stack.
      root = instantiateScene(rootId->get<std::string>());
    }
    return std::make_shared<UINavigationController>(coder, std::move(root));
  }
  if (className == "UIViewController")
    return std::make_shared<UIViewController>(coder);
  // Built-in class names are checked before the registry, so registering those names has no effect
  // here.
  const auto factory = registry().find(className);
  if (factory == registry().end()) {
    std::cerr << "Unknown class " << className << " in storyboard '" << name_ << "'\n";
    return nullptr;
  }
  return factory->second(coder);
}

}  // namespace platform
