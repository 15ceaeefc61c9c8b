// The scripted player's mini-games: each is played the way a person plays it, from what the screen shows
// (the state report's lines about the game: positions, the show's lit button, the plaques' letters) and at
// a person's pace: the fly game and the fishing game aim after a reaction time with a person's aim, Simon
// says repeats the show it watched, the ropes are untangled peg by peg; the jigsaw and match-3 move by
// move. A lost game is replayed. What each game took is noted when it ends. On the screen tour each game
// that can be lost is lost once first, so that both end pages are seen, and the countdowns are kept too.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <sys/stat.h>

#include "e2e/Frame.h"
#include "e2e/ScriptedPlayer.h"

namespace e2e
{
namespace
{
// A person's reaction time before a click at what was seen, and the shortest time between two aimed
// clicks, in the game's time.
constexpr int kReactionMs = 250;
constexpr int kAimedClickMs = 700;
// The real time a click takes to reach the game once it is sent.
constexpr int kClickLatencyMs = 30;
// A person's aim: the click lands this far (standard deviation, pixels) from the point meant.
constexpr double kAimSpread = 10.0;
// Updates between the pointer put where a cast goes and the cast's click, for the hook to point there.
constexpr double kCastSettleUpdates = 3.0;
// The longest time between two looks at a fly, in updates, for telling its way by them.
constexpr double kFlyLookUpdates = 30.0;
// The time a person takes to find a move on a match-3 board once it has settled.
constexpr int kFindMoveMs = 1500;

// The games' names in the frames kept of them, by id.
const char* const kGameNames[6] = {"puzzle", "fly", "simon", "ropes", "match3", "fish"};

// The piece kinds of a match-3 board by [column][row]; -1 where a slot is empty or its tile is moving.
std::vector<std::vector<int>> Match3Kinds(const Report& report, int columns, int rows)
{
    std::vector<std::vector<int>> kinds(static_cast<size_t>(columns),
                                        std::vector<int>(static_cast<size_t>(rows), -1));
    for (const std::vector<std::string>& tile : report.Lines("tile"))
    {
        const int c = ToInt(tile[0]);
        const int r = ToInt(tile[1]);
        const int state = ToInt(tile[5]);
        if (c >= 0 && r >= 0 && c < columns && r < rows && (state == 0 || state == 1))
            kinds[static_cast<size_t>(c)][static_cast<size_t>(r)] = ToInt(tile[4]);
    }
    return kinds;
}

// Whether a line of three or more of one kind runs through (c, r).
bool LineThrough(const std::vector<std::vector<int>>& kinds, int c, int r)
{
    const int columns = static_cast<int>(kinds.size());
    const int rows = static_cast<int>(kinds[0].size());
    const int kind = kinds[static_cast<size_t>(c)][static_cast<size_t>(r)];
    if (kind < 0)
        return false;
    auto at = [&](int x, int y)
    {
        return x >= 0 && y >= 0 && x < columns && y < rows
                   ? kinds[static_cast<size_t>(x)][static_cast<size_t>(y)]
                   : -2;
    };
    int run = 1;
    for (int x = c - 1; at(x, r) == kind; --x)
        ++run;
    for (int x = c + 1; at(x, r) == kind; ++x)
        ++run;
    if (run >= 3)
        return true;
    run = 1;
    for (int y = r - 1; at(c, y) == kind; --y)
        ++run;
    for (int y = r + 1; at(c, y) == kind; ++y)
        ++run;
    return run >= 3;
}
} // namespace

// ---- Shared ----

void ScriptedPlayer::HandleMiniGame(const Report& report)
{
    const std::vector<std::string> game = report.Line("minigame");
    const int id = ToInt(game[0]);
    Reach("minigame");
    if (id != mMiniGame.mId)
    {
        mMiniGame = MiniGamePlay();
        mMiniGame.mId = id;
        mMiniGame.mStart = std::chrono::steady_clock::now();
        mMiniGame.mStartUpdate = report.Update();
    }
    switch (id)
    {
    case 0:
        PlayPuzzle(report);
        break;
    case 1:
        PlayFly(report);
        break;
    case 2:
        PlaySimon(report);
        break;
    case 3:
        PlayRopes(report);
        break;
    case 4:
        PlayMatch3(report);
        break;
    default:
        PlayFish(report);
        break;
    }
}

void ScriptedPlayer::NoteMiniGame(const Report& report, const std::string& what)
{
    const double updates = static_cast<double>(report.Update() - mMiniGame.mStartUpdate);
    mSession.Note("mini-game " + std::to_string(mMiniGame.mId) + " " + what + " after " +
                  std::to_string(static_cast<int>(updates / 100.0 + 0.5)) + " s of game time");
}

bool ScriptedPlayer::LoseNow() const
{
    const std::string page = std::string("minigame-") + kGameNames[mMiniGame.mId];
    if (!mOptions.mTour || mCaptured.count(page + "-lost") != 0)
        return false;
    return mMiniGame.mId != 4 || mCaptured.count(page + "-won") != 0;
}

void ScriptedPlayer::SkipMiniGame(const Report& report)
{
    const ReportWidget* exit = report.Find("Vexa::HyperlinkWidget", 0);
    if (exit == nullptr)
        return;
    Act("leaving mini-game " + std::to_string(mMiniGame.mId) + " by its exit link");
    Click(*exit);
    WaitFor("the mini-game to end", [](const Report& r) { return r.Line("minigame").empty(); });
}

void ScriptedPlayer::FinishWonGame(const Report& report, const std::string& what)
{
    // The screen tour keeps the won page first; a capture spoilt by the page's own movement is tried again
    // a few times.
    const std::string page = std::string("minigame-") + kGameNames[mMiniGame.mId] + "-won";
    if (mOptions.mTour)
    {
        CaptureOnce(page);
        if (mCaptured.count(page) == 0 && ++mMiniGame.mCaptureTries < 4)
            return;
    }
    if (!mMiniGame.mNoted)
    {
        NoteMiniGame(report, "won: " + what);
        mMiniGame.mNoted = true;
    }
    Act("the winning click of mini-game " + std::to_string(mMiniGame.mId), true);
    SavingClick(
        400, 300, [](const Report& r) { return r.Line("minigame").empty(); }, 3000);
}

bool ScriptedPlayer::ReplayLostGame(const Report& report, const std::string& what)
{
    const ReportWidget* replay = report.Find("Vexa::HyperlinkWidget", 1);
    if (replay == nullptr)
        return false;
    const std::string page = std::string("minigame-") + kGameNames[mMiniGame.mId];
    if (mOptions.mTour)
    {
        CaptureOnce(page + "-lost");
        if (mCaptured.count(page + "-won") != 0)
        {
            NoteMiniGame(report, "lost on purpose: " + what);
            SkipMiniGame(report);
            return true;
        }
    }
    NoteMiniGame(report, "lost: " + what + "; replay");
    ++mMiniGame.mReplays;
    Act("replay of mini-game " + std::to_string(mMiniGame.mId));
    Click(*replay);
    const int id = mMiniGame.mId;
    WaitFor("the replay", [](const Report& r) { return r.Find("Vexa::HyperlinkWidget", 1) == nullptr; });
    mMiniGame = MiniGamePlay();
    mMiniGame.mId = id;
    mMiniGame.mStart = std::chrono::steady_clock::now();
    mMiniGame.mStartUpdate = mSession.Poll().Update();
    return true;
}

bool ScriptedPlayer::EndPageSettled()
{
    // The fishing game's "You Win!" and "Time is up!" fade in a step a frame after the word has burst:
    // some three seconds at a full frame rate, longer on a slow display path. The tour keeps the page once
    // they have.
    if (!mOptions.mTour || mMiniGame.mEndSettled)
        return true;
    mSession.Pause(12000);
    mMiniGame.mEndSettled = true;
    return false;
}

double ScriptedPlayer::Pace(const Report& report) const
{
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mMiniGame.mStart)
            .count();
    return ms > 500.0 ? static_cast<double>(report.Update() - mMiniGame.mStartUpdate) / ms
                      : 0.1 * mSession.Options().mClockFactor;
}

