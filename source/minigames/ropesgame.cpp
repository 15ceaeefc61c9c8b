// The ropes mini-game: pegs and ropes, the ropes file, the crossing test, dragging, the win spin and the
// drawing.
#include "minigames/ropesgame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "resids/Res.h"

// Filled from the tuning file's "Background" key. When it is null, Draw paints the screen white.
Vexa::Image* bgImageRopes = nullptr;
// Set from the tuning file's "Level" integer; 1 until the file gives one.
int ROPESLEVEL = 1;

namespace MiniGames
{
namespace
{
constexpr int kRopesSong = 5;
// Passed to DrawCentredText as its shadow alpha.
constexpr int kShadowAlpha = 164;
// Updates spent in STATE_GET_READY before the pegs can be grabbed.
constexpr int kGetReadyTicks = 200;
const char* const kTuningFile = "data/GameTuning/ropes.xml";
const char* const kPegPicture = "images/Ropes/peg";

// atoi's reading of the leading number (0 for none), held within +-limit.
int ReadNumber(const char* text, long limit)
{
    // Examples: "12,3" gives 12, "abc" gives 0, and a value beyond the limit gives the limit with
    // its sign.
    long number = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp(number, -limit, limit));
}
} // namespace

// ---- Pegs and ropes ----

void SegmentVertex::UpdateEndPoints()
{
    // Every rope on this peg re-copies both of its end points, so the ropes follow a peg after it
    // moves.
    for (LineSegment* rope : mSegments)
        rope->ResetEndPoints();
}

LineSegment::LineSegment(SegmentVertex* first, SegmentVertex* second)
    : mFirst(first), mSecond(second), mCrossing(0)
{
    // Ends are copied at once, so a crossing test on a new rope sees the pegs' positions.
    ResetEndPoints();
}

void LineSegment::ResetEndPoints()
{
    // A null peg leaves that end unchanged.
    if (mFirst != nullptr)
        mFirstEnd = mFirst->mPosition;
    if (mSecond != nullptr)
        mSecondEnd = mSecond->mPosition;
}

// ---- Construction ----

RopesGame::RopesGame(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_ROPES, kRopesSong), mGrabbedPeg(nullptr), mPegImage(nullptr),
      mActivePegImage(nullptr), mRopeImage(nullptr), mGrabRadiusSquared(0.0f), mPegRadius(0.0f),
      mSpinCenterX(0), mSpinCenterY(0), mPegBounds(45, 39, 575, 511), mBrokenReported(false)
{
    // Level files RopesLevel1 to RopesLevel15. A level is held within 0 to 14, so level 0 reads
    // RopesLevel1.xml and level 20 reads RopesLevel15.xml.
    for (int n = 1; n <= 15; n++)
        mLevelFiles.push_back(Vexa::StrFormat("data/Ropes/RopesLevel%d.xml", n));
    const std::string& path = mLevelFiles[std::clamp(level, 0, 14)];
    // Order matters: pegs are read and centred, then sorted and linked by ropes, then crossings
    // are marked before the first draw.
    ParseGame(path);
    GenerateSegments();
    RunSegmentTests();
    mGameState = STATE_GET_READY;
    mGrabbedPeg = nullptr;
    mPegImage = Vexa::gVexaAppBase->GetImage(kPegPicture, true);
    mActivePegImage = Vexa::gVexaAppBase->GetImage("images/Ropes/peg_active", true);
    mRopeImage = Vexa::gVexaAppBase->GetImage("images/Ropes/rope", true);
    // The grab radius is half the peg cel width, for example 20 for a 40-pixel cel, giving 400
    // squared. Without the peg picture both stay 0, and no distance is below 0.
    if (mPegImage != nullptr)
        mPegRadius = static_cast<float>(mPegImage->GetCelWidth() / 2);
    mGrabRadiusSquared = mPegRadius * mPegRadius;
    LoadRopesGlobals();

    // Without a rope the first release would win, and without the peg picture there is nothing to grab.
    if (mRopes.empty())
        mBrokenPath = path;
    else if (mPegImage == nullptr)
        mBrokenPath = kPegPicture;
    // Only the message shows here. The leaving happens at the first Update or MouseUp, through
    // LeaveBroken.
    if (!mBrokenPath.empty())
        Vexa::gVexaAppBase->Popup(Vexa::StrFormat("ERROR: Problem Loading %s", mBrokenPath.c_str()));
}

