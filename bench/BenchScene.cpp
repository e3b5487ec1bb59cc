/*
 * Builds the app's first screen on the headless backend. It copies the project's resources into a
 * fresh temporary folder with a site Config.json, makes that folder the main bundle, loads the
 * "Main" storyboard and shows its first screen in a window. Each step that finds the scene other
 * than expected throws. The destructor releases the scene, runs what it left on the main queue,
 * then deletes the folder.
 */
#include "BenchScene.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/system/SystemVersion.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIStoryboard.h"

namespace bench {

using namespace platform;

namespace {

constexpr const char* kSiteConfig =
    R"({"base_url":"https://intranet.test/start","base_url_home_host":"intranet.test",)"
    R"("push_notifications_enabled":"true"})";

std::filesystem::path makeBundleFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-bundle-XXXXXX").string();
  // mkdtemp fills in the XXXXXX within the string's own buffer, so pattern becomes the folder's
  // path.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a bundle folder in " + pattern);
  std::filesystem::path folder = pattern;
  std::filesystem::copy(
      std::filesystem::path(INTRANET_SOURCE_DIR) / "resources", folder,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Written after the copy and truncated, so it replaces any Config.json among the resources.
  std::ofstream(folder / "Config.json", std::ios::binary | std::ios::trunc) << kSiteConfig;
  return folder;
}

}  // namespace

BenchScene::BenchScene() : bundle_(makeBundleFolder()) {
  Bundle::setMainBundlePath(bundle_);
  SystemVersion::setCurrent({17, 0, 0});
  // Registered before the storyboard loads, so the storyboard's "ViewController" scenes can be
  // built as this class.
  UIStoryboard::registerViewControllerClass<ViewController>("ViewController");

  const auto storyboard = UIStoryboard::storyboardWithName("Main");
  if (!storyboard)
    throw std::runtime_error("the project's storyboard did not load from " + bundle_.string());
  navigation_ = std::dynamic_pointer_cast<UINavigationController>(
      storyboard->instantiateInitialViewController());
  if (!navigation_ || navigation_->viewControllers().empty())
    throw std::runtime_error("the storyboard's initial scene is not a navigation controller");
  root_ = std::dynamic_pointer_cast<ViewController>(navigation_->viewControllers().front());
  if (!root_)
    throw std::runtime_error("the storyboard's first screen is not a ViewController");
  window_ = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  window_->setRootViewController(navigation_);
  window_->makeKeyAndVisible();
  // Runs the queued work of showing the window, so that the check below sees the first screen's
  // web view.
  DispatchQueue::drainMain();
  if (!root_->wkWebView)
    throw std::runtime_error("the first screen has no modern web view");
}

BenchScene::~BenchScene() {
  window_.reset();
  navigation_.reset();
  root_.reset();
  UIApplication::shared().reset();
  // Lets work queued by the released objects run while the bundle folder still exists.
  DispatchQueue::drainMain();
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(bundle_, ignored);
}

headless::HeadlessWebEngine& BenchScene::engine() const {
  return headless::engineBeneath(*root_->wkWebView);
}

}  // namespace bench
