// The scripted player's mini-games: it plays each one as a person would, through real clicks and drags at
// the places the state report gives, and in the tour loses the games that can be lost once before winning
// them, so that both end pages are seen.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "e2e/ScriptedPlayer.h"

namespace e2e
{
namespace
{
// The tour's name of a mini-game's screens.
std::string GameScreen(int game)
{
    static const char* const kNames[6] = {"puzzle", "fly", "simon", "ropes", "match3", "fish"};
    return std::string("minigame-") + (game >= 0 && game < 6 ? kNames[game] : std::to_string(game).c_str());
}

// A moving sprite of the report (a flyer or a swimmer line from the given field on): where its centre is
// after some more ticks on its straight path, and whether it is still on it then.
struct Sprite
{
    double mX = 0, mY = 0; // centre now
    int mWidth = 0, mHeight = 0;
    int mPhase = 0, mTimer = 0, mPlay = 0;
    double mStartX = 0, mStartY = 0, mEndX = 0, mEndY = 0;

    static Sprite From(const std::vector<std::string>& line, size_t first)
    {
        Sprite sprite;
        if (line.size() < first + 11)
            return sprite;
        auto at = [&](size_t i) { return ToInt(line[first + i]); };
        sprite.mX = at(0);
        sprite.mY = at(1);
        sprite.mWidth = at(2);
        sprite.mHeight = at(3);
        sprite.mPhase = at(4);
        sprite.mTimer = at(5);
        sprite.mPlay = at(6);
        sprite.mStartX = at(7);
        sprite.mStartY = at(8);
        sprite.mEndX = at(9);
        sprite.mEndY = at(10);
        return sprite;
    }
    // Moving along its path (the play phase) now and still after the ticks.
    bool MovingFor(double ticks) const { return mPhase == 2 && mPlay > 0 && mTimer + ticks < mPlay; }
    std::pair<double, double> After(double ticks) const
    {
        if (mPhase != 2 || mPlay <= 0)
            return {mX, mY};
        const double f = (mTimer + ticks) / mPlay;
        return {mStartX + (mEndX - mStartX) * f, mStartY + (mEndY - mStartY) * f};
    }
    double Speed() const { return mPlay > 0 ? std::hypot(mEndX - mStartX, mEndY - mStartY) / mPlay : 0; }
};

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

void ScriptedPlayer::HandleMiniGame(const Report& report)
{
    const std::vector<std::string> game = report.Line("minigame");
    const int id = ToInt(game[0]);
    const int state = game.size() >= 2 ? ToInt(game[1]) : 0;
    Reach("minigame");
    if (!mOptions.mTour && id != 0 && id != 4)
    {
        SkipMiniGame(report, id);
        return;
    }
    switch (id)
    {
    case 0:
        PlayPuzzle(report);
        break;
    case 1:
        PlayFly(report, state);
        break;
    case 2:
        PlaySimon(report, state);
        break;
    case 3:
        PlayRopes(report, state);
        break;
    case 4:
        PlayMatch3(report, state);
        break;
    case 5:
        PlayFish(report, state);
        break;
    default:
        SkipMiniGame(report, id);
        break;
    }
}

void ScriptedPlayer::SkipMiniGame(const Report& report, int game)
{
    const ReportWidget* exit = report.Find("Vexa::HyperlinkWidget", 0);
    if (exit == nullptr)
        return;
    Act("leaving mini-game " + std::to_string(game) + " by its exit link");
    Click(*exit);
    WaitFor("the mini-game to end", [](const Report& r) { return r.Line("minigame").empty(); });
}

// ---- The tour's end pages ----
// (LoseNow, OnLost, FinishWon; the games call them from their lost and won states.)

bool ScriptedPlayer::LoseNow(int game) const
{
    if (!mOptions.mTour || mCaptured.count(GameScreen(game) + "-lost") != 0)
        return false;
    return game != 4 || mCaptured.count(GameScreen(game) + "-won") != 0;
}

void ScriptedPlayer::OnLost(const Report& report, int game)
{
    CaptureOnce(GameScreen(game) + "-lost");
    if (mOptions.mTour && mCaptured.count(GameScreen(game) + "-won") != 0)
    {
        SkipMiniGame(report, game);
        return;
    }
    const ReportWidget* replay = report.Find("Vexa::HyperlinkWidget", 1);
    if (replay == nullptr)
        return;
    // The tour loses each game once on purpose; losing again means the player could not win it.
    if (mOptions.mTour && ++mLosses[game] > 2)
        throw Failure("the player could not win mini-game " + std::to_string(game) + " in two tries");
    Act("mini-game " + std::to_string(game) + " lost: replay");
    Click(*replay);
    WaitFor("the replay", [](const Report& r) { return r.Find("Vexa::HyperlinkWidget", 1) == nullptr; });
}

void ScriptedPlayer::FinishWon(int game)
{
    CaptureOnce(GameScreen(game) + "-won");
    Act("the click that ends mini-game " + std::to_string(game));
    ClickAndWait(
        400, 300, 1, [](const Report& r) { return r.Line("minigame").empty(); }, 10000);
}

double ScriptedPlayer::ClickLag() const
{
    // What the game has done since it wrote the report, and what it will do while the click is sent; the
    // game reads input at the start of an update.
    return (mSession.ReportAgeMs() + mClickMs) * mTicksPerMs + 1.0;
}

void ScriptedPlayer::TimedClick(int x, int y)
{
    const auto start = std::chrono::steady_clock::now();
    mSession.Window().Click(x, y);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    mClickMs = 0.7 * mClickMs + 0.3 * ms;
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
        if (mOptions.mTour)
            CaptureOnce("minigame-puzzle-won");
        Act("the winning click of the puzzle");
        ClickAndWait(
            400, 300, 1, [](const Report& r) { return r.Line("minigame").empty(); }, 10000);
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
    const size_t before = pieces.size();
    if (!ClickAndWait(homeX, homeY, 1, [&](const Report& r) { return r.Lines("piece").size() < before; }))
        throw Failure("a piece dropped on its place was not placed");
}

// ---- Match-3 ----

void ScriptedPlayer::PlayMatch3(const Report& report, int state)
{
    const std::vector<std::string> match3 = report.Line("match3");
    if (match3.size() < 6)
        return;
    if (state == 0)
    {
        if (mOptions.mTour)
            CaptureOnce("minigame-match3-ready");
        return; // get ready: the tiles fall in
    }
    if (state == 2)
    {
        if (match3[1] == "0")
            FinishWon(4);
        else
            OnLost(report, 4);
        return;
    }
    if (LoseNow(4))
        return; // the meter sinks while nothing is swapped
    if (match3[3] == "1")
        return;                     // tiles are moving
    CaptureOnce("minigame-match3"); // the first still board
    const int columns = ToInt(match3[4]);
    const int rows = ToInt(match3[5]);
    if (columns < 1 || rows < 1)
        return;
    std::vector<std::vector<int>> kinds = Match3Kinds(report, columns, rows);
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
                Act("match-3 swap (" + std::to_string(c) + "," + std::to_string(r) + ") with (" +
                    std::to_string(m[0]) + "," + std::to_string(m[1]) + "), meter " + match3[2]);
                const auto first = centres[{c, r}];
                const auto second = centres[{m[0], m[1]}];
                mSession.Window().Click(first.first, first.second);
                mSession.Pause(60);
                ClickAndWait(
                    second.first, second.second, 1,
                    [](const Report& now)
                    {
                        const std::vector<std::string> m3 = now.Line("match3");
                        return m3.size() >= 6 && (m3[3] == "1" || m3[0] == "2");
                    },
                    3000);
                return;
            }
        }
}

