// GameScreens::HighScoresScreen: the table, its drawing and the click that closes it.
#include "screens/HighScoresScreen.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"

namespace GameScreens
{
HighScoresScreen::HighScoresScreen(GamePlay::CurrentGameState* gameState) : mGameState(gameState) {}

void HighScoresScreen::AddHighScore(std::string name, int seconds)
{
    mScores.emplace_back(name, seconds);
    std::stable_sort(mScores.begin(), mScores.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
}

void HighScoresScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

void HighScoresScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void HighScoresScreen::Draw(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color(0, 0, 0, 200));
    g->FillRect(100, 100, mWidth - 200, mHeight - 200);
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Vexa::Color::White);
    int y = 140;
    for (const auto& score : mScores)
    {
        g->WriteString(score.first, 140, y, 300, -1);
        g->WriteString(Vexa::StrFormat("%d:%02d", score.second / 60, score.second % 60), 440, y, 200, 1);
        y += font->GetHeight() + 4;
    }
}

void HighScoresScreen::MouseUp(int, int, int button, int)
{
    if (button == 0 && mGameState != nullptr)
        mGameState->OnHighScoresScreenFinished();
}
} // namespace GameScreens
