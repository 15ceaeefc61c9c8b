// The scripted play-through.
#include "e2e/ScriptedPlayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "e2e/DamagedSaves.h"
#include "e2e/SavedGame.h"

namespace e2e
{
namespace
{
std::string BaseName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

const std::vector<std::string>& Milestones()
{
    static const std::vector<std::string> kMilestones = {
        "title", "board",    "main-menu",    "story-level1", "hallway",   "room",       "room-complete",
        "hall",  "minigame", "hall-charged", "story-level2", "end-pages", "top-players"};
    return kMilestones;
}

ScriptedPlayer::ScriptedPlayer(Session& session, PlayOptions options)
    : mSession(session), mOptions(std::move(options)), mRandom(mOptions.mSeed)
{
    // The kill points: every other saving action (a room left, a mini-game ended) from the first, so that
    // the save after each kill completes and the next kill finds a completed save to keep; three kills land
    // before the hall of level 1 (four rooms) whatever the kills leave undone.
    for (int kill = 0; kill < mOptions.mKills; ++kill)
        mKillAt.push_back(1 + 2 * kill);
}

void ScriptedPlayer::Run()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mOptions.mTimeoutSeconds);
    for (;;)
    {
        if (Advance())
            return;
        if (std::chrono::steady_clock::now() > deadline)
            throw Failure("the play-through did not reach " + mOptions.mUntil + " in time");
        mSession.PauseGame(100);
    }
}

bool ScriptedPlayer::Advance()
{
    // A copy: the step looks at the session again (captures, waits), which reads newer reports.
    const Report report = mSession.Poll();
    Step(report);
    return mGoalReached && !mOptions.mEndless;
}

void ScriptedPlayer::Resume(int level, const std::string& until)
{
    mLevel = level;
    mOptions.mUntil = until;
    mGoalReached = false;
    mRoomsSeen.clear();
}

void ScriptedPlayer::Reach(const std::string& milestone)
{
    if (std::find(mReached.begin(), mReached.end(), milestone) != mReached.end())
        return;
    mReached.push_back(milestone);
    mSession.Note("milestone " + milestone);
    if (milestone == mOptions.mUntil)
        mGoalReached = true;
}

void ScriptedPlayer::Step(const Report& report)
{
    if (report.Has("Vexa::TitleScreen"))
    {
        // Loading, then the logos: the title screen goes on by itself.
        Reach("title");
        if (mOptions.mTour && !TransitionShown(report))
            CaptureOnce("title");
        return;
    }
    if (TransitionShown(report))
        return;
    if (report.Has("Vexa::Board"))
        Reach("board");
    if (report.Modal() != "-" && !report.Modal().empty())
    {
        HandleDialog(report);
        return;
    }
    if (report.Has("GameScreens::CreditScreen"))
    {
        CaptureOnce("credits");
        Act("leaving the credits");
        ClickAndWait(400, 300, 1, [](const Report& r) { return !r.Has("GameScreens::CreditScreen"); });
    }
    else if (report.Has("GameScreens::GameOverWinScreen"))
        HandleEndPages(report);
    else if (report.Has("GameScreens::HighScoresScreen") && mEndPagesSeen)
        HandleTopPlayersAtEnd(report);
    else if (report.Has("GameScreens::HighScoresScreen"))
    {
        CaptureOnce("top-players");
        const ReportWidget* button = report.FindIn("GameScreens::HighScoresScreen", "Vexa::ButtonWidget", 0);
        if (button != nullptr)
        {
            Act("leaving the top players");
            ClickAndWait(button->CentreX(), button->CentreY(), 1,
                         [](const Report& r) { return !r.Has("GameScreens::HighScoresScreen"); });
        }
    }
    else if (report.Has("GameScreens::MainMenu"))
        HandleMainMenu(report);
    else if (report.Has("GameScreens::StoryScreen"))
        HandleStory(report);
    else if (report.Has("GameScreens::RoomViewer"))
        HandleRoom(report);
    else if (report.Has("GameScreens::Map"))
        HandleMap(report);
    else if (report.Has("GameScreens::MiniGamesHall"))
        HandleHall(report);
    else if (!report.Line("minigame").empty())
        HandleMiniGame(report);
    else if (report.Has("Vexa::Board"))
        CaptureOnce("board"); // the board with none of the game's screens on it
}

void ScriptedPlayer::Act(const std::string& what, bool saves)
{
    ++mActions;
    mSession.Note(what);
    if (!saves || mOptions.mKills == 0)
        return;
    ++mSaves;
    // A kill point whose action brought no save (the click came too early) passes to the next saving action.
    mKillPending =
        mKillsDone < static_cast<int>(mKillAt.size()) && mSaves >= mKillAt[static_cast<size_t>(mKillsDone)];
    // What the save must hold once it has completed: the game's state as the report shows it now.
    const Report& report = mSession.Poll();
    const std::vector<std::string> game = report.Line("game");
    const std::vector<std::string> room = report.Line("room");
    mSaving = Progress();
    mSaving.mKnown = game.size() >= 2;
    mSaving.mItemsLeft = game.size() >= 2 ? ToInt(game[1]) : -1;
    mSaving.mRoom = room.empty() ? std::string() : room[0];
    for (const std::vector<std::string>& hidden : report.Lines("hidden"))
        mSaving.mToFind.push_back(hidden[0]);
}

