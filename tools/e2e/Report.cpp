// Parsing the state report.
#include "e2e/Report.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e
{
std::string Unescape(const std::string& field)
{
    // A lone "-" stands for the empty text.
    if (field == "-")
        return "";
    std::string text;
    for (size_t i = 0; i < field.size(); ++i)
    {
        // A '%' followed by two more characters becomes the byte of those two hex digits, e.g.
        // "a%20b" gives "a b".
        if (field[i] == '%' && i + 2 < field.size())
        {
            text += static_cast<char>(std::strtol(field.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else
            text += field[i];
    }
    return text;
}

int ToInt(const std::string& field)
{
    // strtol gives 0 when the field starts with no digits.
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

bool Report::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream all;
    all << file.rdbuf();
    return Parse(all.str());
}

bool Report::Parse(const std::string& text)
{
    // The text is kept even when empty, so Text() shows what was last given.
    mText = text;
    if (mText.empty())
        return false;
    // Widgets and lines are rebuilt on every parse.
    mWidgets.clear();
    mLines.clear();
    std::istringstream lines(mText);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
            fields.push_back(word);
        if (fields.empty())
            continue;
        // A widget line has depth, class, id, x, y, width, height, visible, disabled and text;
        // fields past the eleventh are ignored, and widget lines never go into mLines.
        if (fields[0] == "w" && fields.size() >= 11)
        {
            ReportWidget widget;
            widget.mDepth = ToInt(fields[1]);
            widget.mClass = fields[2];
            widget.mId = ToInt(fields[3]);
            widget.mX = ToInt(fields[4]);
            widget.mY = ToInt(fields[5]);
            widget.mWidth = ToInt(fields[6]);
            widget.mHeight = ToInt(fields[7]);
            widget.mVisible = fields[8] == "1";
            widget.mDisabled = fields[9] == "1";
            widget.mText = Unescape(fields[10]);
            mWidgets.push_back(widget);
            continue;
        }
        // The known one-value lines set their fields here, and every non-widget line, known or
        // not, is kept below for Lines() and Line().
        if (fields[0] == "update" && fields.size() > 1)
            mUpdate = std::strtol(fields[1].c_str(), nullptr, 10);
        else if (fields[0] == "presents" && fields.size() > 1)
            mPresents = std::strtol(fields[1].c_str(), nullptr, 10);
        else if (fields[0] == "is3d" && fields.size() > 1)
            mIs3D = fields[1] == "1";
        else if (fields[0] == "modal" && fields.size() > 1)
            mModal = fields[1];
        // The first word stays escaped; only the fields after it are unescaped.
        for (size_t i = 1; i < fields.size(); ++i)
            fields[i] = Unescape(fields[i]);
        mLines.push_back(fields);
    }
    // True when mUpdate is zero or more, as an update line sets it.
    return mUpdate >= 0;
}

bool ClassIs(const std::string& actual, const std::string& wanted)
{
    if (actual == wanted)
        return true;
    // A suffix must follow "::": "ListWidgetEx" matches "Vexa::ListWidgetEx" but not
    // "VexaListWidgetEx".
    return actual.size() > wanted.size() + 2 &&
           actual.compare(actual.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           actual.compare(actual.size() - wanted.size() - 2, 2, "::") == 0;
}

std::vector<bool> Report::Shown() const
{
    // Widgets come in tree order with depths; atDepth holds the shown state of the latest widget
    // at each depth, so each widget looks at its parent, the latest one a level up. For depths 0,
    // 1, 2, 1 the last widget checks the depth-0 one, and resizing drops the stale depth-2 entry.
    std::vector<bool> shown(mWidgets.size(), false);
    std::vector<bool> atDepth;
    for (size_t i = 0; i < mWidgets.size(); ++i)
    {
        const size_t depth = static_cast<size_t>(mWidgets[i].mDepth);
        atDepth.resize(depth + 1);
        const bool parentShown = depth == 0 || atDepth[depth - 1];
        atDepth[depth] = parentShown && mWidgets[i].mVisible;
        shown[i] = atDepth[depth];
    }
    return shown;
}

const ReportWidget* Report::Find(const std::string& className, int id) const
{
    const std::vector<bool> shown = Shown();
    for (size_t i = 0; i < mWidgets.size(); ++i)
        if (shown[i] && ClassIs(mWidgets[i].mClass, className) && (id == -1 || mWidgets[i].mId == id))
            return &mWidgets[i];
    return nullptr;
}

const ReportWidget* Report::FindIn(const std::string& parentClass, const std::string& className, int id) const
{
    const std::vector<bool> shown = Shown();
    for (size_t i = 0; i < mWidgets.size(); ++i)
    {
        if (!shown[i] || !ClassIs(mWidgets[i].mClass, parentClass))
            continue;
        // A widget's descendants are the run of widgets right after it that lie deeper.
        for (size_t j = i + 1; j < mWidgets.size() && mWidgets[j].mDepth > mWidgets[i].mDepth; ++j)
            if (shown[j] && ClassIs(mWidgets[j].mClass, className) && (id == -1 || mWidgets[j].mId == id))
                return &mWidgets[j];
        // Only the first shown widget of parentClass is searched; a later one of that class is
        // never looked at.
        return nullptr;
    }
    return nullptr;
}

const ReportWidget* Report::FindLast(const std::string& className, int id) const
{
    const std::vector<bool> shown = Shown();
    // Later widgets are drawn on top, so the scan runs from the end.
    for (size_t i = mWidgets.size(); i-- > 0;)
        if (shown[i] && ClassIs(mWidgets[i].mClass, className) && (id == -1 || mWidgets[i].mId == id))
            return &mWidgets[i];
    return nullptr;
}

std::vector<std::vector<std::string>> Report::Lines(const std::string& kind) const
{
    std::vector<std::vector<std::string>> found;
    for (const std::vector<std::string>& fields : mLines)
        if (fields[0] == kind)
            found.emplace_back(fields.begin() + 1, fields.end());
    return found;
}

std::vector<std::string> Report::Line(const std::string& kind) const
{
    for (const std::vector<std::string>& fields : mLines)
        if (fields[0] == kind)
            return std::vector<std::string>(fields.begin() + 1, fields.end());
    return {};
}
} // namespace e2e