// A point aimed at, as a person's hand puts it: off by a small random amount.
std::pair<int, int> ScriptedPlayer::Aim(double x, double y)
{
    std::normal_distribution<double> spread(0.0, kAimSpread);
    return {static_cast<int>(std::lround(x + spread(mRandom))),
            static_cast<int>(std::lround(y + spread(mRandom)))};
}

// ---- Fly swatting ----

// Watches the flies over two looks to see where each is going, picks the slowest one that will still be
// well on the screen, and swats where it will be once a person's reaction and hand have got there.
void ScriptedPlayer::PlayFly(const Report& report)
{
    const std::vector<std::string> fly = report.Line("fly");
    if (fly.size() < 7)
        return;
    const int state = ToInt(fly[0]);
    const std::string tally = fly[3] + " flies of " + std::to_string(ToInt(fly[2]) + 1) + " needed, " +
                              fly[4] + " hits and " + fly[5] + " misses";
    if (state == 5)
    {
        // The statistics appear line by line; a click shows them all, and the result line follows.
        const int endPhase = ToInt(fly[6]);
        if (endPhase == 1)
        {
            Act("showing the whole statistics page");
            ClickAndWait(
                400, 300, 1,
                [](const Report& r) { return r.Line("fly").size() < 7 || r.Line("fly")[6] != "1"; }, 3000);
        }
        else if (endPhase == 2 && report.Find("Vexa::HyperlinkWidget", 1) != nullptr)
            ReplayLostGame(report, tally);
        else if (endPhase == 2)
            FinishWonGame(report, tally);
        return;
    }
    if (state == 1 && mOptions.mTour)
        CaptureOnce("minigame-fly-ready");
    if (state != 4)
        return;
    CaptureOnce("minigame-fly");
    // A swat counted since the last look landed between the two looks: the updates it took from being sent
    // are what the next swats lead the flies by (the click's way to the game depends on the machine's load,
    // and at a fast clock many updates pass meanwhile).
    const int swats = ToInt(fly[4]) + ToInt(fly[5]);
    if (swats > mMiniGame.mSwats && mMiniGame.mSwatSent >= 0.0 && mMiniGame.mLastLook >= 0)
    {
        const double landed = 0.5 * static_cast<double>(mMiniGame.mLastLook + report.Update());
        const double lag = std::max(0.0, landed - mMiniGame.mSwatSent);
        mSwatLag = mSwatLag < 0.0 ? lag : 0.5 * (mSwatLag + lag);
        mMiniGame.mSwatSent = -1.0;
    }
    mMiniGame.mSwats = swats;
    mMiniGame.mLastLook = report.Update();
    if (LoseNow())
        return; // the time runs out with too few flies
    const double pace = Pace(report);
    struct Seen
    {
        int index;
        double x, y, vx, vy;
    };
    std::vector<Seen> moving;
    std::map<int, std::vector<double>> seen;
    for (const std::vector<std::string>& item : report.Lines("flyitem"))
    {
        const int index = ToInt(item[0]);
        const double x = ToInt(item[1]), y = ToInt(item[2]);
        seen[index] = {static_cast<double>(report.Update()), x, y};
        const auto last = mMiniGame.mFlies.find(index);
        if (last == mMiniGame.mFlies.end() || last->second[0] >= static_cast<double>(report.Update()))
            continue;
        const double dt = static_cast<double>(report.Update()) - last->second[0];
        const double vx = (x - last->second[1]) / dt, vy = (y - last->second[2]) / dt;
        // A fly that jumped (swatted, or off on a new flight) has no way to go by yet; nor has one last seen
        // so long ago that it may have jumped and flown on since.
        if (dt <= kFlyLookUpdates && std::hypot(vx, vy) < 15.0)
            moving.push_back({index, x, y, vx, vy});
    }
    mMiniGame.mFlies = seen;
    if (moving.empty() || report.Update() - mMiniGame.mLastActionUpdate < kAimedClickMs / 10)
        return;
    // Updates until the swat lands: a person's reaction, then the swat's way to the game.
    const double ahead = kReactionMs / 10.0 + SwatLag(pace);
    const Seen* target = nullptr;
    double best = 0.0;
    for (const Seen& candidate : moving)
    {
        const double x = candidate.x + candidate.vx * ahead, y = candidate.y + candidate.vy * ahead;
        if (x < 60.0 || x > 740.0 || y < 60.0 || y > 520.0)
            continue;
        const double speed = std::hypot(candidate.vx, candidate.vy);
        if (target == nullptr || speed < best)
        {
            target = &candidate;
            best = speed;
        }
    }
    if (target == nullptr)
        return;
    const Seen aimed = *target;
    const long seenAt = report.Update();
    mSession.PauseGame(kReactionMs);
    // The hand has followed the fly meanwhile: the swat goes where the fly now seen will be when the click
    // lands, the report's age and the swat's way later, unless it was swatted or took a new flight.
    const Report& now = mSession.Poll();
    const double sentAt = static_cast<double>(now.Update()) + mSession.ReportAgeMs() * pace;
    for (const std::vector<std::string>& item : now.Lines("flyitem"))
    {
        if (ToInt(item[0]) != aimed.index)
            continue;
        const double x = ToInt(item[1]), y = ToInt(item[2]);
        const double since = static_cast<double>(now.Update() - seenAt);
        if (std::hypot(x - (aimed.x + aimed.vx * since), y - (aimed.y + aimed.vy * since)) > 30.0)
            return;
        const double lead = sentAt - static_cast<double>(now.Update()) + SwatLag(pace);
        const std::pair<int, int> point = Aim(x + aimed.vx * lead, y + aimed.vy * lead);
        mMiniGame.mLastActionUpdate = now.Update();
        mMiniGame.mSwatSent = sentAt;
        ++mMiniGame.mActions;
        mSession.Window().Click(point.first, point.second);
        return;
    }
}

