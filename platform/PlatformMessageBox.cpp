// Message boxes over SDL, with the printed headless answer.
#include "PlatformMessageBox.h"

#include "PlatformText.h"
#include "PlatformVideo.h"

#include <SDL.h>

#include <cstdio>

namespace Platform
{
namespace
{
// A function-local static, built on first use and shared by every call. It stays empty until
// SetMessageBoxAnswerHook stores a function.
std::function<int(const MessageBoxRequest&)>& AnswerHook()
{
    static std::function<int(const MessageBoxRequest&)> hook;
    return hook;
}

// The answer is always 1, the default button, even when the box has a cancel button.
int PrintAndAnswer(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s\n%s\n", ToDisplayUtf8(request.title).c_str(),
                 ToDisplayUtf8(request.text).c_str());
    std::fflush(stderr);
    return 1;
}
} // namespace

int ShowMessageBox(const MessageBoxRequest& request)
{
    if (AnswerHook())
        return AnswerHook()(request) == 2 && !request.cancelLabel.empty() ? 2 : 1;
    if (IsHeadless() || !HaveDisplay())
        return PrintAndAnswer(request);

    const bool hasCancel = !request.cancelLabel.empty();
    const std::string title = ToDisplayUtf8(request.title);
    const std::string text = ToDisplayUtf8(request.text);
    const std::string defaultLabel = ToDisplayUtf8(request.defaultLabel);
    const std::string cancelLabel = ToDisplayUtf8(request.cancelLabel);

    // The label strings must outlive SDL_ShowMessageBox, since the buttons hold only their
    // pointers. The second button is filled even without a cancel label; numbuttons leaves it out.
    SDL_MessageBoxButtonData buttons[2] = {};
    buttons[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!hasCancel)
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[0].buttonid = 1;
    buttons[0].text = defaultLabel.c_str();
    buttons[1].flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[1].buttonid = 2;
    buttons[1].text = cancelLabel.c_str();

    SDL_MessageBoxData data = {};
    switch (request.kind)
    {
    case AlertKind::Stop:
        data.flags = SDL_MESSAGEBOX_ERROR;
        break;
    case AlertKind::Caution:
        data.flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        break;
    }
    data.title = title.c_str();
    data.message = text.c_str();
    data.numbuttons = hasCancel ? 2 : 1;
    data.buttons = buttons;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return PrintAndAnswer(request);
    // Any other id, such as the initial -1, counts as cancel when there is one, else as the
    // default.
    if (pressed == 1 || pressed == 2)
        return pressed;
    return hasCancel ? 2 : 1;
}

void SetMessageBoxAnswerHook(std::function<int(const MessageBoxRequest&)> hook)
{
    AnswerHook() = std::move(hook);
}
} // namespace Platform