// ---- Fly swatting ----

void ScriptedPlayer::PlayFly(const Report& report, int state)
{
    const std::vector<std::string> fly = report.Line("fly");
    if (fly.size() < 4)
        return;
    if (state == 1)
        CaptureOnce("minigame-fly-ready");
    if (state == 4)
    {
        CaptureOnce("minigame-fly");
        if (!LoseNow(1))
            SwatFly(report);
        return;
    }
    if (state != 5)
        return;
    const int endPhase = ToInt(fly[0]);
    if (endPhase == 1)
    {
        Act("the statistics at once");
        ClickAndWait(400, 300, 1,
                     [](const Report& r)
                     {
                         const std::vector<std::string> f = r.Line("fly");
                         return f.empty() || f[0] != "1";
                     });
        return;
    }
    if (endPhase != 2)
        return; // the paper slides down
    if (ToInt(fly[3]) > ToInt(fly[2]))
        FinishWon(1);
    else
        OnLost(report, 1);
}

void ScriptedPlayer::SwatFly(const Report& report)
{
    // The game's update rate, from the reports' update counts over time.
    const auto now = std::chrono::steady_clock::now();
    if (mRateUpdate >= 0 && report.Update() > mRateUpdate + 50)
    {
        const double ms = std::chrono::duration<double, std::milli>(now - mRateTime).count();
        if (ms > 0)
            mTicksPerMs = 0.7 * mTicksPerMs + 0.3 * (report.Update() - mRateUpdate) / ms;
        mRateUpdate = -1;
    }
    if (mRateUpdate < 0)
    {
        mRateUpdate = report.Update();
        mRateTime = now;
    }
    // The fly that will be where the swatter lands, in the open part of the screen, with the most other
    // flies near it and the slowest of those.
    const double lag = ClickLag();
    std::vector<Sprite> flies;
    for (const std::vector<std::string>& line : report.Lines("flyer"))
        flies.push_back(Sprite::From(line, 0));
    int bestX = -1, bestY = -1, bestCount = 0;
    double bestSpeed = 1e9;
    for (const Sprite& fly : flies)
    {
        if (!fly.MovingFor(lag))
            continue;
        const auto [x, y] = fly.After(lag);
        if (x < 40 || x > 760 || y < 70 || y > 520)
            continue;
        int count = 0;
        for (const Sprite& other : flies)
        {
            const auto [ox, oy] = other.After(lag);
            count += other.MovingFor(lag) && std::hypot(ox - x, oy - y) < 40 ? 1 : 0;
        }
        if (count > bestCount || (count == bestCount && fly.Speed() < bestSpeed))
        {
            bestCount = count;
            bestSpeed = fly.Speed();
            bestX = static_cast<int>(x);
            bestY = static_cast<int>(y);
        }
    }
    if (bestX < 0)
        return;
    Act("swatting at " + std::to_string(bestX) + "," + std::to_string(bestY) + " (" +
        std::to_string(static_cast<int>(lag)) + " ticks ahead)");
    TimedClick(bestX, bestY);
}

