// The state report's "drawlog PATH" command: the whole current screen is drawn twice in a row, once as it
// is with every text recorded, once with no text drawn, and both frames are read back from the display, so
// that a checker outside the process can measure each text against the art behind it (tools/e2e).
//
// Files written (PATH last, so that a reader that sees it finds the pictures complete):
//   PATH.png      the screen as drawn (PNG, 0xAARRGGBB read back from the display path in use)
//   PATH.art.png  the same screen drawn with every text left out
//   PATH          text lines of space-separated fields, texts escaped as in the report:
//     screen W H IS3D
//     widget INDEX PARENT DEPTH CLASS ID X Y W H BUTTON PICTURE
//         every shown widget, depth-first in drawing order, in screen coordinates; PARENT is the index of
//         its parent (-1 for a top widget); BUTTON is 1 for button widgets (buttons, dialog buttons,
//         links and the game's own buttons); PICTURE the resource id of a dialog's box picture or of a
//         button's normal picture ("-" for none or another picture)
//     text SEQ WIDGET X Y W H CLIPX CLIPY CLIPW CLIPH R G B A FONT TEXT
//         every text drawn, in drawing order: the widget index of the widget whose drawing wrote it (-1
//         outside any), its line box in screen pixels (left, baseline minus the font's ascent, the text's
//         width, the font's height), the clip in force, the colour with its alpha, and the font's resource
//         id ("-" for a font that is none of them)
//     picture SEQ WIDGET X Y W H CLIPX CLIPY CLIPW CLIPH MIRROR SRCX SRCY SRCW SRCH IMAGEW IMAGEH PICTURE
//         every picture drawn upright on the screen (a nine-part box as one), in the texts' drawing order:
//         the widget whose drawing drew it, its destination in screen pixels, the clip in force, 1 when
//         it is mirrored left to right, the part of the picture drawn, the picture's size and its resource
//         id ("-" for a picture that is none of them)
//     drawn INDEX SEQ
//         when each widget's own drawing first began, in the sequence the texts count in: a text with a
//         lower number lies under the widget's picture, one with a higher number was written over it
#include <fstream>
#include <map>
#include <sstream>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "display/DDInterface.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resids/Res.h"
#include "statereport/StateReport.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace StateReport
{
namespace
{
struct Recording
{
    std::ostringstream mOut;
    const Vexa::Image* mScreen = nullptr; // pictures drawn elsewhere (into other pictures) are not recorded
    std::map<const Vexa::WidgetContainer*, int> mWidgets;
    std::map<int, int> mFirstDrawn; // widget index to the sequence number at which its drawing began
    int mSequence = 0;
};

Recording* gRecording = nullptr;

// The resource id of a font or picture global, "-" for none of them.
#define GM_DRAWLOG_MATCH(id)                                                                                 \
    if (resource != nullptr && static_cast<const void*>(resource) == static_cast<const void*>(Vexa::id))     \
        return #id;
#define GM_DRAWLOG_NONE(id)
const char* FontName(const Vexa::Font* resource)
{
#define GM_DRAWLOG_FONT(group, kind, id) GM_DRAWLOG_FONT_##kind(id)
#define GM_DRAWLOG_FONT_FONT GM_DRAWLOG_MATCH
#define GM_DRAWLOG_FONT_IMAGE GM_DRAWLOG_NONE
#define GM_DRAWLOG_FONT_SOUND GM_DRAWLOG_NONE
    GM_RESOURCE_IDS(GM_DRAWLOG_FONT)
    return "-";
}

const char* PictureName(const Vexa::Image* resource)
{
#define GM_DRAWLOG_IMAGE(group, kind, id) GM_DRAWLOG_IMAGE_##kind(id)
#define GM_DRAWLOG_IMAGE_FONT GM_DRAWLOG_NONE
#define GM_DRAWLOG_IMAGE_IMAGE GM_DRAWLOG_MATCH
#define GM_DRAWLOG_IMAGE_SOUND GM_DRAWLOG_NONE
    GM_RESOURCE_IDS(GM_DRAWLOG_IMAGE)
    return "-";
}

bool RecordText(Vexa::Graphics* g, const std::string& text, int x, int y)
{
    if (gRecording == nullptr || text.find_first_not_of(' ') == std::string::npos)
        return true;
    Vexa::Font* font = g->GetFont();
    const auto found = gRecording->mWidgets.find(Vexa::WidgetContainer::sDrawing);
    const int widget = found != gRecording->mWidgets.end() ? found->second : -1;
    const int left = static_cast<int>(static_cast<float>(x) + g->mTransX);
    const int baseline = static_cast<int>(static_cast<float>(y) + g->mTransY);
    const Vexa::TRect<int>& clip = g->mClipRect;
    const Vexa::Color& color = g->GetColor();
    gRecording->mOut << "text " << gRecording->mSequence++ << ' ' << widget << ' ' << left << ' '
                     << baseline - font->GetAscent() << ' ' << font->StringWidth(text) << ' '
                     << font->GetHeight() << ' ' << clip.mX << ' ' << clip.mY << ' ' << clip.mWidth << ' '
                     << clip.mHeight << ' ' << color.mRed << ' ' << color.mGreen << ' ' << color.mBlue << ' '
                     << color.mAlpha << ' ' << FontName(font) << ' ' << Field(text) << '\n';
    return true;
}

void RecordPicture(Vexa::Graphics* g, Vexa::Image* image, const Vexa::TRect<int>& dest,
                   const Vexa::TRect<int>& src, bool mirror)
{
    if (gRecording == nullptr || g->mDestImage != gRecording->mScreen)
        return;
    const auto found = gRecording->mWidgets.find(Vexa::WidgetContainer::sDrawing);
    const int widget = found != gRecording->mWidgets.end() ? found->second : -1;
    const Vexa::TRect<int>& clip = g->mClipRect;
    gRecording->mOut << "picture " << gRecording->mSequence++ << ' ' << widget << ' '
                     << static_cast<int>(static_cast<float>(dest.mX) + g->mTransX) << ' '
                     << static_cast<int>(static_cast<float>(dest.mY) + g->mTransY) << ' ' << dest.mWidth
                     << ' ' << dest.mHeight << ' ' << clip.mX << ' ' << clip.mY << ' ' << clip.mWidth << ' '
                     << clip.mHeight << ' ' << (mirror ? 1 : 0) << ' ' << src.mX << ' ' << src.mY << ' '
                     << src.mWidth << ' ' << src.mHeight << ' ' << image->GetWidth() << ' '
                     << image->GetHeight() << ' ' << PictureName(image) << '\n';
}

void RecordDrawing(Vexa::WidgetContainer* container)
{
    if (gRecording == nullptr)
        return;
    const auto found = gRecording->mWidgets.find(container);
    if (found != gRecording->mWidgets.end() && gRecording->mFirstDrawn.count(found->second) == 0)
        gRecording->mFirstDrawn[found->second] = gRecording->mSequence++;
}

bool LeaveTextOut(Vexa::Graphics*, const std::string&, int, int)
{
    return false;
}

void ListWidget(Recording& recording, Vexa::Widget* widget, int parent, int depth, int parentX, int parentY)
{
    if (!widget->mVisible)
        return;
    const int x = parentX + widget->mX;
    const int y = parentY + widget->mY;
    const int index = static_cast<int>(recording.mWidgets.size());
    recording.mWidgets[widget] = index;
    auto* button = dynamic_cast<Vexa::ButtonWidget*>(widget);
    const Vexa::Image* picture = nullptr;
    if (button != nullptr)
        picture = button->mImageNormal;
    else if (auto* dialog = dynamic_cast<Vexa::Dialog*>(widget))
        picture = dialog->mBoxImage;
    recording.mOut << "widget " << index << ' ' << parent << ' ' << depth << ' ' << ClassName(widget) << ' '
                   << (button != nullptr ? button->mId : -1) << ' ' << x << ' ' << y << ' ' << widget->mWidth
                   << ' ' << widget->mHeight << ' ' << (button != nullptr ? 1 : 0) << ' '
                   << PictureName(picture) << '\n';
    for (Vexa::Widget* child : widget->mWidgets)
        ListWidget(recording, child, index, depth + 1, x, y);
}

// Draws and presents the whole screen with the observer in place, then reads the frame back.
bool DrawAndRead(Vexa::VexaAppBase* app, Vexa::Graphics::TextObserver observer, const std::string& png)
{
    Vexa::Graphics::sTextObserver = observer;
    app->mWidgetManager->MarkAllDirty();
    app->mWidgetManager->DrawScreen();
    app->mDDInterface->Redraw(nullptr);
    Vexa::Graphics::sTextObserver = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!app->ReadShownScreen(&pixels, &width, &height))
        return false;
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[pixels.size()];
    for (size_t i = 0; i < pixels.size(); ++i)
        picture.mBits[i] = pixels[i] | 0xFF000000u;
    return ImageLib::WritePNGImage(png, &picture);
}
} // namespace

