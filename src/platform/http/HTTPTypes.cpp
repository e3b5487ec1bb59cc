/*
 * Orders header names with strcasecmp, so Accept and accept are one key.
 */
#include "platform/http/HTTPTypes.h"

#include <strings.h>

namespace platform {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

}  // namespace platform
