// The state report's lines about the screens after the last level:
//   winscreen PAGE PHASE ALPHA WORDS
//                               the closing screen: the page shown (0 and 1 the pictures, 2 the closing
//                               words, 3 finished), its fade (0 in, 1 out, 2 holding), the picture's
//                               opacity, and the closing words' phase (0 coming, 1 held, 2 going)
//   topplayer NAME SECONDS      one line per row of the top-players table shown, in table order
#include <ostream>

#include "credits/FadeCreditAnim.h"
#include "screens/GameOverWinScreen.h"
#include "screens/HighScoresScreen.h"
#include "statereport/StateReport.h"

namespace StateReport
{
void ReportEndScreen(std::ostream& out, Vexa::Widget* widget)
{
    if (auto* win = dynamic_cast<GameScreens::GameOverWinScreen*>(widget))
        out << "winscreen " << win->mPage << ' ' << win->mFadePhase << ' ' << win->mAlpha << ' '
            << (win->mClosingText != nullptr ? win->mClosingText->mPhase : -1) << '\n';
    else if (auto* table = dynamic_cast<GameScreens::HighScoresScreen*>(widget))
        for (const GameScreens::HighScore& row : table->mTable)
            out << "topplayer " << Field(row.mName) << ' ' << row.mSeconds << '\n';
}
} // namespace StateReport
