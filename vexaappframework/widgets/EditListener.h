// Callbacks of an edit field: Return pressed, and the three questions asked before keys, characters and
// changed texts are accepted (all allowed by default).
#pragma once

#include <string>

#include "widgets/KeyCodes.h"

namespace Vexa
{
class EditListener
{
public:
    virtual void EditWidgetText(int id, const std::string& text) {}
    virtual bool AllowKey(int id, KeyCode key) { return true; }
    virtual bool AllowChar(int id, char c) { return true; }
    virtual bool AllowText(int id, const std::string& text) { return true; }
};
} // namespace Vexa
