// Application object for tests.
#include "HeadlessApp.h"

#include "display/DDInterface.h"

namespace gmtest
{
HeadlessApp::HeadlessApp()
{
    mNoSoundNeeded = true;
    // The display interface is only constructed here, with this application as its owner; nothing
    // in this constructor initialises it.
    mDDInterface = new Vexa::DDInterface(this);
}

HeadlessApp::~HeadlessApp() = default;

// Shared by all MessageBoxAnswer objects; IDOK is the answer before any instance sets one.
int MessageBoxAnswer::sAnswer = IDOK;
int MessageBoxAnswer::sCount = 0;
std::string MessageBoxAnswer::sLastText;
std::string MessageBoxAnswer::sLastCaption;
int MessageBoxAnswer::sLastFlags = 0;

namespace
{
// The installed hook: counts the call, keeps the text and caption (a null read as empty) and the
// flags, and returns the preset answer.
int AnswerHook(const char* text, const char* caption, int flags)
{
    MessageBoxAnswer::sCount++;
    MessageBoxAnswer::sLastText = text != nullptr ? text : "";
    MessageBoxAnswer::sLastCaption = caption != nullptr ? caption : "";
    MessageBoxAnswer::sLastFlags = flags;
    return MessageBoxAnswer::sAnswer;
}
} // namespace

MessageBoxAnswer::MessageBoxAnswer(int answer)
{
    sAnswer = answer;
    sCount = 0;
    sLastText.clear();
    sLastCaption.clear();
    sLastFlags = 0;
    SetMessageBoxHook(AnswerHook);
}

MessageBoxAnswer::~MessageBoxAnswer()
{
    SetMessageBoxHook(nullptr);
}
} // namespace gmtest
