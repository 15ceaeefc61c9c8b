// Test-process environment: a temporary home folder and paths to the source and build trees.
#pragma once

#include <cstdint>
#include <string>

namespace gmtest
{
// Points HOME, XDG_DATA_HOME and XDG_CONFIG_HOME at a new temporary folder, removed at exit.
void UseTemporaryHome();

// The temporary home folder made by UseTemporaryHome, ending without a separator.
const std::string& TemporaryHome();

// A new empty folder inside the temporary home, for one test's files.
std::string MakeTempDir(const std::string& prefix);

// Writes bytes to a file, creating it; returns false when the file cannot be written.
bool WriteFile(const std::string& path, const std::string& bytes);

// Writes a width x height PNG picture whose every pixel is the word 0xAARRGGBB (its alpha kept); returns
// false when the file cannot be written.
bool WritePicture(const std::string& path, int width, int height, uint32_t colour);

// The whole contents of a file, or the empty text when it cannot be read.
std::string ReadFile(const std::string& path);
} // namespace gmtest
