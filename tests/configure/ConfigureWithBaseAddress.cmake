# Configures the project in WORK_DIR with ADDRESS as the built-in server address. An empty
# EXPECTED means the configuration must succeed; otherwise it must fail with a message that
# contains EXPECTED.
foreach(required SOURCE_DIR WORK_DIR CXX_COMPILER ADDRESS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
          -DINTRANET_BUILD_TESTS=OFF -DINTRANET_BUILD_DESKTOP=OFF
          "-DINTRANET_DEFAULT_BASE_URL=${ADDRESS}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK_DIR}")

# CMake wraps long messages, so the words are compared with the line breaks taken out.
string(REGEX REPLACE "[ \n]+" " " flowing "${output}")
if(EXPECTED STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring with '${ADDRESS}' failed:\n${output}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "Configuring with '${ADDRESS}' succeeded, expected a failure")
  endif()
  string(FIND "${flowing}" "${EXPECTED}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Configuring with '${ADDRESS}' failed without '${EXPECTED}':\n${output}")
  endif()
endif()
