// The board: the game model's step, the every-update redraw and the pause screen.
#include "screens/Board.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"
#include "shell/GameApp.h"

namespace Vexa
{
Board::Board(GameApp* app, bool debug) : mApp(app), mGameState(nullptr)
{
    mGameState = new GamePlay::CurrentGameState(this, debug);
}

Board::~Board()
{
    RemoveAllWidgets(false, false);
    delete mGameState;
}

void Board::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
}

void Board::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
}

void Board::Update()
{
    if (mPauseCount >= 1)
        return;
    mGameState->Update();
    MarkDirty();
    Widget::Update();
}

void Board::UpdateF(float) {}

void Board::Draw(Graphics*)
{
    if (mPauseCount > 0)
        DeferOverlay(4);
}

void Board::DrawOverlay(Graphics* g)
{
    g->SetColor(Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    if (FONT_CLOCK == nullptr)
        return;
    g->SetFont(FONT_CLOCK);
    const int fontHeight = FONT_CLOCK->GetHeight();
    RenderTextWithShadow(g, TRect<int>(0, (mHeight - fontHeight) / 2, mWidth, fontHeight),
                         mApp->GetString("IDS_PAUSED"), Color::White, 0, Color(128, 128, 128), 2);
}

void Board::KeyChar(char c)
{
    if (c == ' ')
        Pause(mPauseCount == 0);
}

void Board::MouseMove(int, int) {}
void Board::MouseDown(int, int, int) {}
void Board::MouseUp(int, int, int, int) {}
void Board::MouseDrag(int, int) {}

void Board::RenderTextWithShadow(Graphics* g, TRect<int> rect, std::string text, Color color,
                                 int justification, Color shadowColor, int)
{
    const bool colorCodes = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    g->WriteWordWrapped(TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1,
                        justification);
    g->mWriteColoredString = colorCodes;
    g->SetColor(color);
    g->WriteWordWrapped(rect, text, -1, justification);
}

void Board::ButtonDepress(int) {}

void Board::Pause(bool pause)
{
    if (pause)
    {
        MarkDirty();
        mPauseCount++;
    }
    else if (mPauseCount > 0)
    {
        // A focus gain without a loss before it (the window went inactive before the board existed)
        // must not leave the count below 0, or later focus losses would no longer pause the game.
        mPauseCount--;
    }
}
} // namespace Vexa