// ---- Simon says ----

void ScriptedPlayer::PlaySimon(const Report& report, int state)
{
    const std::vector<std::string> simon = report.Line("simon");
    const std::vector<std::vector<std::string>> buttons = report.Lines("simon-button");
    if (simon.size() < 3)
        return;
    if (state == 1)
        CaptureOnce("minigame-simon-ready");
    else if (state == 6)
        OnLost(report, 2);
    else if (state == 7)
        FinishWon(2);
    if (state != 4)
        return;
    const int phase = ToInt(simon[0]);
    if (phase == 0)
        CaptureOnce("minigame-simon"); // the lights flash the sequence
    const int next = ToInt(simon[2]);
    if (phase != 1 || next < 0 || buttons.empty())
        return;
    // The button the sequence asks for, or (to lose) the first one it does not.
    int pick = next;
    if (LoseNow(2))
        pick = next == 0 ? 1 : 0;
    if (pick >= static_cast<int>(buttons.size()) || buttons[static_cast<size_t>(pick)].size() < 5)
        return;
    const std::vector<std::string>& button = buttons[static_cast<size_t>(pick)];
    const int x = ToInt(button[1]) + ToInt(button[3]) / 2;
    const int y = ToInt(button[2]) + ToInt(button[4]) / 2;
    const std::string tries = simon[1];
    Act(std::string(pick == next ? "Simon's button " : "a wrong button, ") + std::to_string(pick));
    ClickAndWait(x, y, 1,
                 [&](const Report& r)
                 {
                     const std::vector<std::string> m = r.Line("minigame");
                     const std::vector<std::string> s = r.Line("simon");
                     return m.size() < 2 || m[1] != "4" || s.size() < 3 || s[0] != "1" || s[1] != tries;
                 });
}

