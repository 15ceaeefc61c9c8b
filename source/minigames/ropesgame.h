// MiniGames::RopesGame: mini-game 3, untangling ropes. Pegs read from the level's ropes file are joined by
// ropes; the player drags pegs until no two ropes cross (crossing ropes are drawn red). A left release that
// leaves no crossing wins: the figure spins slowly and the next left click ends the game. No timer, no
// loss. Also here: the peg (SegmentVertex), the rope (LineSegment), their id order and the tuning reader.
//
// Frame values: song 5; "data/GameTuning/ropes.xml" read by the constructor; a get-ready step until the
// update count exceeds 200; cannot be lost; centre texts centred, shadow alpha 164.
// States: 0 get ready, 1 playing, 2 won.
//
// Ropes file "data/Ropes/RopesLevel<level + 1>.xml": every "Vertex" start tag is a peg, with the optional
// attributes "id" (integer), "connected_list" (integers separated by commas: the pegs joined to it, by
// their place in id order) and "position" ("x,y", the centre before the figure is centred on (400, 300)).
// Coordinates are held within +-1000000 so that every later sum stays in range.
//
// A level whose file gives no rope, or whose peg picture does not load, cannot be played: the game shows
// "ERROR: Problem Loading <path>" and leaves through its exit path (reported not won) at its first update
// or release. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "minigames/minigame.h"

namespace Vexa
{
class Image;
}

// Tuning of the ropes game, program-wide; a file changes only the keys it holds.
extern Vexa::Image* bgImageRopes; // "Background": drawn behind the pegs; white without one. Owned.
extern int ROPESLEVEL;            // "Level", 1: read, not used

namespace MiniGames
{
class LineSegment;

// A peg. Its ropes and neighbours are not owned.
class SegmentVertex
{
public:
    std::vector<LineSegment*> mSegments;
    std::vector<SegmentVertex*> mNeighbours;
    Vexa::TPoint<int> mPosition; // centre, screen pixels
    int mId = 0;
    std::vector<int> mConnected; // the file's "connected_list"

    // Every attached rope copies its ends from its pegs again.
    void UpdateEndPoints();
};

// A rope between two pegs (not owned); its ends are copies of the pegs' positions.
class LineSegment final
{
public:
    SegmentVertex* mFirst;
    SegmentVertex* mSecond;
    Vexa::TPoint<int> mFirstEnd;
    Vexa::TPoint<int> mSecondEnd;
    int mCrossing; // 1 while the rope crosses another rope

    LineSegment(SegmentVertex* first, SegmentVertex* second);
    // Copies each end from its peg when that peg is not null.
    virtual void ResetEndPoints();
};

// Orders pegs by ascending id.
class AscendingSegmentVertexSort
{
public:
    bool operator()(const SegmentVertex* a, const SegmentVertex* b) const { return a->mId < b->mId; }
};

class RopesGame : public MiniGame
{
public:
    // Game states.
    enum
    {
        STATE_GET_READY = 0,
        STATE_PLAYING = 1,
        STATE_WON = 2,
    };

    SegmentVertex* mGrabbedPeg;           // the peg being dragged, or null
    std::vector<std::string> mLevelFiles; // the 15 ropes files, level 0 first
    std::vector<SegmentVertex*> mPegs;    // owned; ascending id once the ropes are made
    std::vector<LineSegment*> mRopes;     // owned, in the order they were made
    Vexa::Image* mPegImage;               // owned
    Vexa::Image* mActivePegImage;         // owned; the grabbed peg
    Vexa::Image* mRopeImage;              // owned; its cel 0 is laid along each rope
    float mGrabRadiusSquared;
    float mPegRadius; // half the peg picture's cel width
    int mSpinCenterX;
    int mSpinCenterY;
    Vexa::TRect<int> mPegBounds; // where a peg may be moved: (45, 39, 575, 511)

    // Reads the level's ropes file (levels outside 0 to 14 are held at the nearest end), makes the ropes,
    // loads the pictures and the tuning file.
    RopesGame(GamePlay::MiniGameListener* model, int level);
    // Deletes the pegs, ropes, pictures and the tuning background (which becomes null).
    ~RopesGame() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    using Vexa::Widget::MouseDown;
    using Vexa::Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // The rope picture's cel 0 laid along from-to, turned about the rope's midpoint; a rope longer than the
    // cel shows its middle part. The thickness does not change the drawing.
    virtual void DrawThickLine(Vexa::Graphics* g, Vexa::TPoint<int> from, Vexa::TPoint<int> to,
                               float thickness);
    // The rope, tinted red while it crosses another one.
    virtual void DrawLineSegment(Vexa::Graphics* g, LineSegment* rope);
    // Reads the pegs of a ropes file and centres the figure on (400, 300). False when the file cannot be
    // opened.
    virtual bool ParseGame(const std::string& path);
    // "x,y": atoi of the text before the first comma and of the text between the first and second comma.
    virtual Vexa::TPoint<int> ParsePointAttribute(const std::string& text);
    // atoi of the whole text, then of the rest after every comma ("3,,5" gives 3, 0, 5; "" gives 0).
    virtual std::vector<int> ParseConnectionList(const std::string& text);
    virtual bool HasAttribute(Vexa::XMLElement* element, const std::string& name);
    // Sorts the pegs by id and makes one rope per joint named in the connection lists.
    virtual void GenerateSegments();
    // Flags both ropes when they cross (see the source); skipped when both are flagged already.
    virtual void TestSegmentsForIntersection(LineSegment* s, LineSegment* t);
    // Clears every flag, then tests every pair of ropes.
    virtual void RunSegmentTests();
    // True when no rope is flagged.
    virtual bool IsGameOver();
    // The spin centre becomes the centre of the pegs' bounding box.
    virtual void CenterAllPegs();

    // The tuning file into the globals above, by the frame's reader and its integer reading.
    static void LoadRopesGlobals();
    static void ReadRopesInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
    {
        ReadTuningInt(parser, element, value);
    }

private:
    void DrawCentreText(Vexa::Graphics* g, const std::string& titleKey, const std::string& subtitleKey);
    void MovePeg(SegmentVertex* peg, int x, int y);
    void Spin();
    void LeaveBroken();

    std::string mBrokenPath; // the file that could not be used; empty when the game is playable
    bool mBrokenReported;
};
} // namespace MiniGames