double ScriptedPlayer::SwatLag(double pace) const
{
    return mSwatLag >= 0.0 ? mSwatLag : pace * kClickLatencyMs;
}

// ---- Fishing ----

// Points at where the head of a fish that carries a letter still needed will be when the hook gets there,
// waits for the hook to swing round, and casts; then waits for the hook to come back.
void ScriptedPlayer::PlayFish(const Report& report)
{
    const std::vector<std::string> fish = report.Line("fish");
    if (fish.size() < 7)
        return;
    const int state = ToInt(fish[0]);
    const std::string needed = Unescape(fish[3]);
    const std::string tally = std::to_string(mMiniGame.mActions) + " casts";
    if (state == 5)
    {
        // The click ends the game once the winning word has burst and "You Win!" shows.
        if (ToInt(fish[6]) == 0 && EndPageSettled())
            FinishWonGame(report, tally);
        return;
    }
    if (state == 6)
    {
        // The lost page once the word has burst too.
        if (ToInt(fish[6]) == 0 && EndPageSettled())
            ReplayLostGame(report, tally + ", letters still needed: " + needed);
        return;
    }
    if (state == 1 && mOptions.mTour)
        CaptureOnce("minigame-fish-ready");
    if (state != 4)
        return;
    CaptureOnce("minigame-fish");
    if (ToInt(fish[1]) != 0 || LoseNow())
        return; // the hook is out, or the clock is to run out
    // Each fish swims along its lane at its own pace: its speed from two looks (a fish that went back to
    // the right edge starts again).
    const std::vector<std::vector<std::string>> items = report.Lines("fishitem");
    std::map<int, std::vector<double>> seen;
    std::map<int, double> speeds;
    for (const std::vector<std::string>& item : items)
    {
        const int index = ToInt(item[0]);
        const double x = ToInt(item[1]);
        seen[index] = {static_cast<double>(report.Update()), x};
        const auto last = mMiniGame.mFishSeen.find(index);
        if (last == mMiniGame.mFishSeen.end() || last->second[0] >= static_cast<double>(report.Update()))
            continue;
        const double vx = (x - last->second[1]) / (static_cast<double>(report.Update()) - last->second[0]);
        if (vx <= 0.0 && vx > -15.0)
            speeds[index] = vx;
    }
    mMiniGame.mFishSeen = seen;
    // The cast's point for a fish seen at head x and y, moving speed pixels an update, when the cast is
    // due that many updates after the look: the hook runs 5 pixels an update from where its tip rests.
    const double tipX = ToInt(fish[4]), tipY = ToInt(fish[5]);
    auto castAt = [&](double head, double y, double speed, double due, double* way)
    {
        *way = std::hypot(head + speed * due - tipX, y - tipY) / 5.0;
        return head + speed * (due + *way);
    };
    const std::vector<std::string>* target = nullptr;
    double aimX = 0.0, shortest = 0.0;
    for (const std::vector<std::string>& item : items)
    {
        const std::string letter = Unescape(item[6]);
        const auto speed = speeds.find(ToInt(item[0]));
        if (ToInt(item[5]) != 2 || letter.empty() || needed.find(letter) == std::string::npos ||
            speed == speeds.end())
            continue;
        // The head of the fish (swimming to the left) where the hook reaches it, cast after the reaction.
        double way = 0.0;
        const double x = castAt(ToInt(item[1]) - ToInt(item[3]) / 4.0, ToInt(item[2]), speed->second,
                                kReactionMs / 10.0, &way);
        if (x < 160.0 || x > 700.0)
            continue;
        // The shortest cast.
        if (target == nullptr || way < shortest)
        {
            target = &item;
            aimX = x;
            shortest = way;
        }
    }
    if (target == nullptr)
        return;
    const int index = ToInt((*target)[0]);
    const double speed = speeds[index];
    const int y = ToInt((*target)[2]);
    Act("cast at the fish with " + Unescape((*target)[6]) + " (needed: " + needed + ")");
    // The pointer goes where the fish will be; the hook swings round to it during the reaction. Then the
    // aim follows the fish as it is seen now, the pointer is put there a few updates before the click so
    // that the hook points at it, and the cast goes.
    mSession.Window().Move(static_cast<int>(aimX), y);
    mSession.PauseGame(kReactionMs);
    const Report& now = mSession.Poll();
    const double pace = Pace(now);
    const std::vector<std::vector<std::string>> fishes = now.Lines("fishitem");
    const auto fishNow =
        std::find_if(fishes.begin(), fishes.end(),
                     [index](const std::vector<std::string>& item) { return ToInt(item[0]) == index; });
    if (fishNow == fishes.end())
        return;
    double way = 0.0;
    const double due = mSession.ReportAgeMs() * pace + kCastSettleUpdates;
    const std::pair<int, int> point =
        Aim(castAt(ToInt((*fishNow)[1]) - ToInt((*fishNow)[3]) / 4.0, y, speed, due, &way), y);
    mSession.Window().Move(point.first, point.second);
    mSession.PauseGame(kCastSettleUpdates * 10);
    ++mMiniGame.mActions;
    // The cast took when the hook is out, or has been out already: a letter was caught meanwhile. A click
    // that did not take is tried again at the next look.
    const long before = mSession.Poll().Update();
    mSession.Window().Click(point.first, point.second);
    try
    {
        WaitFor(
            "the cast",
            [needed, before](const Report& r)
            {
                const std::vector<std::string> f = r.Line("fish");
                return r.Update() > before + 10 &&
                       (f.size() < 6 || f[1] != "0" || f[0] != "4" || Unescape(f[3]) != needed);
            },
            3000);
    }
    catch (const Failure&)
    {
        mSession.CheckAlive();
    }
}