RopesGame::~RopesGame()
{
    // The game owns every peg and rope.
    for (SegmentVertex* peg : mPegs)
        delete peg;
    for (LineSegment* rope : mRopes)
        delete rope;
    RemoveAllWidgets(false, false);
    delete mPegImage;
    delete mActivePegImage;
    delete mRopeImage;
    // The shared background is cleared after deletion, so no pointer to the freed picture is left.
    delete bgImageRopes;
    bgImageRopes = nullptr;
}

void RopesGame::LeaveBroken()
{
    // Update and MouseUp call this each time while broken; only the first call presses the exit
    // link.
    if (mBrokenReported)
        return;
    mBrokenReported = true;
    ButtonPress(0);
}

// ---- Ropes file ----

bool RopesGame::HasAttribute(Vexa::XMLElement* element, const std::string& name)
{
    return element->mAttributes.find(name) != element->mAttributes.end();
}

Vexa::TPoint<int> RopesGame::ParsePointAttribute(const std::string& text)
{
    return ParsePointText(text);
}

std::vector<int> RopesGame::ParseConnectionList(const std::string& text)
{
    std::vector<int> entries;
    // The first entry is read from the start of the text, then one entry after each comma.
    // Examples: "1,3,5" gives 1, 3, 5; "2,,4" gives 2, 0, 4; "" gives a single 0.
    entries.push_back(ReadNumber(text.c_str(), 2147483647L));
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1))
        entries.push_back(ReadNumber(text.c_str() + comma + 1, 2147483647L));
    return entries;
}

bool RopesGame::ParseGame(const std::string& path)
{
    Vexa::XMLParser parser;
    // An unreadable file leaves no pegs and so no ropes, which the constructor then reports as a
    // broken level.
    if (!parser.OpenFile(path) || parser.HasFailed())
        return false;
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        // Only start tags named "Vertex" make pegs. Missing attributes leave the peg's fields as
        // it was constructed.
        if (element.mType != Vexa::XMLElement::TYPE_START || element.mValue != "Vertex")
            continue;
        SegmentVertex* peg = new SegmentVertex();
        if (HasAttribute(&element, "id"))
            peg->mId = ReadNumber(element.mAttributes["id"].c_str(), 2147483647L);
        if (HasAttribute(&element, "connected_list"))
            peg->mConnected = ParseConnectionList(element.mAttributes["connected_list"]);
        if (HasAttribute(&element, "position"))
            peg->mPosition = ParsePointAttribute(element.mAttributes["position"]);
        mPegs.push_back(peg);
    }

    // The figure is centred on the screen whatever the file said. The extremes start from the first peg:
    // started from the screen's edges they would stay there for a figure lying wholly off one side.
    if (mPegs.empty())
        return true;
    int minX = mPegs.front()->mPosition.mX, maxX = minX;
    int minY = mPegs.front()->mPosition.mY, maxY = minY;
    for (SegmentVertex* peg : mPegs)
    {
        minX = std::min(minX, peg->mPosition.mX);
        maxX = std::max(maxX, peg->mPosition.mX);
        minY = std::min(minY, peg->mPosition.mY);
        maxY = std::max(maxY, peg->mPosition.mY);
    }
    // Moves the middle of the pegs' bounding box to (400, 300). Example: x from 100 to 300 has its
    // middle at 200, so moveX is 200 and the pegs span 300 to 500.
    int moveX = 400 - ((maxX - minX) / 2 + minX);
    int moveY = 300 - ((maxY - minY) / 2 + minY);
    for (SegmentVertex* peg : mPegs)
        peg->mPosition = Vexa::TPoint<int>(peg->mPosition.mX + moveX, peg->mPosition.mY + moveY);
    return true;
}

void RopesGame::GenerateSegments()
{
    // After sorting, the numbers in each connection list are positions in the sorted list.
    std::stable_sort(mPegs.begin(), mPegs.end(), AscendingSegmentVertexSort());
    const int count = static_cast<int>(mPegs.size());
    for (int i = 0; i < count; i++)
    {
        SegmentVertex* peg = mPegs[i];
        for (int j : peg->mConnected)
        {
            // Self-links and out-of-range numbers are skipped. A pair already joined is skipped
            // too, whether both pegs list each other or one lists the other twice, so each pair
            // gets one rope.
            if (j == i || j < 0 || j >= count)
                continue;
            SegmentVertex* other = mPegs[j];
            if (std::find(other->mNeighbours.begin(), other->mNeighbours.end(), peg) !=
                other->mNeighbours.end())
                continue;
            LineSegment* rope = new LineSegment(peg, other);
            mRopes.push_back(rope);
            peg->mSegments.push_back(rope);
            other->mSegments.push_back(rope);
            peg->mNeighbours.push_back(other);
            other->mNeighbours.push_back(peg);
        }
    }
}

