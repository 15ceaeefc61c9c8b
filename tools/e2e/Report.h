// The game's state report as the player reads it (the format is described in
// source/statereport/StateReport.h): the widgets on screen and the game's own lines.
#pragma once

#include <string>
#include <vector>

namespace e2e
{
struct ReportWidget
{
    int mDepth = 0;
    std::string mClass;
    int mId = -1;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mVisible = false;
    bool mDisabled = false;
    std::string mText;

    int CentreX() const { return mX + mWidth / 2; }
    int CentreY() const { return mY + mHeight / 2; }
};

class Report
{
public:
    // Reads the report file; false when it is missing or empty.
    bool Load(const std::string& path);
    // Reads a report's text; false when it is empty.
    bool Parse(const std::string& text);

    long Update() const { return mUpdate; }
    // Frames the game has presented so far.
    long Presents() const { return mPresents; }
    bool Is3D() const { return mIs3D; }
    const std::string& Modal() const { return mModal; }
    const std::vector<ReportWidget>& Widgets() const { return mWidgets; }

    // The first visible widget of the class and id (any id when -1), else null. A class is named by its
    // demangled name or by its last parts ("ListWidgetEx" for "Vexa::ListWidgetEx").
    const ReportWidget* Find(const std::string& className, int id = -1) const;
    // The same among the descendants of the first visible widget of parentClass.
    const ReportWidget* FindIn(const std::string& parentClass, const std::string& className,
                               int id = -1) const;
    // The last (top-most) visible widget of the class and id, else null.
    const ReportWidget* FindLast(const std::string& className, int id = -1) const;
    // A visible widget of the class is on screen.
    bool Has(const std::string& className) const { return Find(className) != nullptr; }
    // The lines whose first word is kind, each as its fields after that word (texts unescaped).
    std::vector<std::vector<std::string>> Lines(const std::string& kind) const;
    // The fields of the first such line, or an empty list.
    std::vector<std::string> Line(const std::string& kind) const;
    const std::string& Text() const { return mText; }

private:
    // Whether each widget is shown: visible itself and all its parents.
    std::vector<bool> Shown() const;

    std::string mText;
    long mUpdate = -1;
    long mPresents = -1;
    bool mIs3D = false;
    std::string mModal;
    std::vector<ReportWidget> mWidgets;
    std::vector<std::vector<std::string>> mLines;
};

// A class name matches the exact demangled name, or its last parts ("ListWidgetEx" matches
// "Vexa::ListWidgetEx"), so that the player does not depend on which namespace a game widget landed in.
bool ClassIs(const std::string& actual, const std::string& wanted);
// A report field back to its text ("-" is the empty text).
std::string Unescape(const std::string& field);
// The integer of a field, 0 when it is not one.
int ToInt(const std::string& field);
} // namespace e2e
