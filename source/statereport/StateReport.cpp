// The state report's driver and its generic part: the application's flags and the widget tree.
#include "statereport/StateReport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "DDrawGLMachSurfaceTex.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Checkbox.h"
#include "widgets/Dialog.h"
#include "widgets/EditWidget.h"
#include "widgets/ListWidget.h"
#include "widgets/Slider.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace StateReport
{
namespace
{
// Updates between two reports: ten reports a second.
constexpr int kReportInterval = 10;

// Process-wide state of the seam: whether it is on, where the report goes, and what earlier
// commands left behind for later updates.
struct Seam
{
    bool mOn = false;
    std::string mPath;
    std::string mLastBench; // the "bench" line of the last command, kept in every later report
    // Set at the first tick with the seam on, so the seed variable is read and applied once only.
    bool mSeeded = false;
    int mQuietUntil = 0; // no report is written before this update (the "quiet" command)
};

Seam& TheSeam()
{
    // The lambda runs once, at the first call; an unset or empty variable leaves the seam off with
    // no path.
    static Seam seam = []
    {
        Seam s;
        const char* path = std::getenv("GRAVEMONT_STATE_REPORT");
        if (path != nullptr && path[0] != '\0')
        {
            s.mOn = true;
            s.mPath = path;
        }
        return s;
    }();
    return seam;
}

// Returns the id of the first matching kind in this order, so a widget of two of these kinds
// reports the earlier one's id; any other widget gives -1.
int WidgetId(Vexa::Widget* widget)
{
    if (auto* button = dynamic_cast<Vexa::ButtonWidget*>(widget))
        return button->mId;
    if (auto* dialog = dynamic_cast<Vexa::Dialog*>(widget))
        return dialog->mId;
    if (auto* box = dynamic_cast<Vexa::Checkbox*>(widget))
        return box->mId;
    if (auto* slider = dynamic_cast<Vexa::Slider*>(widget))
        return slider->mId;
    if (auto* edit = dynamic_cast<Vexa::EditWidget*>(widget))
        return edit->mId;
    if (auto* list = dynamic_cast<Vexa::ListWidget*>(widget))
        return list->mId;
    return -1;
}

// A dialog's header and lines are joined by " | "; any widget other than a button, dialog or edit
// field gives an empty text, which Field turns into "-".
std::string WidgetText(Vexa::Widget* widget)
{
    if (auto* button = dynamic_cast<Vexa::ButtonWidget*>(widget))
        return button->mLabel;
    if (auto* dialog = dynamic_cast<Vexa::Dialog*>(widget))
        return dialog->mHeaderText + " | " + dialog->mLinesText;
    if (auto* edit = dynamic_cast<Vexa::EditWidget*>(widget))
        return edit->mText;
    return "";
}

// Positions are summed down the tree, so a child at (5, 5) inside a parent drawn at (100, 40) is
// reported at (105, 45). Each widget's own lines come before its children's, which are one depth
// deeper.
void ReportWidget(std::ostream& out, Vexa::Widget* widget, int depth, int parentX, int parentY)
{
    const int x = parentX + widget->mX;
    const int y = parentY + widget->mY;
    out << "w " << depth << ' ' << ClassName(widget) << ' ' << WidgetId(widget) << ' ' << x << ' ' << y << ' '
        << widget->mWidth << ' ' << widget->mHeight << ' ' << (widget->mVisible ? 1 : 0) << ' '
        << (widget->mDisabled ? 1 : 0) << ' ' << Field(WidgetText(widget)) << '\n';
    if (auto* list = dynamic_cast<Vexa::ListWidget*>(widget))
    {
        out << "list " << list->mId << ' ' << list->mSelectIdx;
        for (const std::string& line : list->mLines)
            out << ' ' << Field(line);
        out << '\n';
    }
    ReportGameWidget(out, widget);
    for (Vexa::Widget* child : widget->mWidgets)
        ReportWidget(out, child, depth + 1, x, y);
}

// The whole report is built in memory first, so the file is written in one piece.
void WriteReport(Vexa::VexaAppBase* app, const Seam& seam)
{
    std::ostringstream out;
    Vexa::WidgetManager* manager = app->mWidgetManager;
    out << "update " << app->mUpdateCount << '\n';
    out << "presents " << app->mDrawCount << '\n';
    out << "is3d " << (app->Is3DAccelerated() ? 1 : 0) << '\n';
    out << "focus " << (manager->mAppHasFocus ? 1 : 0) << '\n';
    out << "modal " << (manager->mModalWidget != nullptr ? ClassName(manager->mModalWidget) : "-") << '\n';
    for (Vexa::Widget* widget : manager->mWidgets)
        ReportWidget(out, widget, 0, 0, 0);
    if (!seam.mLastBench.empty())
        out << seam.mLastBench << '\n';

    // The report is written beside its target and then renamed over it. A failed write returns
    // before the rename, which leaves the previous report in place.
    const std::string temporary = seam.mPath + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file)
            return;
    }
    std::rename(temporary.c_str(), seam.mPath.c_str());
}