// ---- Simon says ----

// Notes each button the show lights, then clicks them back in that order at a person's pace. A click took
// when the input ends or the steps still to click grow fewer (the button's flash may come and go between
// two looks).
void ScriptedPlayer::PlaySimon(const Report& report)
{
    const std::vector<std::string> simon = report.Line("simon");
    if (simon.size() < 6)
        return;
    const int state = ToInt(simon[0]);
    const int phase = ToInt(simon[1]);
    const std::string tally = std::to_string(mMiniGame.mSequence.size()) + " steps, " +
                              std::to_string(3 - ToInt(simon[2])) + " wrong clicks";
    if (state == 7)
    {
        FinishWonGame(report, tally);
        return;
    }
    if (state == 6)
    {
        ReplayLostGame(report, tally);
        return;
    }
    if (state != 4)
    {
        // The tour keeps the countdown's frame (the buttons waiting for input follow), and the notice of a
        // wrong click while tries are left, which the show follows two seconds later: while more than one
        // is left, and the last.
        if (mOptions.mTour && state >= 1 && state <= 3)
            CaptureOnce("minigame-simon");
        if (mOptions.mTour && state == 5)
            CaptureOnce(ToInt(simon[2]) >= 2 ? "minigame-simon-try-again" : "minigame-simon-last-try");
        mMiniGame.mSequence.clear();
        mMiniGame.mShown = -1;
        mMiniGame.mClicked = 0;
        return;
    }
    if (phase == 0)
    {
        // The show: every report is looked at until it ends, so that no lit button goes by unseen.
        const auto watch = [this](const Report& r)
        {
            const std::vector<std::string> now = r.Line("simon");
            if (now.size() < 6 || now[0] != "4" || now[1] != "0")
                return true;
            const int index = ToInt(now[3]);
            const int lit = ToInt(now[4]);
            if (lit >= 0 && index != mMiniGame.mShown)
            {
                if (index == 0)
                    mMiniGame.mSequence.clear();
                mMiniGame.mSequence.push_back(lit);
                mMiniGame.mShown = index;
                mMiniGame.mClicked = 0;
            }
            return false;
        };
        watch(report);
        WaitFor("the end of the show", watch);
        return;
    }
    if (phase != 1)
        return;
    // The buttons waiting for input: the game waits as long as the player takes.
    CaptureOnce(mOptions.mTour ? "minigame-simon-input" : "minigame-simon");
    const std::vector<std::vector<std::string>> buttons = report.Lines("simonbutton");
    if (mMiniGame.mClicked == 0 && mMiniGame.mSequence.size() < static_cast<size_t>(ToInt(simon[5])) &&
        !buttons.empty())
    {
        // Part of the show went by unseen (a frame was being kept meanwhile): a click on a button, most
        // likely a wrong one, brings the show again.
        const std::vector<std::string>& rect = buttons[0];
        Act("Simon: " + std::to_string(mMiniGame.mSequence.size()) + " of " + simon[5] +
            " steps of the show seen; a click to see it again");
        mMiniGame.mSequence.clear();
        mMiniGame.mShown = -1;
        ClickAndWait(
            ToInt(rect[1]) + ToInt(rect[3]) / 2, ToInt(rect[2]) + ToInt(rect[4]) / 2, 1,
            [&simon](const Report& r)
            {
                const std::vector<std::string> now = r.Line("simon");
                return now.size() < 6 || now[1] != "1" || now[0] != "4" || now[5] != simon[5];
            },
            3000);
        return;
    }
    if (mMiniGame.mClicked >= static_cast<int>(mMiniGame.mSequence.size()))
        return;
    int button = mMiniGame.mSequence[static_cast<size_t>(mMiniGame.mClicked)];
    const bool wrong = LoseNow() && !buttons.empty();
    if (wrong)
        button = (button + 1) % static_cast<int>(buttons.size());
    for (const std::vector<std::string>& rect : buttons)
    {
        if (ToInt(rect[0]) != button)
            continue;
        mSession.PauseGame(kReactionMs);
        Act("Simon: step " + std::to_string(mMiniGame.mClicked + 1) + " of " +
            std::to_string(mMiniGame.mSequence.size()) + ", button " + std::to_string(button) +
            (wrong ? " (a wrong one, to lose)" : ""));
        const std::pair<int, int> point =
            Aim(ToInt(rect[1]) + ToInt(rect[3]) / 2.0, ToInt(rect[2]) + ToInt(rect[4]) / 2.0);
        ++mMiniGame.mClicked;
        ClickAndWait(
            point.first, point.second, 1,
            [&simon](const Report& r)
            {
                const std::vector<std::string> now = r.Line("simon");
                return now.size() < 6 || now[1] != "1" || now[0] != "4" || now[5] != simon[5];
            },
            3000);
        return;
    }
}

