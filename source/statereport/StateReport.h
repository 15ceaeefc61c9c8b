// StateReport: a read-only test seam for the end-to-end player (tools/e2e). It is off unless the
// environment variable GRAVEMONT_STATE_REPORT names a file; then the game rewrites that file (atomically:
// a temporary file, then a rename) every few updates with what is on screen, so that a player outside the
// process knows where to click. Nothing in the game reads the report or changes because of it.
//
// Report format: text lines of space-separated fields; texts are escaped (space, '%' and control bytes as
// '%' and two hexadecimal digits), so every field is one word.
//   update N            the application's update count
//   presents N          the frames presented so far (the window shows the last one)
//   is3d 0|1            the display draws through the 3D path
//   focus 0|1           the widget manager believes the application has the focus
//   modal CLASS         the class of the modal widget, or "-"
//   w DEPTH CLASS ID X Y W H VISIBLE DISABLED TEXT
//                       one line per widget, depth-first in drawing order (the top-most last among its
//                       siblings), in screen coordinates; ID is -1 for widgets without one; TEXT is a
//                       button's label, an edit field's text or a dialog's header and lines ("-" if none)
//   list ID SELECTED LINE...
//                       the selected line's index (-1 for none) and the lines of a list widget
//   scaled X Y W H      a picture drawn at another size than its own (the hallway's name plates, the
//                       profile list's selection picture): the 3D path filters it, the software path
//                       samples the nearest pixel, so the two paths' frames differ there by design
//   story PAGE PAGES TYPED LENGTH
//                       the story page shown (from 0), the number of pages, and the characters of the page
//                       typed so far of its length
//   ...                 lines of the game's screens (StateReportGame.cpp, StateReportMiniGames.cpp,
//                       StateReportEndScreens.cpp)
//   bench N MICROS      the answer to the last "bench N" command
//
// Seed: with the seam on, GRAVEMONT_SEED (a decimal number) seeds the program's random numbers at the
// first update instead of the clock, so that two runs of one script deal the same rooms and boards.
//
// Commands: the player may write one command line into the file named by the report path plus ".cmd";
// the game reads and removes it at the next update. "bench N" draws the whole current screen N times in a
// row (every widget marked dirty, drawn and presented) and reports the time taken, for the benchmarks.
// "drawlog PATH" records what the whole current screen draws: every text with its place, colour, font and
// widget, and the frame with and without the texts (StateReportDrawLog.cpp describes the files). "quiet N"
// writes no report during the next N updates, so that the benchmarks can measure the game's own cost while it
// stands still.
#pragma once

#include <iosfwd>
#include <string>

#include "core/Point.h"

namespace Vexa
{
class VexaAppBase;
class Widget;
} // namespace Vexa

namespace GameItems
{
class Item;
}

namespace StateReport
{
// Called by the application once per update on the main thread; does nothing while the seam is off.
void Tick(Vexa::VexaAppBase* app);

// ---- Shared by the report's parts ----

// The text as one field: "-" when empty, else space, '%' and control bytes as %XX.
std::string Field(const std::string& text);

// The demangled class name of a widget ("GameScreens::MainMenu").
std::string ClassName(Vexa::Widget* widget);

// A point of the item at which its hit test answers true, in the coordinates of its room: the centre of
// its picture when it answers there, else the nearest answering point on rings around that centre within
// the picture; for a multi-part item, such a point of the first of its parts still to be found that has
// one. (-1, -1) when none answers. The item is only read: no hit test of its own kind is made, since an
// animated bonus item's stops it and a multi-part item's changes the part the room acts on, and no
// position is asked of a multi-part item, which picks a part with the program's random numbers.
Vexa::TPoint<int> HitPoint(GameItems::Item* item);

// The game's screens: lines about the widget when it is one of the game's screens.
void ReportGameWidget(std::ostream& out, Vexa::Widget* widget);

// The "drawlog PATH" command.
void WriteDrawLog(Vexa::VexaAppBase* app, const std::string& path);
} // namespace StateReport
