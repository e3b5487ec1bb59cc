/*
 * Makes a temporary folder, points the main bundle at it and removes the folder with its contents
 * on destruction; tests write or copy bundle files into it.
 */
#include "support/TestBundle.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/foundation/Bundle.h"

namespace testing_support {

TestBundle::TestBundle() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bundle-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // Setting the path makes the bundle read its settings anew, so each TestBundle starts from its
  // own folder.
  platform::Bundle::setMainBundlePath(path_);
}

TestBundle::~TestBundle() {
  std::error_code ignored;
  // Removal errors are ignored, so the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void TestBundle::write(std::string_view file, std::string_view contents) const {
  std::ofstream out(path_ / file, std::ios::binary);
  out << contents;
}

void TestBundle::copyProjectResources() const {
  // overwrite_existing lets the project's copies replace files that were written before this call.
  std::filesystem::copy(
      std::filesystem::path(INTRANET_SOURCE_DIR) / "resources", path_,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
