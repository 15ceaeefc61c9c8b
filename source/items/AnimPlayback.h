// AnimPlayback: the animation both animated kinds share (AnimItem and AnimBonusItem, which are not related
// by inheritance): phase clock, cel choice, travel, cel drawing, and their attributes and record lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "data/XMLParser.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "items/Item.h"
#include "items/ItemMath.h"
#include "xmlwriter/XMLWriter.h"

namespace GameItems
{
// Phases, indexes of mTimingMap and mFrameRanges.
enum AnimPhase
{
    ANIM_IDLE = 0,
    ANIM_START = 1,
    ANIM_PLAY = 2,
    ANIM_STOP = 3
};

// Each routine takes an item of either kind (T has the fields mTimingMap, mFrameRanges, mFrameDelay,
// mFrame, mState, mTimer, mStart and mDestination). Durations are update ticks.
struct AnimPlayback
{
    static constexpr const char* PHASE_NAMES[4] = {"idle", "start", "play", "stop"};

    static int NextTick(int timer) { return Wrap32(static_cast<int64_t>(timer) + 1); }

    // One update after the timer has been counted: the phase changes when the timer has passed the phase's
    // duration (idle to start puts the item back at its start point), then the cel and, in the play phase,
    // the position follow the phase's timer. A state outside the four phases stands still.
    template <class T> static void Step(T& item)
    {
        const int state = item.mState;
        if (state < ANIM_IDLE || state > ANIM_STOP)
            return;
        if (item.mTimer > item.mTimingMap[state])
        {
            item.mState = (state + 1) % 4;
            if (item.mState == ANIM_START)
                item.SetPosition(item.mStart);
            item.mTimer = 0;
        }
        ChooseFrame(item);
        if (item.mState == ANIM_PLAY)
            Travel(item);
    }

    // Each cel of the phase's range shows mFrameDelay ticks, from the first again when the phase outlasts
    // one pass; a delay of 0 keeps the cel. Spans wrap at 32 bits as the data's numbers would.
    template <class T> static void ChooseFrame(T& item)
    {
        const Vexa::TPoint<int>& range = item.mFrameRanges[item.mState];
        const int delay = item.mFrameDelay;
        const uint32_t cels = static_cast<uint32_t>(range.mY) - static_cast<uint32_t>(range.mX) + 1u;
        int span = static_cast<int32_t>(cels * static_cast<uint32_t>(delay));
        if (span < 1)
            span = delay;
        if (span == 0 || delay == 0)
            return;
        const int64_t step = (static_cast<int64_t>(item.mTimer) % span) / delay;
        item.mFrame = Wrap32(range.mX + step);
    }

    // Straight from mStart toward mDestination over the play duration.
    template <class T> static void Travel(T& item) { item.SetPosition(TravelPoint(item, item.mTimer)); }

    // Where the travel stands at that tick of the play phase; a play phase of no duration is already there.
    template <class T> static Vexa::TPoint<int> TravelPoint(const T& item, int timer)
    {
        const int duration = item.mTimingMap[ANIM_PLAY];
        if (duration == 0)
            return item.mDestination;
        const int dx = Wrap32(static_cast<int64_t>(item.mDestination.mX) - item.mStart.mX);
        const int dy = Wrap32(static_cast<int64_t>(item.mDestination.mY) - item.mStart.mY);
        const float f = static_cast<float>(timer) / static_cast<float>(duration);
        const int offsetX = TruncToInt(static_cast<float>(dx) * f);
        const int offsetY = TruncToInt(static_cast<float>(dy) * f);
        return Vexa::TPoint<int>(Wrap32(static_cast<int64_t>(item.mStart.mX) + offsetX),
                                 Wrap32(static_cast<int64_t>(item.mStart.mY) + offsetY));
    }