const Report& ScriptedPlayer::WaitFor(const std::string& what,
                                      const std::function<bool(const Report&)>& condition, int timeoutMs)
{
    return mSession.WaitFor(what, condition, std::min(timeoutMs, mOptions.mMaxWaitMs));
}

void ScriptedPlayer::Click(const ReportWidget& widget)
{
    mSession.Window().Click(widget.CentreX(), widget.CentreY());
}

bool ScriptedPlayer::ClickAndWait(int x, int y, int button,
                                  const std::function<bool(const Report&)>& condition, int timeoutMs)
{
    const long before = mSession.Poll().Update();
    mSession.Window().Click(x, y, button);
    try
    {
        WaitFor(
            "the effect of a click",
            [&](const Report& r) { return r.Update() > before + 10 && condition(r); }, timeoutMs);
        return true;
    }
    catch (const Failure&)
    {
        mSession.CheckAlive();
        return false;
    }
}

// ---- Dialogs ----

std::string ScriptedPlayer::DialogName(const Report& report) const
{
    const std::string& modal = report.Modal();
    std::string name = ClassIs(modal, "HintDialog") ? "tutorial" : "message";
    const ReportWidget* dialog = report.FindLast(modal);
    if (dialog == nullptr)
        return name;
    // The first words of its lines (after the header and the bar).
    std::string text = dialog->mText.substr(dialog->mText.find('|') + 1);
    int words = 0;
    bool inWord = false;
    for (char c : text)
    {
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter && !inWord && ++words > 4)
            break;
        if (letter)
            name += (inWord ? "" : "-") + std::string(1, static_cast<char>(std::tolower(c)));
        inWord = letter;
    }
    return name;
}

void ScriptedPlayer::HandleOptions(const Report& report)
{
    const std::string& modal = report.Modal();
    auto press = [&](int id, const std::string& what)
    {
        const ReportWidget* button = report.FindIn(modal, "Vexa::ButtonWidget", id);
        if (button == nullptr)
            return;
        Act(what);
        Click(*button);
        mSession.PauseGame(400);
    };
    if (mHelpPage == 0)
    {
        CaptureOnce("options");
        ++mHelpPage;
        press(3, "the help tab");
        return;
    }
    CaptureOnce("help-" + std::to_string(mHelpPage));
    if (mHelpPage++ < 5)
        press(1, "the next help page");
    else
        press(7, "closing the options");
}

void ScriptedPlayer::HandleDialog(const Report& report)
{
    const std::string& modal = report.Modal();
    if (mOptions.mOnDialog)
        mOptions.mOnDialog(report);
    const ReportWidget* shown = report.FindLast(modal);
    if (mDamageCheckDue && shown != nullptr &&
        shown->mText.find(std::string(kPlayerName) + ".sav.damaged") != std::string::npos)
        mToldKept = true;
    if (ClassIs(modal, "OptionsDialog"))
    {
        HandleOptions(report);
        return;
    }
    if (modal == "Dialogs::OptionPane::InputDialog")
    {
        const ReportWidget* field = report.Find("Vexa::EditWidget", 988);
        const ReportWidget* ok = report.FindLast("Vexa::DialogButton", 1000);
        if (field == nullptr || ok == nullptr)
            return;
        if (field->mText != kPlayerName)
        {
            Act("typing the name into the prompt");
            Click(*field);
            mSession.Window().Type(kPlayerName);
            WaitFor("the typed name",
                    [](const Report& r)
                    {
                        const ReportWidget* f = r.Find("Vexa::EditWidget", 988);
                        return f != nullptr && f->mText == kPlayerName;
                    });
            CaptureOnce("name-prompt");
            return;
        }
        Act("OK on the name prompt");
        Click(*ok);
        return;
    }
    if (modal == "Dialogs::SelectUserDlg")
    {
        const std::vector<std::string> list = report.Line("list");
        const ReportWidget* listWidget = report.FindIn("Dialogs::SelectUserDlg", "ListWidgetEx");
        int index = -1;
        for (size_t i = 2; i < list.size(); ++i)
            if (list[i] == kPlayerName)
                index = static_cast<int>(i) - 2;
        if (index < 0)
        {
            const ReportWidget* make = report.FindIn("Dialogs::SelectUserDlg", "Vexa::ButtonWidget", 0);
            if (make != nullptr)
            {
                Act("new profile");
                Click(*make);
            }
            return;
        }
        if (list.size() > 1 && ToInt(list[1]) != index && listWidget != nullptr)
        {
            Act("choosing the profile in the list");
            // Lines are drawn from 4 pixels below the list's top, one font line apart; the first line's
            // middle is a safe point for any line height of the list's font.
            mSession.Window().Click(listWidget->mX + 40, listWidget->mY + 12 + index * 20);
            return;
        }
        CaptureOnce("profile-dialog");
        const ReportWidget* ok = report.FindIn("Dialogs::SelectUserDlg", "Vexa::ButtonWidget", 1000);
        if (ok != nullptr)
        {
            Act("OK in the profile dialog");
            Click(*ok);
        }
        return;
    }
    // Messages, questions and tutorial hints: the first button (OK or YES). A room's offer of a mini-game
    // is taken: declined, the game would join those the hall asks for.
    const ReportWidget* first = report.FindLast("Vexa::DialogButton", 1000);
    if (first == nullptr)
        return;
    if (mOptions.mTour)
        CaptureOnce(DialogName(report));
    else if (modal == "Dialogs::HintDialog")
        CaptureOnce("tutorial-hint");
    else
        CaptureOnce("message");
    Act("answering " + modal + " with its first button");
    const int x = first->mX, y = first->mY;
    // A click that did not close it (the dialog was still arriving) is repeated at the next step.
    ClickAndWait(
        first->CentreX(), first->CentreY(), 1,
        [&](const Report& r)
        {
            const ReportWidget* b = r.FindLast("Vexa::DialogButton", 1000);
            return b == nullptr || b->mX != x || b->mY != y || r.Modal() != modal;
        },
        3000);
}

