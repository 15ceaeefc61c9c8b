// The system mouse cursor: its shape, its visibility and where it is on the desktop. Main thread only; does nothing before
// Platform::InitVideo has succeeded.
#pragma once

namespace Platform
{
enum class CursorShape
{
    Arrow,
    PointingHand,
    ClosedHand,
    IBeam,
    NotAllowed
};

// Shows the system cursor of that shape; the closed hand, which the system lacks, is a small cursor
// of our own.
void SetCursorShape(CursorShape shape);

// Shows or hides the cursor while it is over our windows.
void SetCursorVisible(bool visible);

// The mouse position in desktop coordinates; (0, 0) before the video system is ready.
void GetGlobalMousePosition(int* x, int* y);
} // namespace Platform
