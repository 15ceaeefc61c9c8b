// A modal message box with one or two buttons. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Platform
{
enum class AlertKind
{
    Plain,
    Note,
    Caution,
    Stop
};

// What a message box shows. Button 1 is the default button (Return); button 2, when it has a label,
// is the cancel button (Escape). Texts are Latin-1 or UTF-8 and are shown whole.
struct MessageBoxRequest
{
    std::string title;
    std::string text;
    AlertKind kind = AlertKind::Note;
    std::string defaultLabel = "OK";
    std::string cancelLabel; // "" for a box with the default button only
};

// Shows the box and waits for a button; returns 1 (default) or 2 (cancel). Closing the box counts as
// cancel when it has a cancel button, else as the default. With no display, when the run is marked
// headless, or when the box cannot be shown, the title and text are printed to stderr and 1 is returned
// at once.
int ShowMessageBox(const MessageBoxRequest& request);

// Test seam: while set, the hook answers every message box (1 or 2) instead of a person or the headless
// default, and sees the request. An empty function removes it.
void SetMessageBoxAnswerHook(std::function<int(const MessageBoxRequest&)> hook);
} // namespace Platform
