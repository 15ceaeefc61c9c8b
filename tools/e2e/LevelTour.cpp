// The levels' part of the screen tour (LevelTour.h).
#include "e2e/LevelTour.h"

#include <chrono>

#include "e2e/PreparedGame.h"

namespace e2e
{
namespace
{
bool DialogShown(const Report& report)
{
    // A modal of "-" or an empty one both mean that no dialog is open.
    return report.Modal() != "-" && !report.Modal().empty();
}

bool MainMenuShown(const Report& report)
{
    // The main menu counts as shown once FindIn finds Vexa::ButtonWidget 4 under
    // GameScreens::MainMenu.
    return report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", 4) != nullptr;
}

// The story page being shown is typed out whole.
bool PageShown(const Report& report)
{
    // Needs at least four fields. The page is complete when the third field, as a number, has
    // reached the fourth.
    const std::vector<std::string> line = report.Line("story");
    return line.size() >= 4 && ToInt(line[2]) >= ToInt(line[3]);
}

// Numbers passed to FindIn to pick a screen's button: Play on the main menu, and the menu button
// on the hallway and on the hall.
constexpr int kMainMenuPlay = 4;
constexpr int kHallwayMenu = 6;
constexpr int kHallMenu = 100;
} // namespace

LevelTour::LevelTour(Session& session, LevelTourOptions options)
    : mSession(session), mOptions(std::move(options))
{
}

Report LevelTour::Settle(const std::string& what, const std::function<bool(const Report&)>& condition)
{
    // Each wait has its own 60-second deadline, after which Failure is thrown.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        const Report report = mSession.Poll();
        // A dialog that opens outside a transition is answered by clicking the Vexa::DialogButton
        // that FindLast gives for 1000. The loop then polls again without testing the condition.
        if (DialogShown(report) && !TransitionShown(report))
        {
            const ReportWidget* first = report.FindLast("Vexa::DialogButton", 1000);
            if (first != nullptr)
            {
                mSession.Note("answering " + report.Modal() + " with its first button");
                mSession.Window().Click(first->CentreX(), first->CentreY());
                mSession.PauseGame(300);
                continue;
            }
        }
        else if (!TransitionShown(report) && condition(report))
            return report;
        // The condition is tested only when no transition and no dialog are shown. Otherwise
        // polling repeats every 100 ms until the deadline.
        if (std::chrono::steady_clock::now() > deadline)
            throw Failure("the level tour waited in vain for " + what);
        mSession.PauseGame(100);
    }
}

void LevelTour::ChooseLevel(int level)
{
    Settle("the main menu", MainMenuShown);
    mSession.Note("level " + std::to_string(level) + " chosen by the level keys");
    // Opens the level prompt with ctrl+shift+d, the modifiers held around the key.
    mSession.Window().KeyWithModifiers("ctrl", "shift", "d");
    const Report prompt = mSession.WaitFor(
        "the level prompt", [](const Report& r) { return r.Modal() == "Dialogs::OptionPane::InputDialog"; },
        10000);
    const ReportWidget* field = prompt.Find("Vexa::EditWidget", 988);
    const ReportWidget* ok = prompt.FindLast("Vexa::DialogButton", 1000);
    if (field == nullptr || ok == nullptr)
        throw Failure("the level prompt has no field or no OK button");
    // The prompt takes the level counted from 0, so level 1 is typed as "0".
    const std::string number = std::to_string(level - 1);
    mSession.Window().Click(field->CentreX(), field->CentreY());
    mSession.Window().Type(number);
    // Waiting until the field holds the whole number keeps the OK click from arriving before the
    // typed text.
    mSession.WaitFor("the typed level",
                     [&](const Report& r)
                     {
                         const ReportWidget* f = r.Find("Vexa::EditWidget", 988);
                         return f != nullptr && f->mText == number;
                     });
    mSession.Window().Click(ok->CentreX(), ok->CentreY());
    mSession.WaitFor("the level prompt to close", [](const Report& r) { return !DialogShown(r); });
}

