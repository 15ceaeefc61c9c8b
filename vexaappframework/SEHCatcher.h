// Interim crash reporter: the application it reports on and whether it shows its window.
#pragma once

namespace Vexa
{
class VexaAppBase;

class SEHCatcher
{
public:
    static VexaAppBase* mApp;
    static bool mShowUI;
};
} // namespace Vexa
