// Whole files as strings for the tests: read and written in one call, binary-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vq::testsupport {

// The bytes of the whole file; nothing when it cannot be opened or read (a missing file, a
// folder), so that a failure is never taken for an empty file.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Replaces the file's contents with text (making the file when needed); false when it cannot
// be written completely.
bool WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace vq::testsupport