// Draws and presents the whole screen the given number of times; microseconds taken.
long long BenchRedraws(Vexa::VexaAppBase* app, int count)
{
    // Timed on the steady clock, so changes to the wall clock do not affect the result.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
    {
        app->mWidgetManager->MarkAllDirty();
        app->mWidgetManager->DrawScreen();
        // Every timed redraw is shown, also when it shows the frame the window already shows.
        DDForgetShownFrame();
        app->mDDInterface->Redraw(nullptr);
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
}

// Only the first line of the command file is read.
void RunCommand(Vexa::VexaAppBase* app, Seam& seam)
{
    const std::string commandPath = seam.mPath + ".cmd";
    std::string command;
    {
        std::ifstream file(commandPath);
        if (!file || !std::getline(file, command))
            return;
    }
    // The file is removed once its line is read, so each command runs at one update only, even if
    // it is unknown or malformed.
    std::remove(commandPath.c_str());
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "drawlog")
    {
        std::string path;
        // The rest of the line, without its leading blanks, is the path, so a path may contain
        // spaces.
        std::getline(words >> std::ws, path);
        if (!path.empty())
            WriteDrawLog(app, path);
        return;
    }
    int count = 0;
    // A missing or non-numeric count leaves 0, which both range checks below reject.
    words >> count;
    // The bench line replaces any earlier one and is repeated in every later report until the next
    // bench.
    if (verb == "bench" && count > 0 && count <= 10000 && app->mDDInterface != nullptr)
        seam.mLastBench = "bench " + std::to_string(count) + " " + std::to_string(BenchRedraws(app, count));
    else if (verb == "quiet" && count > 0 && count <= 100000)
        seam.mQuietUntil = app->mUpdateCount + count;
}
} // namespace

// For example, "a b%" becomes "a%20b%25". Bytes from 0x80 up are copied unchanged.
std::string Field(const std::string& text)
{
    if (text.empty())
        return "-";
    static const char kHex[] = "0123456789ABCDEF";
    std::string field;
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == '%' || byte == 0x7F)
        {
            field += '%';
            field += kHex[byte >> 4];
            field += kHex[byte & 15];
        }
        else
            field += c;
    }
    return field;
}

std::string ClassName(Vexa::Widget* widget)
{
    // A mangled name is returned when demangling fails. The unique_ptr frees the buffer that
    // __cxa_demangle allocates.
    const char* mangled = typeid(*widget).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Tick(Vexa::VexaAppBase* app)
{
    Seam& seam = TheSeam();
    // Nothing runs, not even seeding, until the application and its widget manager exist.
    if (!seam.mOn || app == nullptr || app->mWidgetManager == nullptr)
        return;
    if (!seam.mSeeded)
    {
        seam.mSeeded = true;
        const char* seed = std::getenv("GRAVEMONT_SEED");
        // strtoul reads leading digits only, so a value that starts with none seeds with 0.
        if (seed != nullptr && seed[0] != '\0')
            Vexa::SRand(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)));
    }
    RunCommand(app, seam);
    // A report is written every tenth update once the quiet period is over. For example, "quiet
    // 25" read at update 100 sets the limit to 125, so the reports at 110 and 120 are skipped and
    // the next is at 130.
    if (app->mUpdateCount % kReportInterval == 0 && app->mUpdateCount >= seam.mQuietUntil)
        WriteReport(app, seam);
}
} // namespace StateReport
