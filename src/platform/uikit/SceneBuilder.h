#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/uikit/UIView.h"

namespace platform {

class UIViewController;

// Builds a scene's view hierarchy from its description and connects the owner's outlets,
// actions and delegates by name.
namespace SceneBuilder {

std::shared_ptr<UIView> buildViewHierarchy(const nlohmann::json& description,
                                           UIViewController& owner);

}  // namespace SceneBuilder

}  // namespace platform
