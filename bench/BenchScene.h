#pragma once

#include <filesystem>
#include <memory>

#include "platform/headless/HeadlessWebEngine.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "webshell/ViewController.h"

namespace bench {

// The app's first screen on the headless backend, as at launch: a bundle folder with the
// project's resources and a Config.json for the site "intranet.test", the storyboard's
// initial scene in a visible window, its first load finished. The bundle folder is removed
// when the scene goes.
class BenchScene {
 public:
  BenchScene();
  ~BenchScene();
  BenchScene(const BenchScene&) = delete;
  BenchScene& operator=(const BenchScene&) = delete;

  ViewController& controller() const { return *root_; }
  // The engine beneath the controller's web view: the benchmarks act as the page through it.
  platform::headless::HeadlessWebEngine& engine() const;

 private:
  std::filesystem::path bundle_;
  std::shared_ptr<platform::UIWindow> window_;
  std::shared_ptr<platform::UINavigationController> navigation_;
  std::shared_ptr<ViewController> root_;
};

}  // namespace bench