// ---- Screens ----

void ScriptedPlayer::HandleMainMenu(const Report& report)
{
    const ReportWidget* play = report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", 4);
    if (play == nullptr)
        return;
    CaptureOnce("main-menu");
    Reach("main-menu");
    if (mOptions.mTour && mMenuTour < 3)
    {
        // Options (with the help pages), top players and credits, each left again to the menu.
        const int ids[3] = {8, 10, 7};
        const ReportWidget* button =
            report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", ids[mMenuTour++]);
        if (button == nullptr)
            return;
        Act("the menu's button " + std::to_string(button->mId));
        Click(*button);
        WaitFor("the menu's screen",
                [](const Report& r)
                {
                    return !r.Has("GameScreens::MainMenu") || r.Has("GameScreens::HighScoresScreen") ||
                           (r.Modal() != "-" && !r.Modal().empty());
                });
        return;
    }
    Act("Play");
    Click(*play);
    WaitFor("the main menu to go", [](const Report& r)
            { return !r.Has("GameScreens::MainMenu") || (r.Modal() != "-" && !r.Modal().empty()); });
}

void ScriptedPlayer::HandleStory(const Report& report)
{
    const ReportWidget* story = report.Find("GameScreens::StoryScreen");
    const ReportWidget* next = report.FindIn("GameScreens::StoryScreen", "Vexa::ButtonWidget", 1);
    const ReportWidget* finish = report.FindIn("GameScreens::StoryScreen", "Vexa::HyperlinkWidget", 0);
    // A release on the screen itself shows the page being typed at once. A click the game did not take
    // (a busy machine, a transition still running) is repeated while a report written after it still
    // shows the page being typed; a release on a whole page would turn it instead.
    Act("showing the story page");
    const auto pageShown = [](const Report& r)
    {
        const std::vector<std::string> line = r.Line("story");
        return line.size() >= 4 && ToInt(line[2]) >= ToInt(line[3]);
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
        shown =
            pageShown(mSession.Poll()) || ClickAndWait(story->mX + 200, story->mY + 20, 1, pageShown, 5000);
    if (!shown)
        WaitFor("the story page to be typed out", pageShown);
    const std::string name = "story-level" + std::to_string(mLevel);
    // A frame of every page: the first under the level's name, the others with their page numbers.
    const std::vector<std::string> line = mSession.Poll().Line("story");
    const int page = line.empty() ? 0 : ToInt(line[0]);
    CaptureOnce(page == 0 ? name : name + "-page" + std::to_string(page + 1));
    CheckFilesAtStory(mSession.Poll(), AbsoluteLevel());
    Reach(name);
    if (mGoalReached && !mOptions.mEndless)
        return;
    const Report now = mSession.Poll();
    finish = now.FindIn("GameScreens::StoryScreen", "Vexa::HyperlinkWidget", 0);
    next = now.FindIn("GameScreens::StoryScreen", "Vexa::ButtonWidget", 1);
    if (finish != nullptr)
    {
        Act("continue");
        Click(*finish);
        WaitFor("the story to end", [](const Report& r) { return !r.Has("GameScreens::StoryScreen"); });
    }
    else if (next != nullptr)
    {
        Act("next story page");
        Click(*next);
    }
    ++mStoriesSeen;
}

void ScriptedPlayer::HandleMap(const Report& report)
{
    const std::vector<std::string> map = report.Line("map");
    const bool complete = !map.empty() && map[0] == "1";
    CaptureOnce(complete      ? "hallway-complete"
                : mLevel == 1 ? "hallway"
                              : "hallway-level" + std::to_string(mLevel));
    Reach("hallway");
    if (complete)
    {
        // The level is complete: a click anywhere on the hallway leads to the hall (its next button lies
        // below the screen).
        Act("to the mini-games hall");
        ClickAndWait(325, 450, 1, [](const Report& r) { return !r.Has("GameScreens::Map"); });
        return;
    }
    for (const std::vector<std::string>& door : report.Lines("door"))
    {
        if (door.size() < 4 || door[1].empty() || door[2] != "1" || door[3] != "1")
            continue;
        // A finished room's door stays but its button is disabled.
        const ReportWidget* button = report.FindIn("GameScreens::Map", "Vexa::ButtonWidget", ToInt(door[0]));
        if (button == nullptr || button->mDisabled)
            continue;
        Act("door " + door[0] + " to " + door[1]);
        Click(*button);
        WaitFor("the room", [](const Report& r) { return !r.Has("GameScreens::Map"); });
        return;
    }
    throw Failure("the hallway offers no open door and no way on");
}

void ScriptedPlayer::HandleRoom(const Report& report)
{
    const std::vector<std::string> room = report.Line("room");
    if (room.size() < 5)
        return;
    if (mDamageCheckDue)
        CheckDamagedStart(report);
    // The rooms come again in later levels: their frames there are named after the level too.
    const std::string name =
        "room-" + BaseName(room[0]) + (mLevel == 1 ? "" : "-level" + std::to_string(mLevel));
    Reach("room");
    if (mRoomsSeen.insert(room[0]).second && room[1] == "0")
        CaptureOnce(name);
    if (room[1] == "1")
    {
        if (mOptions.mTour)
            CaptureOnce("room-complete");
        Reach("room-complete");
        Act("leaving the completed room", true);
        SavingClick(
            325, 300, [](const Report& r) { return !r.Has("GameScreens::RoomViewer"); }, 5000);
        return;
    }
    if (room[2] == "1")
        return; // an item is in its found sequence
    if (mOptions.mTour && mClickedAtRandom < 2)
    {
        ClickAtRandom(report);
        return;
    }
    const std::vector<std::vector<std::string>> hidden = report.Lines("hidden");
    const std::vector<std::vector<std::string>> bonus = report.Lines("bonus");
    // The bonus item first, while the room still has items to find (a found last item ends the room).
    const std::vector<std::string>* target = nullptr;
    if (mOptions.mBonusItems && !bonus.empty() && hidden.size() > 1 && ToInt(bonus[0][1]) >= 0)
        target = &bonus[0];
    else if (!hidden.empty())
        target = &hidden[0];
    if (target == nullptr)
        return;
    const int x = ToInt((*target)[1]);
    const int y = ToInt((*target)[2]);
    if (x < 0 || y < 0)
        throw Failure("the item " + (*target)[0] + " answers no click anywhere");
    Act("finding " + (*target)[0] + " at " + std::to_string(x) + "," + std::to_string(y));
    // The click took when the found sequence runs, or has run already: the items listed changed (one went,
    // or a multi-part item's name counts one part fewer).
    const auto listed = [](const Report& r)
    {
        std::vector<std::vector<std::string>> items = r.Lines("hidden");
        for (const std::vector<std::string>& item : r.Lines("bonus"))
            items.push_back(item);
        std::vector<std::string> names;
        for (const std::vector<std::string>& item : items)
            names.push_back(item.empty() ? std::string() : item[0]);
        return names;
    };
    const std::vector<std::string> before = listed(report);
    if (!ClickAndWait(x, y, 1,
                      [&](const Report& r)
                      {
                          const std::vector<std::string> now = r.Line("room");
                          return now.size() >= 5 && (now[2] == "1" || listed(r) != before);
                      }))
        throw Failure("clicking " + (*target)[0] + " found nothing");
}

void ScriptedPlayer::ClickAtRandom(const Report& report)
{
    // The point of the play area farthest from every item that answers a click, low enough that the penalty
    // text rising from it stays on the screen.
    std::vector<std::pair<int, int>> items;
    for (const char* kind : {"hidden", "bonus"})
        for (const std::vector<std::string>& item : report.Lines(kind))
            if (item.size() >= 3)
                items.emplace_back(ToInt(item[1]), ToInt(item[2]));
    int bestX = 325, bestY = 300;
    long best = -1;
    for (int y = 300; y <= 560; y += 20)
        for (int x = 40; x <= 600; x += 20)
        {
            long nearest = 1L << 40;
            for (const auto& [ix, iy] : items)
                nearest = std::min(nearest, static_cast<long>(ix - x) * (ix - x) +
                                                static_cast<long>(iy - y) * (iy - y));
            if (nearest > best)
            {
                best = nearest;
                bestX = x;
                bestY = y;
            }
        }
    // The first time it brings the tutorial; the second time it costs time, and the penalty rises from where
    // the last click was.
    const bool first = mClickedAtRandom++ == 0;
    const std::string what = first ? "the tutorial of random clicking" : "the time penalty";
    const std::function<bool(const Report&)> answered = [first](const Report& r)
    { return first ? r.Modal() != "-" && !r.Modal().empty() : r.Has("BonusText"); };
    // The room counts three misses as random clicking when they fall within 30 updates. A game that is
    // catching up on its fast clock may run that many updates between reading two of the clicks, so the
    // three are sent again when nothing answered them.
    for (int attempt = 1;; ++attempt)
    {
        Act("three misses in quick succession at " + std::to_string(bestX) + "," + std::to_string(bestY));
        mSession.Window().Click(bestX, bestY, 1, 3, mSession.RealMs(80));
        try
        {
            WaitFor(what, answered, attempt < 4 ? 5000 : 30000);
            break;
        }
        catch (const Failure&)
        {
            mSession.CheckAlive();
            if (attempt >= 4)
                throw;
        }
    }
    if (!first)
        CaptureOnce("room-time-penalty");
}

void ScriptedPlayer::HandleHall(const Report& report)
{
    CaptureOnce(mLevel == 1 ? "hall" : "hall-level" + std::to_string(mLevel));
    Reach("hall");
    const std::vector<std::string> hall = report.Line("hall");
    if (hall.size() < 2)
        return;
    const int toWin = ToInt(hall[0]);
    for (int game = 0; game < 6; ++game)
        if (toWin & (1 << game))
        {
            const ReportWidget* button = report.FindIn("GameScreens::MiniGamesHall", "AnimatedButton", game);
            if (button == nullptr)
                return;
            Act("mini-game " + std::to_string(game));
            Click(*button);
            WaitFor("the mini-game", [](const Report& r) { return !r.Line("minigame").empty(); });
            return;
        }
    // Everything won: GO once the spark has run down the fuse.
    if (ToInt(hall[1]) != -2)
        return;
    const ReportWidget* go = report.FindIn("GameScreens::MiniGamesHall", "Vexa::ButtonWidget", 102);
    if (go == nullptr)
        return;
    CaptureOnce("hall-charged");
    CheckFilesAtHall(AbsoluteLevel());
    Reach("hall-charged");
    Act("GO");
    Click(*go);
    ++mLevel;
    mRoomsSeen.clear();
    WaitFor("the elevator", [](const Report& r) { return !r.Has("GameScreens::MiniGamesHall"); });
}

// ---- Frames ----

void ScriptedPlayer::CaptureOnce(const std::string& name)
{
    if ((mOptions.mFramesFolder.empty() && !mOptions.mOnScreen) || !mCaptured.insert(name).second)
        return;
    if (mOptions.mFramesFolder.empty())
    {
        // No frame kept: the screen is handed on once what arrives with it has settled.
        mSession.PauseGame(600);
        mOptions.mOnScreen(name);
        return;
    }
    std::vector<std::vector<int>> moving;
    Frame frame;
    if (!mSession.CaptureSettled(&frame, &moving, mOptions.mFramesPerScreen))
    {
        // The screen went on during the capture: tried again at its next sight.
        mCaptured.erase(name);
        mSession.Note("frame " + name + " missed: the screen changed");
        return;
    }
    mkdir(mOptions.mFramesFolder.c_str(), 0755);
    const std::string base = mOptions.mFramesFolder + "/" + name;
    if (!WriteFramePng(base + ".png", frame))
        throw Failure("cannot write " + base + ".png");
    std::ofstream info(base + ".txt", std::ios::trunc);
    for (const std::vector<int>& box : moving)
        info << "moving " << box[0] << ' ' << box[1] << ' ' << box[2] << ' ' << box[3] << '\n';
    // What the game dealt at random on this screen, with where it shows: two runs that dealt differently
    // (the random numbers drawn before depend on timing) are compared without that part.
    const Report& report = mSession.Poll();
    auto joined = [&](const char* kind)
    {
        std::string key;
        for (const std::vector<std::string>& line : report.Lines(kind))
            for (const std::string& field : line)
                key += field + ",";
        return key.empty() ? std::string("-") : key;
    };
    if (report.Has("GameScreens::RoomViewer"))
        info << "dealt 650 0 150 600 " << joined("hidden") << '\n'; // the list of items to find
    if (const ReportWidget* bar = report.Find("MiniGames::PuzzlePieceBar"))
    {
        info << "dealt " << bar->mX << ' ' << bar->mY << ' ' << bar->mWidth << ' ' << bar->mHeight << ' '
             << joined("piece") << '\n';
        // The bar shows the pieces shrunk.
        info << "scaled " << bar->mX << ' ' << bar->mY << ' ' << bar->mWidth << ' ' << bar->mHeight << '\n';
    }
    // Pictures that the game draws at another size than their own (filtered by the 3D path, sampled by the
    // software path).
    for (const std::vector<std::string>& box : report.Lines("scaled"))
        if (box.size() >= 4)
            info << "scaled " << box[0] << ' ' << box[1] << ' ' << box[2] << ' ' << box[3] << '\n';
    const std::vector<std::vector<std::string>> tiles = report.Lines("tile");
    if (!tiles.empty())
    {
        // The board: the tiles' centres, widened by half the distance between neighbours.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        std::set<int> xs, ys;
        for (const std::vector<std::string>& tile : tiles)
        {
            xs.insert(ToInt(tile[2]));
            ys.insert(ToInt(tile[3]));
        }
        const int halfX = xs.size() > 1 ? (*std::next(xs.begin()) - *xs.begin()) / 2 : 50;
        const int halfY = ys.size() > 1 ? (*std::next(ys.begin()) - *ys.begin()) / 2 : 50;
        x0 = *xs.begin() - halfX;
        x1 = *xs.rbegin() + halfX;
        y0 = *ys.begin() - halfY;
        y1 = *ys.rbegin() + halfY;
        std::string kinds;
        for (const std::vector<std::string>& tile : tiles)
            kinds += tile[4] + ",";
        info << "dealt " << x0 << ' ' << y0 << ' ' << x1 - x0 << ' ' << y1 - y0 << ' ' << kinds << '\n';
    }
    const std::vector<std::string> match3 = report.Line("match3");
    if (match3.size() >= 3)
    {
        info << "dealt 640 0 60 540 " << match3[2] << '\n'; // the meter's column, filled by the score
        // The pop and combo notices at the top right stay a while after the moves that made them.
        info << "moving 500 0 300 150\n";
    }
    mSession.Note("frame " + name + " kept");
    if (mOptions.mOnScreen)
        mOptions.mOnScreen(name);
}

// ---- SIGKILL during saves ----

namespace
{
// The moments of a save at which the game is killed, taken in turn: the instant the first temporary file
// (the saved game's, which is put in place after the profile) appears; a random moment of the saved game's
// write; a random moment after the profile was put in place, as long as the saved game's write lasts; a
// random moment of the profile's write. The writes' lengths are measured on the saves not killed.
enum class Write
{
    NONE,
    PROFILE,
    SAVED_GAME
};
struct KillMoment
{
    const char* mWhat;
    const char* mSuffix; // of the file the event names
    uint32_t mEvent;     // IN_CREATE or IN_MOVED_TO
    Write mInside;       // the write a random delay is drawn from; NONE: no delay
};
const KillMoment kKillMoments[] = {
    {"as the first temporary file appears", ".tmp", IN_CREATE, Write::NONE},
    {"inside the saved game's write", ".sav.tmp", IN_CREATE, Write::SAVED_GAME},
    {"after the profile was put in place", ".xml", IN_MOVED_TO, Write::SAVED_GAME},
    {"inside the profile's write", ".xml.tmp", IN_CREATE, Write::PROFILE},
};
// The length of a write assumed until one has been measured.
constexpr long kUnmeasuredUs = 2000;

// The file name an event of the watch names matches the player's file of that suffix (".tmp": any of the
// player's temporary files; ".sav.tmp", ".xml.tmp": the saved game's, the profile's).
bool Names(const std::string& name, const std::string& suffix)
{
    const std::string player = std::string(kPlayerName) + ".";
    if (name.compare(0, player.size(), player) != 0)
        return false;
    if (suffix == ".xml" || suffix == ".sav")
        return name == std::string(kPlayerName) + suffix;
    const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
    return temporary &&
           (suffix == ".tmp" || name.compare(0, player.size() + 4, player + suffix.substr(1, 4)) == 0);
}

// Waits at most timeoutMs for events of the watch; each is handed to the function, which returns true to
// stop. The events read together with the one that stopped are handed on too, since the read took them
// from the watch (a loaded machine reads a whole save's events at once). False when the time ran out.
bool Events(int fd, int timeoutMs, const std::function<bool(uint32_t, const std::string&)>& take)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    alignas(inotify_event) char buffer[16384];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, std::max<int>(0, static_cast<int>(left.count()))) <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        bool stop = false;
        for (ssize_t at = 0; at < n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len > 0 && take(event->mask, event->name))
                stop = true;
        }
        if (stop)
            return true;
    }
}

long MicrosecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// The names of the folder's files.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}
} // namespace

void ScriptedPlayer::SavingClick(int x, int y, const std::function<bool(const Report&)>& condition,
                                 int timeoutMs)
{
    if (mOptions.mKills == 0)
    {
        ClickAndWait(x, y, 1, condition, timeoutMs);
        return;
    }
    const std::string users = mSession.UserFolder() + "users/";
    // Temporary files of earlier runs of the game were cleared when the player was loaded at this start.
    const std::string running = "." + std::to_string(mSession.Process().Pid()) + ".";
    for (const std::string& name : FileNames(users))
        if (Names(name, ".tmp") && name.find(running) == std::string::npos)
            throw Failure("a temporary file of an earlier run was left: " + name);
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0 || inotify_add_watch(fd, users.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        throw Failure("cannot watch " + users);
    mProfileBefore = ReadWholeFile(users + kPlayerName + ".xml");
    mSaveBefore = ReadWholeFile(users + kPlayerName + ".sav");
    const long before = mSession.Poll().Update();
    mSession.Window().Click(x, y);
    const bool killed = mKillPending ? KillDuringSave(fd) : (MeasureSave(fd), false);
    close(fd);
    if (killed)
        return;
    try
    {
        WaitFor(
            "the effect of a click",
            [&](const Report& r) { return r.Update() > before + 10 && condition(r); }, timeoutMs);
    }
    catch (const Failure&)
    {
        // The click did not take (the screen was still arriving): the next step repeats it.
        mSession.CheckAlive();
    }
}

void ScriptedPlayer::MeasureSave(int fd)
{
    auto profileStart = std::chrono::steady_clock::now();
    auto saveStart = profileStart;
    Events(fd, 30000,
           [&](uint32_t mask, const std::string& name)
           {
               if ((mask & IN_CREATE) != 0 && Names(name, ".xml.tmp"))
                   profileStart = std::chrono::steady_clock::now();
               else if ((mask & IN_CREATE) != 0 && Names(name, ".sav.tmp"))
                   saveStart = std::chrono::steady_clock::now();
               else if ((mask & IN_MOVED_TO) != 0 && Names(name, ".xml"))
                   mProfileWriteUs = std::max(mProfileWriteUs, MicrosecondsSince(profileStart));
               else if ((mask & IN_MOVED_TO) != 0 && Names(name, ".sav"))
               {
                   mSaveWriteUs = std::max(mSaveWriteUs, MicrosecondsSince(saveStart));
                   mLastSaved = mSaving;
                   return true;
               }
               return false;
           });
}

bool ScriptedPlayer::KillDuringSave(int fd)
{
    const KillMoment& moment = kKillMoments[mKillsDone % 4];
    bool savedNow = false;
    const bool came = Events(fd, 10000,
                             [&](uint32_t mask, const std::string& name)
                             {
                                 savedNow = savedNow || ((mask & IN_MOVED_TO) != 0 && Names(name, ".sav"));
                                 return (mask & moment.mEvent) != 0 && Names(name, moment.mSuffix);
                             });
    if (!came)
    {
        mSession.CheckAlive();
        mSession.Note("no save followed the action: the kill waits for the next one");
        return false;
    }
    const long lengthUs = moment.mInside == Write::PROFILE      ? mProfileWriteUs
                          : moment.mInside == Write::SAVED_GAME ? mSaveWriteUs
                                                                : 0;
    long delayUs = 0;
    if (moment.mInside != Write::NONE)
        delayUs = std::uniform_int_distribution<long>(0, lengthUs > 0 ? lengthUs : kUnmeasuredUs)(mRandom);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    mSession.Kill();
    ++mKillsDone;
    mKillPending = false;
    // What happened up to the kill: did the save under way complete?
    Events(fd, 0,
           [&](uint32_t mask, const std::string& name)
           {
               savedNow = savedNow || ((mask & IN_MOVED_TO) != 0 && Names(name, ".sav"));
               return false;
           });
    mSession.Note("SIGKILL " + std::to_string(mKillsDone) + " of " + std::to_string(mOptions.mKills) + " " +
                  moment.mWhat +
                  (moment.mInside != Write::NONE ? " (" + std::to_string(delayUs) + " us after it)" : ""));
    if (savedNow)
        mLastSaved = mSaving;
    CheckSavedFiles(savedNow);
    DamageSavedGame();
    mSession.Start();
    return true;
}

void ScriptedPlayer::CheckSavedFiles(bool savedNow)
{
    const std::string users = mSession.UserFolder() + "users/";
    // Only the saved games the play damaged itself are kept aside.
    int damaged = 0;
    for (const std::string& name : FileNames(users))
        if (name.find(".damaged") != std::string::npos && ++damaged > mDamages)
            throw Failure("the game kept a damaged saved game aside: " + name);

    // The profile: whole, the player's, and never behind the one before the save.
    const std::string profileText = ReadWholeFile(users + kPlayerName + ".xml");
    SavedProfile profile, before;
    std::string why;
    if (!profile.Read(profileText, &why))
        throw Failure("the profile does not read whole after SIGKILL: " + why);
    if (profile.mName != kPlayerName)
        throw Failure("the profile after SIGKILL names " + profile.mName);
    if (before.Read(mProfileBefore, nullptr) && profile.mLevel < before.mLevel)
        throw Failure("the profile lost its level in the kill");

    // The saved game: the one before the save when the save did not complete, else the new one; whole in
    // either case, and holding the progress of the last save that completed.
    const std::string bytes = ReadWholeFile(users + kPlayerName + ".sav");
    if (!savedNow && bytes != mSaveBefore)
        throw Failure("the saved game changed although no save completed before SIGKILL");
    if (bytes.empty())
    {
        if (mLastSaved.mKnown)
            throw Failure("the saved game is gone after SIGKILL");
        mSession.Note("no save has completed yet, and there is no saved game");
        return;
    }
    SavedGame saved;
    if (!saved.Read(bytes, &why))
        throw Failure("the saved game does not read whole after SIGKILL: " + why);
    if (mLastSaved.mKnown)
        CheckProgress(saved, mLastSaved);
    mSession.Note(std::string(savedNow ? "the save completed" : "the save did not complete") +
                  ": the saved game is whole and holds the last completed save's progress (" +
                  std::to_string(saved.mItemsLeft) + " items left)");
}

void ScriptedPlayer::CheckProgress(const SavedGame& saved, const Progress& expected)
{
    if (expected.mItemsLeft >= 0 && saved.mItemsLeft != expected.mItemsLeft)
        throw Failure("the saved game holds " + std::to_string(saved.mItemsLeft) +
                      " items left, the game had " + std::to_string(expected.mItemsLeft));
    if (expected.mRoom.empty())
        return;
    const SavedRoom* room = saved.Room(expected.mRoom);
    if (room == nullptr)
        throw Failure("the saved game lacks the room " + expected.mRoom);
    std::vector<std::string> toFind;
    for (int index : room->mToFind)
        toFind.push_back(room->mItemNames[static_cast<size_t>(index)]);
    std::vector<std::string> wanted = expected.mToFind;
    std::sort(toFind.begin(), toFind.end());
    std::sort(wanted.begin(), wanted.end());
    if (toFind != wanted)
        throw Failure("the saved game's room " + expected.mRoom + " has " + std::to_string(toFind.size()) +
                      " items to find, the game had " + std::to_string(wanted.size()));
}

// ---- The saved game damaged between two starts ----

void ScriptedPlayer::DamageSavedGame()
{
    if (mDamages >= 2)
        return;
    const std::string save = mSession.UserFolder() + "users/" + kPlayerName + ".sav";
    std::string bytes;
    if (mDamages == 0)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 700; ++i)
            bytes.push_back(static_cast<char>(byte(mRandom)));
    }
    else
    {
        const std::string plain = Scrambled(ReadWholeFile(save));
        const size_t end = plain.find('\n');
        bytes =
            Scrambled("Level99999999999999999999" + (end == std::string::npos ? "\n" : plain.substr(end)));
    }
    std::ofstream file(save, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    if (!file)
        throw Failure("cannot damage " + save);
    ++mDamages;
    mDamageCheckDue = true;
    mToldKept = false;
    mDamagedBytes = bytes;
    mKeptLinesBefore = Count(ReadWholeFile(mSession.Options().mRunFolder + "/game.log"), kKeptLine);
    // The damaged file holds no save of the play: the next start begins the level anew.
    mLastSaved = Progress();
    mSession.Note(mDamages == 1
                      ? "the saved game replaced by random bytes before the restart"
                      : "the saved game's level renamed to one that names no level before the restart");
}

