// Interim dialog: a widget with an id and a result (0x7FFFFFFF while unanswered).
#pragma once

#include "Widget.h"

namespace Vexa
{
class Dialog : public Widget
{
public:
    int mId = 0;
    int mResult = 0x7FFFFFFF;
    bool mIsModal = false;

    virtual bool IsModal() { return mIsModal; }
};
} // namespace Vexa
