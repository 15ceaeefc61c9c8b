// The system clipboard as plain text. Texts are the framework's narrow Latin-1 texts; the clipboard holds
// UTF-8. Main thread only; the video subsystem must be started (Platform::InitVideo).
#pragma once

#include <string>

namespace Platform
{
// Replaces the clipboard's contents with the text. False when the clipboard cannot be reached.
bool SetClipboardText(const std::string& latin1);

// The clipboard's text in Latin-1 (characters above 255 become '?'); "" when it holds no text.
std::string GetClipboardText();
} // namespace Platform
