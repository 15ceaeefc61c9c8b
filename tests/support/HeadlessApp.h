// Application object for tests: no window, silent sound, and a screen image in memory once the
// display exists. Tests make one on the stack; it becomes gVexaAppBase for its lifetime.
#pragma once

#include "app/VexaAppBase.h"

namespace gmtest
{
class HeadlessApp : public Vexa::VexaAppBase
{
public:
    HeadlessApp();
    ~HeadlessApp() override;
};

// Answers every message box with a fixed result and records what was asked, while in scope.
class MessageBoxAnswer
{
public:
    explicit MessageBoxAnswer(int answer);
    ~MessageBoxAnswer();

    static int sAnswer;
    static int sCount;
    static std::string sLastText;
    static std::string sLastCaption;
    static int sLastFlags;
};
} // namespace gmtest