void ScriptedPlayer::CheckDamagedStart(const Report& report)
{
    mDamageCheckDue = false;
    const std::string users = mSession.UserFolder() + "users/";
    const std::string kept = users + kPlayerName + ".sav.damaged" + (mDamages == 1 ? "" : ".1");
    if (ReadWholeFile(kept) != mDamagedBytes)
        throw Failure("the damaged saved game was not kept aside whole as " + kept);
    struct stat info;
    if (stat((users + kPlayerName + ".sav").c_str(), &info) == 0)
        throw Failure("the damaged saved game is still in the saved game's place");
    const size_t told =
        Count(ReadWholeFile(mSession.Options().mRunFolder + "/game.log"), kKeptLine) - mKeptLinesBefore;
    if (told != 1 || !mToldKept)
        throw Failure("the player was told of the damaged saved game " + std::to_string(told) +
                      " times, in a message " + (mToldKept ? "" : "never"));
    const std::vector<std::string> game = report.Line("game");
    const std::string level = "Level" + std::to_string(mLevel);
    if (game.empty() || game[0] != level)
        throw Failure("after the damaged saved game the game plays " + (game.empty() ? "-" : game[0]) +
                      ", not the profile's " + level);
    mSession.Note("the damaged saved game was kept as " + kept.substr(users.size()) +
                  ", the player told once, and the start plays " + level + " anew");
}

} // namespace e2e