// ---- Ropes ----

void ScriptedPlayer::PlayRopes(const Report& report, int state)
{
    if (state == 0)
        CaptureOnce("minigame-ropes-ready");
    else if (state == 2)
        FinishWon(3);
    const std::vector<std::vector<std::string>> pegs = report.Lines("peg");
    const std::vector<std::vector<std::string>> ropes = report.Lines("rope");
    if (state != 1 || pegs.empty())
        return;
    CaptureOnce("minigame-ropes");
    const int count = static_cast<int>(pegs.size());
    if (static_cast<int>(mPegTargets.size()) != count)
    {
        // A ring of the pegs through the ropes (the figure is a ring with chords inside it): the pegs in
        // the ring's order on a circle cross no rope. Found by trying the neighbours in turn.
        std::vector<std::vector<bool>> joined(static_cast<size_t>(count),
                                              std::vector<bool>(static_cast<size_t>(count)));
        for (const std::vector<std::string>& rope : ropes)
        {
            const int a = ToInt(rope[0]), b = ToInt(rope[1]);
            if (a >= 0 && b >= 0 && a < count && b < count)
                joined[static_cast<size_t>(a)][static_cast<size_t>(b)] =
                    joined[static_cast<size_t>(b)][static_cast<size_t>(a)] = true;
        }
        std::vector<int> ring = {0};
        std::vector<bool> used(static_cast<size_t>(count));
        used[0] = true;
        std::function<bool()> extend = [&]() -> bool
        {
            if (static_cast<int>(ring.size()) == count)
                return joined[static_cast<size_t>(ring.back())][0];
            for (int next = 0; next < count; ++next)
                if (!used[static_cast<size_t>(next)] &&
                    joined[static_cast<size_t>(ring.back())][static_cast<size_t>(next)])
                {
                    used[static_cast<size_t>(next)] = true;
                    ring.push_back(next);
                    if (extend())
                        return true;
                    ring.pop_back();
                    used[static_cast<size_t>(next)] = false;
                }
            return false;
        };
        if (!extend())
            throw Failure("the ropes game's figure has no ring through all its pegs");
        // A circle inside the one the pegs stand on, so that no peg is dropped onto one not moved yet.
        mPegTargets.assign(static_cast<size_t>(count), {0, 0});
        for (int i = 0; i < count; ++i)
        {
            const double angle = 6.283185307179586 * i / count;
            mPegTargets[static_cast<size_t>(ring[static_cast<size_t>(i)])] = {
                400 + static_cast<int>(std::lround(110 * std::cos(angle))),
                300 + static_cast<int>(std::lround(110 * std::sin(angle)))};
        }
    }
    for (int i = 0; i < count; ++i)
    {
        const int x = ToInt(pegs[static_cast<size_t>(i)][0]), y = ToInt(pegs[static_cast<size_t>(i)][1]);
        const auto [tx, ty] = mPegTargets[static_cast<size_t>(i)];
        if (std::abs(x - tx) <= 2 && std::abs(y - ty) <= 2)
            continue;
        Act("dragging peg " + std::to_string(i) + " from " + std::to_string(x) + "," + std::to_string(y) +
            " to " + std::to_string(tx) + "," + std::to_string(ty));
        mSession.Window().Drag(x, y, tx, ty, 8, 30);
        WaitFor("the peg to be dropped",
                [&](const Report& r)
                {
                    const std::vector<std::vector<std::string>> now = r.Lines("peg");
                    const std::vector<std::string> m = r.Line("minigame");
                    return (m.size() >= 2 && m[1] != "1") ||
                           (static_cast<int>(now.size()) == count &&
                            r.Line("ropes") == std::vector<std::string>{"0"} &&
                            (ToInt(now[static_cast<size_t>(i)][0]) != x ||
                             ToInt(now[static_cast<size_t>(i)][1]) != y));
                });
        return;
    }
}