void WriteDrawLog(Vexa::VexaAppBase* app, const std::string& path)
{
    if (app->mDDInterface == nullptr || app->mWidgetManager == nullptr)
        return;
    Recording recording;
    recording.mOut << "screen " << app->mWidth << ' ' << app->mHeight << ' '
                   << (app->Is3DAccelerated() ? 1 : 0) << '\n';
    for (Vexa::Widget* widget : app->mWidgetManager->mWidgets)
        ListWidget(recording, widget, -1, 0, 0, 0);
    recording.mScreen = app->mWidgetManager->mImage;
    gRecording = &recording;
    Vexa::WidgetContainer::sDrawObserver = &RecordDrawing;
    Vexa::Graphics::sImageObserver = &RecordPicture;
    const bool drawn = DrawAndRead(app, &RecordText, path + ".png");
    Vexa::Graphics::sImageObserver = nullptr;
    Vexa::WidgetContainer::sDrawObserver = nullptr;
    gRecording = nullptr;
    for (const auto& [index, sequence] : recording.mFirstDrawn)
        recording.mOut << "drawn " << index << ' ' << sequence << '\n';
    const bool art = DrawAndRead(app, &LeaveTextOut, path + ".art.png");
    // The next frame shows the texts again.
    app->mWidgetManager->MarkAllDirty();
    if (!drawn || !art)
        return;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << recording.mOut.str();
        if (!file)
            return;
    }
    std::rename(temporary.c_str(), path.c_str());
}
} // namespace StateReport
