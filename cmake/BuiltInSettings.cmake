# The two built-in settings of a build: the firm's default server address and the push
# service's application identifier. They are compiled into the string constants; tests and
# the demo build their own values.
set(INTRANET_DEFAULT_BASE_URL "https://intranet.example.com" CACHE STRING
    "Default server address: scheme and host (and port), no path, no trailing slash")
set(INTRANET_PUSH_APP_ID "3f1c2b7a-9d4e-4c8b-a6f0-1e2d3c4b5a69" CACHE STRING
    "Application identifier at the push service: a lower-case UUID")

if(NOT INTRANET_DEFAULT_BASE_URL MATCHES "^https?://[^/?#]+$")
  message(FATAL_ERROR "INTRANET_DEFAULT_BASE_URL must be a scheme and a host with no path "
                      "and no trailing slash, got '${INTRANET_DEFAULT_BASE_URL}'")
endif()
# CMake's regular expressions have no repetition counts, so the groups are spelled out.
set(_hex "[0-9a-f]")
string(REPEAT "${_hex}" 4 _hex4)
if(NOT INTRANET_PUSH_APP_ID MATCHES
   "^${_hex4}${_hex4}-${_hex4}-${_hex4}-${_hex4}-${_hex4}${_hex4}${_hex4}$")
  message(FATAL_ERROR "INTRANET_PUSH_APP_ID must be a 36-character lower-case UUID, "
                      "got '${INTRANET_PUSH_APP_ID}'")
endif()