    // Every place the item shows in its cycle, in the order it shows them, a place repeated next to itself
    // once: where it stands before its first start phase (the position it was read with), its start point,
    // then its travel through the play phase (ticks 0 to the duration), whose end the stop and idle phases
    // keep. Over a play phase longer than twice its way in pixels the ticks are taken at most half a pixel
    // of the way apart, and at most kMostTravelSteps of them.
    static constexpr int64_t kMostTravelSteps = 65536;
    template <class T> static std::vector<Vexa::TPoint<int>> Places(const T& item)
    {
        std::vector<Vexa::TPoint<int>> places{item.mPosition};
        const auto add = [&places](Vexa::TPoint<int> place)
        {
            if (place.mX != places.back().mX || place.mY != places.back().mY)
                places.push_back(place);
        };
        add(item.mStart);
        // A play phase is entered with the timer at 0 and left once the timer passes its duration.
        const int64_t duration = std::max(item.mTimingMap[ANIM_PLAY], 0);
        const int64_t way =
            std::max(std::llabs(Wrap32(static_cast<int64_t>(item.mDestination.mX) - item.mStart.mX)),
                     std::llabs(Wrap32(static_cast<int64_t>(item.mDestination.mY) - item.mStart.mY)));
        const int64_t steps = std::min({duration, 2 * way + 1, kMostTravelSteps});
        add(TravelPoint(item, 0));
        for (int64_t step = 1; step <= steps; ++step)
            add(TravelPoint(item, static_cast<int>(duration * step / steps)));
        return places;
    }

    // Whether the current cel lies in the picture's grid.
    static bool CelInGrid(Vexa::Image* image, int cel)
    {
        return cel >= 0 &&
               static_cast<int64_t>(cel) < static_cast<int64_t>(image->mNumCols) * image->mNumRows;
    }

    // The current cel at mRect's top-left, rotated about the cel's centre unless the rotation is exactly 0;
    // no glow. A cel outside the grid draws nothing.
    template <class T> static void Draw(T& item, Vexa::Graphics* g, bool found)
    {
        if (item.mAlpha == 0 || !item.mVisible)
            return;
        Vexa::GraphicsAutoState state(g);
        item.ApplyTint(g, found);
        if (item.mImage == nullptr)
            return;
        if (item.mRotation == 0.0f)
            g->DrawImageCel(item.mImage, item.mRect.mX, item.mRect.mY, item.mFrame);
        else if (CelInGrid(item.mImage, item.mFrame))
        {
            const Vexa::TRect<int> cel = item.mImage->GetCelRect(item.mFrame);
            g->DrawImageRotatedF(item.mImage, static_cast<float>(item.mRect.mX),
                                 static_cast<float>(item.mRect.mY), item.mRotation, &cel);
        }
    }

    template <class T> static void DrawBloom(T& item, Vexa::Graphics* g)
    {
        if (item.mImage == nullptr || !CelInGrid(item.mImage, item.mFrame))
            return;
        item.DrawBloomOf(g, item.mImage->GetCelRect(item.mFrame));
    }

    // ---- Item element ----

    static const std::string* Attribute(Vexa::XMLElement* element, const std::string& name)
    {
        if (element == nullptr)
            return nullptr;
        auto it = element->mAttributes.find(name);
        return it != element->mAttributes.end() ? &it->second : nullptr;
    }

    // The durations, cel ranges and (with a picture) cel grid and frame delay; then the item is placed again
    // at its position, so that its rectangle is one cel of the grid. A grid dimension below 1 is ignored.
    template <class T> static void ParseAttributes(T& item, Vexa::XMLElement* element)
    {
        for (int phase = 0; phase < 4; ++phase)
            if (const std::string* v = Attribute(element, std::string(PHASE_NAMES[phase]) + "_time"))
                item.mTimingMap[phase] = std::atoi(v->c_str());
        for (int phase = 0; phase < 4; ++phase)
            if (const std::string* v = Attribute(element, std::string(PHASE_NAMES[phase]) + "_frames"))
                item.mFrameRanges[phase] = item.ParsePointAttribute(*v);
        if (item.mImage != nullptr)
        {
            if (const std::string* v = Attribute(element, "cols"))
                SetGrid(item.mImage, std::atoi(v->c_str()), item.mImage->mNumRows);
            if (const std::string* v = Attribute(element, "rows"))
                SetGrid(item.mImage, item.mImage->mNumCols, std::atoi(v->c_str()));
            if (const std::string* v = Attribute(element, "frame_delay"))
                item.mFrameDelay = std::atoi(v->c_str());
        }
        item.SetPosition(item.mPosition);
    }

