// CGameBoardListener: what a tile board reports to its owner.
#pragma once

namespace GameMechanics
{
class CGameBoardListener
{
public:
    virtual ~CGameBoardListener() = default;
    // The board has settled after a move that cleared tiles; rounds is the number of refill rounds since
    // the last report (1 or more).
    virtual void OnComboEvent(int rounds) = 0;
    // count tiles have just been cleared and are about to be replaced.
    virtual void OnScore(int count) = 0;
    // No tile can be moved to form a line.
    virtual void OnNoMoreMatches() = 0;
};
} // namespace GameMechanics