// ---- Fishing ----

void ScriptedPlayer::PlayFish(const Report& report, int state)
{
    const std::vector<std::string> fish = report.Line("fish");
    if (fish.size() < 6)
        return;
    const int hook = ToInt(fish[0]);
    const std::string needed = Unescape(fish[2]);
    const int wordShown = ToInt(fish[3]);
    if (state == 1)
        CaptureOnce("minigame-fish-ready");
    else if (state == 5 && fish[4] == "1" && wordShown == 0)
        FinishWon(5);
    else if (state == 6 && wordShown == 0)
        OnLost(report, 5);
    if (state != 4)
        return;
    CaptureOnce("minigame-fish");
    if (LoseNow(5) || hook != 0)
        return;
    // The first fish with a letter still needed that the hook, cast now along the line from the reel's
    // centre at the screen's top middle, meets on its way, with no other fish met before it.
    const double reach = std::atof(fish[5].c_str());
    const double moveMs = 60;
    const double lag = ClickLag() + moveMs * mTicksPerMs;
    std::vector<std::pair<Sprite, char>> swimmers;
    for (const std::vector<std::string>& line : report.Lines("swimmer"))
        if (!line.empty())
            swimmers.emplace_back(Sprite::From(line, 1), line[0] == "-" ? ' ' : Unescape(line[0])[0]);
    int aimX = -1, aimY = -1;
    double soonest = 1e9;
    for (size_t i = 0; i < swimmers.size(); ++i)
    {
        const auto& [target, letter] = swimmers[i];
        if (letter == ' ' || needed.find(letter) == std::string::npos)
            continue;
        for (int t = 0; t < 200 && t < soonest; ++t)
        {
            if (!target.MovingFor(lag + t))
                break;
            const auto [x, y] = target.After(lag + t);
            if (std::hypot(x - 400, y) > reach + 5.0 * t || x < 20 || x > 780)
                continue;
            // Another fish in the way of the hook before it gets there.
            bool blocked = false;
            const double dx = (x - 400) / std::hypot(x - 400, y), dy = y / std::hypot(x - 400, y);
            for (size_t j = 0; j < swimmers.size() && !blocked; ++j)
                for (int u = 0; j != i && u < t && !blocked; u += 2)
                {
                    const Sprite& other = swimmers[j].first;
                    const auto [ox, oy] = other.After(lag + u);
                    const double tipX = 400 + dx * (reach + 5.0 * u), tipY = dy * (reach + 5.0 * u);
                    blocked = other.mPhase == 2 && std::abs(ox - tipX) < other.mWidth / 2.0 &&
                              std::abs(oy - tipY) < other.mHeight / 2.0;
                }
            if (!blocked)
            {
                soonest = t;
                aimX = static_cast<int>(x);
                aimY = static_cast<int>(y);
            }
            break;
        }
    }
    if (aimX < 0)
        return;
    Act("casting at " + std::to_string(aimX) + "," + std::to_string(aimY) + " for a letter of " + needed);
    // The hook turns toward the mouse at each update; it is cast along the line it points on.
    mSession.Window().Move(aimX, aimY);
    mSession.Pause(static_cast<int>(moveMs));
    TimedClick(aimX, aimY);
    WaitFor(
        "the hook to be cast",
        [](const Report& r)
        {
            const std::vector<std::string> f = r.Line("fish");
            const std::vector<std::string> m = r.Line("minigame");
            return f.empty() || f[0] != "0" || m.size() < 2 || m[1] != "4";
        },
        3000);
}
} // namespace e2e