// ---- Crossings ----

// With the ends of s at 1 and 2 and those of t at 3 and 4, the lines meet at s's parameter na / d and t's
// parameter nb / d. Parallel ropes (|d| < 1) cross only when they lie on one line, whether or not they
// overlap; others cross when both parameters lie strictly inside (0.001, 0.999), so ropes meeting at a peg
// or touching at an end do not cross.
void RopesGame::TestSegmentsForIntersection(LineSegment* s, LineSegment* t)
{
    // Flags are only ever set here, so a pair already both crossing has nothing to change.
    if (s->mCrossing && t->mCrossing)
        return;
    const float x1 = static_cast<float>(s->mFirstEnd.mX), y1 = static_cast<float>(s->mFirstEnd.mY);
    const float x2 = static_cast<float>(s->mSecondEnd.mX), y2 = static_cast<float>(s->mSecondEnd.mY);
    const float x3 = static_cast<float>(t->mFirstEnd.mX), y3 = static_cast<float>(t->mFirstEnd.mY);
    const float x4 = static_cast<float>(t->mSecondEnd.mX), y4 = static_cast<float>(t->mSecondEnd.mY);
    // Example: s from (0,0) to (10,10) and t from (0,10) to (10,0) give d = -200 and na = nb =
    // -100, so ua = ub = 0.5 and they cross.
    const float d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    const float na = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3);
    const float nb = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
    bool crossing;
    if (std::trunc(d) == 0.0f)
        crossing = std::trunc(na) == 0.0f && std::trunc(nb) == 0.0f;
    else
    {
        const float ua = na / d;
        const float ub = nb / d;
        crossing = ua > 0.001f && ua < 0.999f && ub > 0.001f && ub < 0.999f;
    }
    if (crossing)
    {
        s->mCrossing = 1;
        t->mCrossing = 1;
    }
}

void RopesGame::RunSegmentTests()
{
    // Flags are cleared first, so a rope no longer crossing loses its flag. Each pair is then
    // tested once; 6 ropes make 15 tests.
    for (LineSegment* rope : mRopes)
        rope->mCrossing = 0;
    for (size_t i = 0; i < mRopes.size(); i++)
        for (size_t j = i + 1; j < mRopes.size(); j++)
            TestSegmentsForIntersection(mRopes[i], mRopes[j]);
}

bool RopesGame::IsGameOver()
{
    for (LineSegment* rope : mRopes)
    {
        if (rope->mCrossing)
            return false;
    }
    return true;
}

void RopesGame::CenterAllPegs()
{
    // Only the spin centre is set, at the middle of the pegs' bounding box; no peg moves.
    int minX = mWidth, maxX = 0, minY = mHeight, maxY = 0;
    for (SegmentVertex* peg : mPegs)
    {
        minX = std::min(minX, peg->mPosition.mX);
        maxX = std::max(maxX, peg->mPosition.mX);
        minY = std::min(minY, peg->mPosition.mY);
        maxY = std::max(maxY, peg->mPosition.mY);
    }
    mSpinCenterX = (maxX - minX) / 2 + minX;
    mSpinCenterY = (maxY - minY) / 2 + minY;
}

// Turns the figure 2 degrees counter-clockwise on screen about the spin centre, truncating every
// coordinate toward zero.
void RopesGame::Spin()
{
    Vexa::Transform transform;
    transform.Translate(static_cast<float>(-mSpinCenterX), static_cast<float>(-mSpinCenterY));
    transform.RotateDeg(2.0f);
    transform.Translate(static_cast<float>(mSpinCenterX), static_cast<float>(mSpinCenterY));
    const Vexa::VexaMatrix3& matrix = transform.GetMatrix();
    for (SegmentVertex* peg : mPegs)
    {
        Vexa::VexaVector3 turned = matrix * Vexa::VexaVector3(static_cast<float>(peg->mPosition.mX),
                                                              static_cast<float>(peg->mPosition.mY), 1.0f);
        // Coordinates are truncated at every turn, and each peg's ropes take the new ends.
        peg->mPosition = Vexa::TPoint<int>(static_cast<int>(turned.x), static_cast<int>(turned.y));
        peg->UpdateEndPoints();
    }
}