// ---- Ropes ----

// Lays the pegs out in the order the ropes join them, round a circle: the ring of ropes then runs round
// it and the ropes across it all start at one peg, so none crosses another. One peg is dragged at a time.
void ScriptedPlayer::PlayRopes(const Report& report)
{
    const std::vector<std::string> ropes = report.Line("ropes");
    if (ropes.size() < 3)
        return;
    const int state = ToInt(ropes[0]);
    if (state == 2)
    {
        FinishWonGame(report, std::to_string(mMiniGame.mActions) + " pegs moved");
        return;
    }
    if (state == 0 && mOptions.mTour)
        CaptureOnce("minigame-ropes-ready");
    if (state != 1)
        return;
    CaptureOnce("minigame-ropes");
    const std::vector<std::vector<std::string>> pegs = report.Lines("peg");
    const int count = static_cast<int>(pegs.size());
    if (count == 0)
        return;
    // The circle's places, turned until none lies on a peg that is still to be moved.
    constexpr double kCentreX = 332.0, kCentreY = 294.0, kRadius = 190.0;
    auto place = [&](int index, double turn)
    {
        const double a = 6.283185307179586 * index / count + turn;
        return std::pair<int, int>(static_cast<int>(std::lround(kCentreX + kRadius * std::cos(a))),
                                   static_cast<int>(std::lround(kCentreY + kRadius * std::sin(a))));
    };
    double turn = mMiniGame.mTurn;
    if (!mMiniGame.mTurnChosen)
    {
        for (int attempt = 0; attempt < 36; ++attempt, turn += 0.0872665)
        {
            bool clear = true;
            for (int i = 0; i < count && clear; ++i)
                for (const std::vector<std::string>& peg : pegs)
                    clear = clear && std::hypot(place(i, turn).first - ToInt(peg[1]),
                                                place(i, turn).second - ToInt(peg[2])) > 40.0;
            if (clear)
                break;
        }
        mMiniGame.mTurn = turn;
        mMiniGame.mTurnChosen = true;
    }
    for (int i = 0; i < count; ++i)
    {
        const std::vector<std::string>& peg = pegs[static_cast<size_t>(i)];
        const std::pair<int, int> target = place(ToInt(peg[0]), turn);
        const int x = ToInt(peg[1]), y = ToInt(peg[2]);
        if (std::hypot(target.first - x, target.second - y) <= 4.0)
            continue;
        Act("ropes: peg " + peg[0] + " from " + std::to_string(x) + "," + std::to_string(y) + " to " +
            std::to_string(target.first) + "," + std::to_string(target.second));
        ++mMiniGame.mActions;
        mSession.Window().Drag(x, y, target.first, target.second, 12, mSession.RealMs(25));
        mSession.PauseGame(kReactionMs);
        return;
    }
    // Every peg in its place and the game not won: a release runs the game's crossing test again.
    Act("ropes: every peg placed, a click to test");
    mSession.Window().Click(700, 80);
    mSession.PauseGame(kAimedClickMs);
}

