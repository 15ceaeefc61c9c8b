// GameScreens::HighScoresScreen: the table of players who finished the whole game, fastest first, over a
// dimmed screen with a particle effect; it keeps the table in the per-user file "users/highscores.dat".
//
// "users/highscores.dat": plain text, each line ended by a line feed, no header, version or checksum: the
// number of rows in decimal, then each row in table order as written by HighScore's operator<< ("0", the
// seconds, the name). Every byte of the whole text is then exclusive-or kScrambleByte (the same operation
// scrambles and unscrambles). One row of 10500 seconds named Q is "1\n0\n10500\nQ\n", 12 bytes.
#pragma once

#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "screens/HighScore.h"
#include "widgets/Dialog.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Kelv
{
class kelvParticleManager;
}

namespace Vexa
{
class ButtonWidget;
class Font;
} // namespace Vexa

namespace GameScreens
{
// A dialog (id 9875) added to the board, over the main menu or alone after the last level; a new one is
// made for each showing and it deletes itself through the deferred deletion when the board lets it go.
// Main thread only.
class HighScoresScreen : public Vexa::Dialog
{
public:
    static constexpr int DIALOG_ID = 9875;
    static constexpr unsigned char kScrambleByte = 0x9C;

    Vexa::ButtonWidget* mContinueButton;    // id 0; owned
    GamePlay::CurrentGameState* mGameState; // not owned; may be null
    Kelv::kelvParticleManager* mParticles;  // owned
    std::vector<HighScore> mTable;          // sorted by HighScoreSort after every change
    Vexa::TRect<int> mTextRect;             // where the columns are written, in dialog coordinates
    Vexa::Font* mFont;                      // not owned
    int mHue = 0;                           // of the current player's names, 0 to 254

    explicit HighScoresScreen(GamePlay::CurrentGameState* model);
    ~HighScoresScreen() override;

    // Takes the size of its frame picture, centred in the 800 x 600 window, with its continue button.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Dialog::ButtonPress;
    void ButtonPress(int id) override;

    virtual void ButtonMouseEnter(int id) override;
    // The table from the file; the seven default rows when there is no file, it is empty or its count
    // reads as 0. Rows the count promises beyond the file's text come empty, at most VisibleLines() of
    // them. Never writes the file.
    virtual void LoadHighScores();
    // The table into the file, through a temporary file renamed over it; a file that cannot be written
    // stays as it was.
    virtual void SaveHighScores();
    // Appends the row, sorts and saves.
    virtual void AddHighScore(std::string name, int seconds);
    // Scrambles (or unscrambles) the stream's text in place; its length, 0 when the stream cannot tell.
    virtual int CipherBuffer(std::stringstream& stream);

    // Lines of the font that the text rectangle shows, the last one perhaps in part.
    int VisibleLines() const;
    // Appends the names and the times column, one line per row on the VisibleLines() lines; Draw writes
    // them.
    void ColumnTexts(std::string* names, std::string* times);

    // "%susers/highscores.dat" of the per-user folder.
    static std::string FilePath();
    // A line of the names column: the name in the hue's colour when it is the player's, else plain.
    static std::string NameLine(const std::string& name, const std::string& player, int hue);
    // A line of the times column: hours (not wrapped at 24), minutes and seconds, the last two after a
    // switch back to the text colour.
    static std::string TimeLine(int seconds);
};
} // namespace GameScreens