// ---- Play ----

void RopesGame::Update()
{
    // Returns before the base update, so an open hint halts everything below it.
    if (mHintOpen)
        return;
    Vexa::Widget::Update();
    if (!mBrokenPath.empty())
    {
        LeaveBroken();
        return;
    }
    // Timing in updates: redraw every 5th, crossing recheck every 20th, play begins after 200, and
    // once won the figure turns 2 degrees every 10th, a full turn in 1800.
    const int count = mUpdateCount;
    if (count % 5 == 0)
        MarkDirty();
    if (count % 20 == 0)
        RunSegmentTests();
    if (mGameState == STATE_GET_READY && count > kGetReadyTicks)
        mGameState = STATE_PLAYING;
    if (mGameState == STATE_WON && count % 10 == 0)
        Spin();
}

void RopesGame::MouseEnter()
{
    // Cursor 2 is set while a peg is held; 1 is set again on release.
    Vexa::gVexaAppBase->SetCursor(1);
}

void RopesGame::MovePeg(SegmentVertex* peg, int x, int y)
{
    peg->mPosition = Vexa::TPoint<int>(x, y);
    peg->UpdateEndPoints();
}

void RopesGame::MouseDown(int x, int y, int button, int clickCount)
{
    // Pressed is recorded for any button. Only a left press while playing grabs, and the first peg
    // in list order strictly inside the radius is taken; with radius 20, a click exactly 20 pixels
    // away misses.
    mIsDown = true;
    if (button != 0 || mGameState != STATE_PLAYING)
        return;
    for (SegmentVertex* peg : mPegs)
    {
        const float dx = static_cast<float>(peg->mPosition.mX - x);
        const float dy = static_cast<float>(peg->mPosition.mY - y);
        if (dx * dx + dy * dy < mGrabRadiusSquared)
        {
            mGrabbedPeg = peg;
            Vexa::gVexaAppBase->SetCursor(2);
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_ROPES_GRAB);
            return;
        }
    }
}

void RopesGame::MouseDrag(int x, int y)
{
    // A drag outside mPegBounds leaves the peg at its last spot inside, still held.
    if (mIsDown && mGameState == STATE_PLAYING && mGrabbedPeg != nullptr && mPegBounds.Contains(x, y))
        MovePeg(mGrabbedPeg, x, y);
}

void RopesGame::MouseUp(int x, int y, int button, int clickCount)
{
    mIsDown = false;
    // Checked before the button test, so any button leaves a broken game.
    if (!mBrokenPath.empty())
    {
        LeaveBroken();
        return;
    }
    if (button != 0)
        return;
    if (mGameState == STATE_PLAYING)
    {
        // A release outside the bounds drops the peg where it was last dragged, without the drop
        // sound.
        if (mGrabbedPeg != nullptr && mPegBounds.Contains(x, y))
        {
            MovePeg(mGrabbedPeg, x, y);
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_ROPES_DROP);
        }
        mGrabbedPeg = nullptr;
        // Crossings are rechecked at once, so any left release while playing, even with no peg
        // held, can win.
        RunSegmentTests();
        Vexa::gVexaAppBase->SetCursor(1);
        if (IsGameOver())
        {
            // The spin centre is fixed here. The next left release in STATE_WON calls
            // FinishWonGame.
            mGameState = STATE_WON;
            CenterAllPegs();
            EnterWon();
        }
    }
    else if (mGameState == STATE_WON)
        FinishWonGame();
}

// ---- Drawing ----