// ---- Jigsaw puzzle ----

void ScriptedPlayer::PlayPuzzle(const Report& report)
{
    const std::vector<std::string> puzzle = report.Line("puzzle");
    const std::vector<std::vector<std::string>> pieces = report.Lines("piece");
    if (puzzle.size() < 4)
        return;
    CaptureOnce("minigame-puzzle");
    if (pieces.empty())
    {
        FinishWonGame(report, std::to_string(mMiniGame.mActions) + " pieces placed");
        return;
    }
    const int carried = ToInt(puzzle[2]);
    if (carried != 0)
    {
        Act("picking the first piece of the bar");
        ClickAndWait(ToInt(pieces[0][3]), ToInt(pieces[0][4]), 1,
                     [](const Report& r)
                     {
                         const std::vector<std::string> p = r.Line("puzzle");
                         return p.size() >= 4 && p[2] == "0";
                     });
        return;
    }
    const int rotation = ToInt(pieces[0][0]);
    const int homeX = ToInt(pieces[0][1]);
    const int homeY = ToInt(pieces[0][2]);
    if (rotation != 0)
    {
        Act("turning the piece (rotation " + std::to_string(rotation) + ")");
        ClickAndWait(homeX, homeY, 3,
                     [&](const Report& r)
                     {
                         const std::vector<std::vector<std::string>> p = r.Lines("piece");
                         return !p.empty() && ToInt(p[0][0]) == rotation - 1;
                     });
        return;
    }
    Act("dropping the piece on its place");
    ++mMiniGame.mActions;
    const size_t before = pieces.size();
    if (!ClickAndWait(homeX, homeY, 1, [&](const Report& r) { return r.Lines("piece").size() < before; }))
        throw Failure("a piece dropped on its place was not placed");
}

