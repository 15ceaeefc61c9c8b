// GameScreens::MiniGamesHall: the screen between the hallway and the elevator. It offers, as buttons, the
// level's mini-games that still have to be won; each won game charges one of six fuse segments on the
// elevator bar at the right edge (a level that needs fewer games starts with the others charged); when
// nothing is left a spark runs down the fuse, the elevator lamp lights and GO becomes active. A menu
// button leaves for the main menu. The game model makes it once, shows it again and again (its buttons are
// rebuilt each time, so they follow the mask) and stores its state in the saved game.
//
// Games and their bits: 0 puzzle, 1 fly, 2 Simon, 3 ropes, 4 match-3, 5 fishing. Button ids: the game ids,
// 100 menu, 102 GO, 202 the lamp (which ignores the mouse).
//
// Level file: a "MiniGames" element in the level element with one optional attribute per game that must
// be won ("puzzle", "fly", "simon", "ropes", "match3", "fish"; values ignored, written empty).
// Saved-game record: the game count in decimal and a line feed, then the mask as one raw byte and a line
// feed. Main thread only.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "model/MiniGamesHallListener.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Kelv
{
class kelvParticleManager;
}

namespace Vexa
{
class XMLElement;
class XMLParser;
class XMLWriter;
} // namespace Vexa

namespace GameScreens
{
class Map;

class MiniGamesHall : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    MiniGamesHallListener* mListener;      // not owned; may be null
    Map* mMap;                             // not owned; its doors and items are drawn as decor
    unsigned char mGamesToWin;             // bit n: game n must still be won (bits 0 to 5 used)
    int mGameCount;                        // stored in the saved game; nothing else reads it
    int mFuseCounter;                      // updates since the last GameWon
    int mBlink;                            // while the newest charged segment blinks: whether it shows
    Kelv::kelvParticleManager* mParticles; // owned
    int mSparkIndex;                       // segment that sparks next (5 to 0), -1 final effect, -2 no run
    int mSparkTimer;                       // updates to the next step of the spark run
    std::vector<int> mSparkSounds;         // SOUND_FUSE_SPARK_1 to _6

    explicit MiniGamesHall(MiniGamesHallListener* listener);
    ~MiniGamesHall() override;

    // Takes the focus, starts song 2 unless it plays, fills the screen, rebuilds its buttons from the mask
    // and reports OnEnterMiniGamesHall.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;

    // A click on a button: the click sound, then the report for it.
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    // Reads the level file's "MiniGames" element whose start tag was just read, up to its end tag.
    virtual void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    virtual void WriteXML(Vexa::XMLWriter* writer);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    // Centred text with a shadow 2 pixels right and down in the second colour.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color colour, Vexa::Color shadowColour, int offset);
    virtual void LevelUp();
    virtual void CopyMapDecor(Map* map);
    // The game has been won: its bit clears and the newest charged segment blinks; when nothing is left,
    // the spark run starts. Ids outside 0 to 7 are ignored.
    virtual void GameWon(int game);
    // The number of games still to win.
    virtual int GetNumActiveGames();
    // The game must be won too (a bonus game the player declined). Ids outside 0 to 7 are ignored.
    virtual void ActivateGame(int game);

private:
    void MakeButtons();
    // Fires a particle file at fuse segment k (0 the bottom one, -1 below it).
    void FireAtSegment(const char* file, int k);
    void StepSparkRun();
};

std::ostream& operator<<(std::ostream& out, const MiniGamesHall& hall);
// A record that cannot be read (no count, no line feed after it, no mask byte) sets the stream's fail
// state and leaves the hall as it was.
std::istream& operator>>(std::istream& in, MiniGamesHall& hall);
} // namespace GameScreens
