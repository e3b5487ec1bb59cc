/*
 * Holds the single installed backend in a function-local static and, on first use when none was
 * installed, makes one through the linked makeBackend().
 */
#include "platform/Backend.h"

namespace platform {

namespace {

std::unique_ptr<Backend>& installed() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

Backend& Backend::current() {
  auto& backend = installed();
  if (!backend)
    backend = makeBackend();
  return *backend;
}

bool Backend::isInstalled() {
  return installed() != nullptr;
}

void Backend::install(std::unique_ptr<Backend> backend) {
  installed() = std::move(backend);
}

}  // namespace platform