// ---- Match-3 ----

void ScriptedPlayer::AwayFromMatch3(const Report& report, int sink)
{
    mWasAway = true;
    auto focused = [](const Report& r) { return r.Line("focus") == std::vector<std::string>{"1"}; };
    auto inPlay = [](const std::vector<std::string>& match3)
    { return match3.size() >= 3 && match3[0] == "1"; };
    Act("the window's focus taken away in match-3 in play, meter " + report.Line("match3")[2]);
    mSession.Window().Unfocus();
    const std::vector<std::string> before =
        WaitFor("the game to notice the focus gone", [&](const Report& r) { return !focused(r); })
            .Line("match3");
    if (!inPlay(before))
        throw Failure("match-3 was no longer in play when the focus went");
    // Away for five seconds longer than the meter lasts at the rate it sinks.
    const int awayMs = (ToInt(before[2]) / std::max(1, sink) + 5) * 1000;
    mSession.PauseGame(awayMs);
    const std::vector<std::string> away = mSession.Poll().Line("match3");
    const Frame paused = mSession.Capture();
    mSession.Window().Focus();
    const std::vector<std::string> back =
        WaitFor("the game to notice the focus back", focused).Line("match3");
    const std::string seconds = std::to_string(awayMs / 1000);
    if (!inPlay(away) || away[2] != before[2])
        throw Failure("match-3 went on while the window had no focus: meter " + before[2] + " then " +
                      (away.size() >= 3 ? away[2] + " in state " + away[0] : "no game") + " after " +
                      seconds + " s of game time");
    if (!inPlay(back))
        throw Failure("match-3 was no longer in play when the focus came back");
    // The board's pause screen covered the game meanwhile: black but for the paused text.
    const long dark = std::count_if(paused.mPixels.begin(), paused.mPixels.end(),
                                    [](uint32_t pixel) { return (pixel & 0x00F0F0F0u) == 0; });
    if (paused.Empty() || dark < static_cast<long>(paused.mPixels.size()) * 9 / 10)
        throw Failure("the pause screen did not cover match-3 while the window had no focus");
    if (!mOptions.mFramesFolder.empty())
    {
        mkdir(mOptions.mFramesFolder.c_str(), 0755);
        const std::string path = mOptions.mFramesFolder + "/minigame-match3-away.png";
        if (!WriteFramePng(path, paused))
            throw Failure("cannot write " + path);
    }
    mSession.Note("match-3 stood still under the pause screen for " + seconds +
                  " s of game time without the focus, meter " + before[2] + ", and went on in play");
}