    // A grid of no cels would leave no cel size to divide by.
    static void SetGrid(Vexa::Image* image, int columns, int rows)
    {
        if (columns >= 1)
            image->mNumCols = columns;
        if (rows >= 1)
            image->mNumRows = rows;
    }

    // Starts the element and writes every attribute up to the cel grid; the caller adds its own and stops it.
    template <class T> static void WriteAttributes(T& item, Vexa::XMLWriter* writer, const char* itemType)
    {
        writer->StartElement("Item");
        writer->WriteAttribute("item_type", std::string(itemType));
        writer->WriteAttribute("additive", std::string(item.mAdditive ? "true" : "false"));
        writer->WriteAttribute("decoration", std::string(item.mDecoration ? "true" : "false"));
        writer->WriteAttribute("name", item.mName);
        writer->WriteAttribute("path", item.mImagePath);
        writer->WriteAttribute("rotation", item.mRotation);
        writer->WriteAttribute("alpha", item.mAlpha);
        writer->WriteAttribute("position", item.EncodePointAttribute(item.mPosition));
        writer->WriteAttribute("shade", item.mShade);
        writer->WriteAttribute("scale", item.mScale);
        for (int phase = 0; phase < 4; ++phase)
            writer->WriteAttribute(std::string(PHASE_NAMES[phase]) + "_time", item.mTimingMap[phase]);
        for (int phase = 0; phase < 4; ++phase)
            writer->WriteAttribute(std::string(PHASE_NAMES[phase]) + "_frames",
                                   item.EncodePointAttribute(item.mFrameRanges[phase]));
        writer->WriteAttribute("frame_delay", item.mFrameDelay);
        if (item.mImage != nullptr)
        {
            writer->WriteAttribute("cols", item.mImage->mNumCols);
            writer->WriteAttribute("rows", item.mImage->mNumRows);
        }
    }

    // ---- Saved-game record ----

    // Lines 1 to 23: the tag, the plain item's lines, durations, cel ranges, frame delay and the cel grid
    // (1 and 1, the grid of a new picture, when there is no picture).
    template <class T> static void SaveLines(T& item, std::ostream& out, const char* tag)
    {
        out << tag << "\n";
        item.SaveRecordLines(out);
        for (int phase = 0; phase < 4; ++phase)
            out << item.mTimingMap[phase] << "\n";
        for (int phase = 0; phase < 4; ++phase)
            out << item.EncodePointAttribute(item.mFrameRanges[phase]) << "\n";
        out << item.mFrameDelay << "\n";
        out << (item.mImage != nullptr ? item.mImage->mNumCols : 1) << "\n";
        out << (item.mImage != nullptr ? item.mImage->mNumRows : 1) << "\n";
    }

    // Lines 2 to 23; with a picture the grid is set on it, then the item is placed at its read position.
    template <class T> static bool LoadLines(T& item, std::istream& in)
    {
        if (!item.Item::Load(in))
            return false;
        int timing[4];
        std::string ranges[4];
        int frameDelay = 0;
        int columns = 0;
        int rows = 0;
        for (int& duration : timing)
            in >> duration;
        for (std::string& range : ranges)
            in >> range;
        if (!(in >> frameDelay >> columns >> rows))
            return false;
        for (int phase = 0; phase < 4; ++phase)
        {
            item.mTimingMap[phase] = timing[phase];
            item.mFrameRanges[phase] = item.ParsePointAttribute(ranges[phase]);
        }
        item.mFrameDelay = frameDelay;
        if (item.mImage != nullptr)
            SetGrid(item.mImage, columns, rows);
        item.SetPosition(item.mPosition);
        return true;
    }
};
} // namespace GameItems
