#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz_support {

// A fresh temporary folder, removed when the program ends.
const std::filesystem::path& temporaryFolder();

// Makes a temporary folder the main bundle; with the project's resources when asked.
const std::filesystem::path& makeTemporaryBundle(bool withProjectResources);

// The app prints a line for much of its input; the fuzzer's own report goes to standard
// error, so standard output is dropped to keep runs readable and fast.
void silenceStandardOutput();

// Stops the run with a message when a property that must hold does not; libFuzzer reports
// the abort as a crash with the input that caused it.
void require(bool condition, std::string_view what);

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