void ScriptedPlayer::PlayMatch3(const Report& report)
{
    const std::vector<std::string> match3 = report.Line("match3");
    if (match3.size() < 6)
        return;
    const int state = ToInt(match3[0]);
    if (state == 0)
    {
        if (mOptions.mTour)
            CaptureOnce("minigame-match3-ready");
        return; // get ready: the tiles fall in
    }
    if (state == 2)
    {
        const std::string tally = std::to_string(mMiniGame.mActions) + " moves, meter " + match3[2];
        if (match3[1] == "0")
        {
            FinishWonGame(report, tally);
        }
        else
            ReplayLostGame(report, tally);
        return;
    }
    if (LoseNow())
        return; // the meter sinks while nothing is swapped
    if (match3[3] == "1")
        return; // tiles are moving
    if (mOptions.mAwayInMatch3 && !mWasAway)
    {
        // The player goes to another window once the meter is seen sinking: the board's first lines are
        // gone, and nothing raises it any more. Looks a tenth of a second apart see one step of its
        // sinking, which comes once a second.
        const int meter = ToInt(match3[2]);
        if (mMeterSeen >= 0 && meter < mMeterSeen)
            AwayFromMatch3(report, mMeterSeen - meter);
        mMeterSeen = meter;
        return;
    }
    const int columns = ToInt(match3[4]);
    const int rows = ToInt(match3[5]);
    if (columns < 1 || rows < 1)
        return;
    std::vector<std::vector<int>> kinds = Match3Kinds(report, columns, rows);
    // The frame is kept of the first board that is full and still, as a player first sees it.
    if (std::all_of(kinds.begin(), kinds.end(),
                    [](const std::vector<int>& column)
                    { return std::find(column.begin(), column.end(), -1) == column.end(); }))
        CaptureOnce("minigame-match3");
    std::map<std::pair<int, int>, std::pair<int, int>> centres;
    for (const std::vector<std::string>& tile : report.Lines("tile"))
        centres[{ToInt(tile[0]), ToInt(tile[1])}] = {ToInt(tile[2]), ToInt(tile[3])};
    // The first swap of neighbours (right or down) that makes a line; the lowest rows first, so that
    // the falling pieces have the best chance of lining up on their own.
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < columns; ++c)
        {
            const int moves[2][2] = {{c + 1, r}, {c, r + 1}};
            for (const auto& m : moves)
            {
                if (m[0] >= columns || m[1] >= rows)
                    continue;
                int& a = kinds[static_cast<size_t>(c)][static_cast<size_t>(r)];
                int& b = kinds[static_cast<size_t>(m[0])][static_cast<size_t>(m[1])];
                if (a < 0 || b < 0 || a == b)
                    continue;
                std::swap(a, b);
                const bool line = LineThrough(kinds, c, r) || LineThrough(kinds, m[0], m[1]);
                std::swap(a, b);
                if (!line)
                    continue;
                mSession.PauseGame(kFindMoveMs);
                // The last move's falling pieces may have filled the meter meanwhile: a click on the won
                // page would end the game before it is seen.
                const std::vector<std::string> now = mSession.Poll().Line("match3");
                if (now.size() < 6 || now[0] != "1" || now[3] == "1")
                    return;
                Act("match-3 swap (" + std::to_string(c) + "," + std::to_string(r) + ") with (" +
                    std::to_string(m[0]) + "," + std::to_string(m[1]) + "), meter " + now[2]);
                ++mMiniGame.mActions;
                const auto first = centres[{c, r}];
                const auto second = centres[{m[0], m[1]}];
                mSession.Window().Click(first.first, first.second);
                mSession.PauseGame(60);
                // The swap took when tiles move, or have moved already: the line it made changed the meter.
                ClickAndWait(
                    second.first, second.second, 1,
                    [meter = now[2]](const Report& r)
                    {
                        const std::vector<std::string> m3 = r.Line("match3");
                        return m3.size() >= 6 && (m3[3] == "1" || m3[0] == "2" || m3[2] != meter);
                    },
                    3000);
                return;
            }
        }
}

} // namespace e2e