void RopesGame::DrawThickLine(Vexa::Graphics* g, Vexa::TPoint<int> from, Vexa::TPoint<int> to, float)
{
    if (mRopeImage == nullptr)
        return;
    // The strip is as wide as the rope picture's first cel, or the rope's length if shorter. It is
    // centred on the rope's midpoint and turned to the rope's angle, with y negated because screen
    // y grows downward.
    const float dx = static_cast<float>(to.mX - from.mX);
    const float dy = static_cast<float>(to.mY - from.mY);
    const float length = std::sqrt(dx * dx + dy * dy);
    Vexa::TRect<int> strip = mRopeImage->GetCelRect(0);
    if (length < static_cast<float>(strip.mWidth))
        strip.mWidth = static_cast<int>(length);
    if (strip.mWidth <= 0)
        return;
    // Example: from (100,100) to (200,100) with a wider cel, the strip is 100 wide, left is 100 +
    // 50 - 50 = 100, and the angle is 0.
    const int left =
        static_cast<int>(static_cast<float>(from.mX) + 0.5f * dx - static_cast<float>(strip.mWidth / 2));
    const int top =
        static_cast<int>(static_cast<float>(from.mY) + 0.5f * dy - static_cast<float>(strip.mHeight) / 2.0f);
    g->DrawImageRotated(mRopeImage, left, top, std::atan2(-dy, dx), &strip);
}

void RopesGame::DrawLineSegment(Vexa::Graphics* g, LineSegment* rope)
{
    g->PushState();
    // Crossing ropes are tinted red. Push and pop keep the tint from reaching the next rope.
    if (rope->mCrossing)
    {
        g->SetColorizeImages(true);
        g->SetColor(Vexa::Color(255, 0, 0));
    }
    else
        g->SetColorizeImages(false);
    DrawThickLine(g, rope->mFirstEnd, rope->mSecondEnd, 4.0f);
    g->PopState();
}

void RopesGame::DrawCentreText(Vexa::Graphics* g, const std::string& titleKey, const std::string& subtitleKey)
{
    Vexa::Font* clock = Vexa::FONT_CLOCK;
    Vexa::Font* items = Vexa::FONT_ITEMCOUNT;
    // Without both fonts, no text is drawn.
    if (clock == nullptr || items == nullptr)
        return;
    const std::string title = Vexa::gVexaAppBase->GetString(titleKey);
    const std::string subtitle = Vexa::gVexaAppBase->GetString(subtitleKey);
    const int w1 = clock->StringWidth(title);
    const int w2 = items->StringWidth(subtitle);
    const int h1 = clock->GetHeight();
    const int h2 = items->GetHeight();
    // The title is centred on the screen; the subtitle starts half of each font's height below the
    // middle. With h1 40, h2 20 and height 600, the title spans 280 to 320 and the subtitle starts
    // at 330.
    DrawCentredText(g, clock, title, Vexa::TRect<int>((mWidth - w1) / 2, (mHeight - h1) / 2, w1, h1), 0,
                    kShadowAlpha, true);
    DrawCentredText(g, items, subtitle,
                    Vexa::TRect<int>((mWidth - w2) / 2, mHeight / 2 + h2 / 2 + h1 / 2, w2, h2), 0,
                    kShadowAlpha, false);
}

void RopesGame::Draw(Vexa::Graphics* g)
{
    if (bgImageRopes != nullptr)
        g->DrawImage(bgImageRopes, 0, 0);
    else
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, mWidth, mHeight);
    }

    g->PushState();
    for (LineSegment* rope : mRopes)
        DrawLineSegment(g, rope);
    for (SegmentVertex* peg : mPegs)
    {
        // Pegs are drawn after the ropes, so they cover the rope ends. A held peg uses the active
        // picture when it loaded; each picture is offset by the peg radius from the peg's
        // position.
        Vexa::Image* image = peg == mGrabbedPeg && mActivePegImage != nullptr ? mActivePegImage : mPegImage;
        g->DrawImageF(image, static_cast<float>(peg->mPosition.mX) - mPegRadius,
                      static_cast<float>(peg->mPosition.mY) - mPegRadius);
    }
    g->PopState();

    // Playing shows no centre text.
    if (mGameState == STATE_GET_READY)
        DrawCentreText(g, "IDS_GET_READY", "IDS_UNCROSS_ROPES");
    else if (mGameState == STATE_WON)
        DrawCentreText(g, "IDS_YOU_WIN", "IDS_CLICK_ANYWHERE");
    // The button plate is drawn last, over everything else.
    DrawButtonPlate(g);
}

// ---- Tuning ----

void RopesGame::LoadRopesGlobals()
{
    // Both keys are optional; what is missing keeps its current value.
    ReadTuningFile(kTuningFile,
                   {
                       TuningKey::Picture("Background", &bgImageRopes),
                       TuningKey::Integer("Level", &ROPESLEVEL),
                   },
                   ReadRopesInt);
}
} // namespace MiniGames
