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
# The form above can still hold characters that no URL may hold (a blank, a double quote); the
# app would then find no address at all. The app's own URL parser judges the address, so that
# the build and the running app always agree. A value once accepted is checked again only
# when the parser's source changes, since the check builds a small program.
file(SHA256 ${PROJECT_SOURCE_DIR}/src/platform/foundation/URL.cpp _url_parser_hash)
set(_base_url_check_key "${_url_parser_hash} ${INTRANET_DEFAULT_BASE_URL}")
if(NOT "${_base_url_check_key}" STREQUAL "${_INTRANET_ACCEPTED_BASE_URL}")
  find_package(uriparser 0.9 REQUIRED)
  # Hexadecimal digits need no quoting on their way into the check's source.
  string(HEX "${INTRANET_DEFAULT_BASE_URL}" _base_url_hex)
  try_run(_base_url_run_result _base_url_compiled
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BaseAddressCheck.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/foundation/URL.cpp
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/src"
    COMPILE_DEFINITIONS "-DBASE_ADDRESS_HEX=\"${_base_url_hex}\""
    LINK_LIBRARIES uriparser::uriparser
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    COMPILE_OUTPUT_VARIABLE _base_url_compile_output
    RUN_OUTPUT_VARIABLE _base_url_run_output)
  if(NOT _base_url_compiled)
    message(FATAL_ERROR "Could not build the check of INTRANET_DEFAULT_BASE_URL:\n"
                        "${_base_url_compile_output}")
  endif()
  if(NOT _base_url_run_result EQUAL 0)
    string(STRIP "${_base_url_run_output}" _base_url_run_output)
    message(FATAL_ERROR "INTRANET_DEFAULT_BASE_URL is not an address the app accepts "
                        "(${_base_url_run_output}), got '${INTRANET_DEFAULT_BASE_URL}'")
  endif()
  set(_INTRANET_ACCEPTED_BASE_URL "${_base_url_check_key}" CACHE INTERNAL
      "The parser's source and the last built-in server address that it accepted")
endif()

# CMake's regular expressions have no repetition counts, so the groups are spelled out.
set(_hex "[0-9a-f]")
string(REPEAT "${_hex}" 4 _hex4)
if(NOT INTRANET_PUSH_APP_ID MATCHES
   "^${_hex4}${_hex4}-${_hex4}-${_hex4}-${_hex4}-${_hex4}${_hex4}${_hex4}$")
  message(FATAL_ERROR "INTRANET_PUSH_APP_ID must be a 36-character lower-case UUID, "
                      "got '${INTRANET_PUSH_APP_ID}'")
endif()