void LevelTour::Play()
{
    const Report menu = Settle("the main menu", MainMenuShown);
    const ReportWidget* play = menu.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", kMainMenuPlay);
    mSession.Note("Play");
    mSession.Window().Click(play->CentreX(), play->CentreY());
    // The first wait insists on the story screen. Inside the loop, any settled report is taken, so
    // the end of the story is noticed.
    Settle("the story", [](const Report& r) { return r.Has("GameScreens::StoryScreen"); });
    for (;;)
    {
        const Report story = Settle("the story or what follows it", [](const Report&) { return true; });
        const ReportWidget* screen = story.Find("GameScreens::StoryScreen");
        // With no story screen left, the story is over, and the caller settles on what follows.
        if (screen == nullptr)
            return;
        const ReportWidget* finish = story.FindIn("GameScreens::StoryScreen", "Vexa::HyperlinkWidget", 0);
        const ReportWidget* next = story.FindIn("GameScreens::StoryScreen", "Vexa::ButtonWidget", 1);
        // The update count is taken before the click. Depending on the page, the click finishes
        // its typing, ends the story by its link, or turns the page by its arrow. The wait then
        // needs more than 10 updates so the next round sees the result.
        const long before = story.Update();
        // A release on the page shows it at once; then the arrow turns it, or the link ends the story.
        if (!PageShown(story))
            mSession.Window().Click(screen->mX + 200, screen->mY + 20);
        else if (finish != nullptr)
            mSession.Window().Click(finish->CentreX(), finish->CentreY());
        else if (next != nullptr)
            mSession.Window().Click(next->CentreX(), next->CentreY());
        mSession.WaitFor("the story to go on", [&](const Report& r) { return r.Update() > before + 10; });
    }
}

void LevelTour::Show(const std::string& name)
{
    // What arrives with the screen (its particles, its first lamp blink) settles first.
    mSession.PauseGame(600);
    // The callback gets the screen's name, such as "hallway-level3".
    mOptions.mOnScreen(name);
}

void LevelTour::BackToMenu(const std::string& screen, int button)
{
    const Report shown = mSession.Poll();
    const ReportWidget* menu = shown.FindIn(screen, "Vexa::ButtonWidget", button);
    if (menu == nullptr)
        throw Failure(screen + " shows no menu button");
    mSession.Note("back to the main menu");
    mSession.Window().Click(menu->CentreX(), menu->CentreY());
    Settle("the main menu", MainMenuShown);
}

void LevelTour::Run()
{
    // Levels run from mFirst through mLast inclusive.
    for (int level = mOptions.mFirst; level <= mOptions.mLast; ++level)
    {
        const std::string suffix = "-level" + std::to_string(level);
        ChooseLevel(level);
        Play();
        Settle("the hallway", [](const Report& r) { return r.Has("GameScreens::Map"); });
        Show("hallway" + suffix);
        BackToMenu("GameScreens::Map", kHallwayMenu);

        // Writes a saved game for this level into the session's user folder, with mLevelGames set.
        // The second Play then opens that saved game.
        PreparedHall hall;
        hall.mDataFolder = mOptions.mDataFolder;
        hall.mUserFolder = mSession.UserFolder();
        hall.mPlayer = kPlayerName;
        hall.mLevel = level;
        hall.mLevelGames = true;
        if (!WritePreparedHall(hall))
            throw Failure("the saved game of level " + std::to_string(level) + " could not be prepared");
        mSession.Note("a saved game of level " + std::to_string(level) + " with its rooms done is prepared");
        Play();
        Settle("the completed hallway", [](const Report& r) { return r.Has("GameScreens::Map"); });
        mSession.Note("to the mini-games hall");
        // Fixed point on the 800 x 600 screen, mapped to the window by Click.
        mSession.Window().Click(325, 450);
        const Report hallShown = Settle("the mini-games hall",
                                        [](const Report& r) { return r.Has("GameScreens::MiniGamesHall"); });
        // The mouse rests on one of the level's games, whose label then stays; the others' labels blink.
        for (int game = 0; game < 6; ++game)
        {
            // Tries indices starting from the level: level 2 tries 2, 3, 4, 5, 0, 1, and the
            // pointer rests on the first button found.
            const ReportWidget* button =
                hallShown.FindIn("GameScreens::MiniGamesHall", "AnimatedButton", (game + level) % 6);
            if (button != nullptr)
            {
                mSession.Window().Move(button->CentreX(), button->CentreY());
                break;
            }
        }
        Show("hall" + suffix);
        BackToMenu("GameScreens::MiniGamesHall", kHallMenu);
    }
}
} // namespace e2e
