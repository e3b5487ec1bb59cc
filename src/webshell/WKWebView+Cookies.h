#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/HTTPCookie.h"
#include "platform/webkit/WKWebView.h"

// Reads every cookie of the default website data store, which all the app's web views use,
// optionally only those whose domain contains the filter text. The answer comes later, at
// most once; before system version 11 there is no cookie store to read and no answer at all.
void getCookies(const platform::WKWebView& webView, const std::optional<std::string>& forDomain,
                std::function<void(const std::vector<platform::HTTPCookie>&)> completion);
