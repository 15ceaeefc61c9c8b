// GameScreens::StoryScreen: the story of the level about to be played: a picture on the left and the text on
// the right, typed one character every 6 updates, cut into as many pages as it needs, with arrows to page
// forward and back and a "continue" link that ends the screen.
//
// Story file "data/story/story.txt": plain text, one line per level (line n, from 0, is the story of the
// level numbered n from 0); a line runs up to and including its "\n", a last line without one counts when
// it is not empty. A line holds XML character entities (decoded before use) and keeps its end-of-line
// characters, which break lines in the text.
#pragma once

#include <string>
#include <vector>

#include "screens/StoryPage.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Vexa
{
class ButtonWidget;
class DDImage;
class Font;
class HyperlinkWidget;
} // namespace Vexa

namespace GameScreens
{
// Made by the game model when a level starts and put on the board; it deletes itself through the deferred
// deletion when the board lets it go. Buttons act on the press. Main thread only.
class StoryScreen : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    enum
    {
        LINK_CONTINUE = 0,
        BUTTON_NEXT = 1,
        BUTTON_PREVIOUS = 2,
    };
    static constexpr int kTypeTicks = 6;    // updates per typed character
    static constexpr int kBlinkTicks = 100; // updates per change of the next arrow once a page is shown

    Vexa::HyperlinkWidget* mContinueLink;   // owned
    Vexa::ButtonWidget* mNextButton;        // owned
    Vexa::ButtonWidget* mPrevButton;        // owned
    Vexa::DDImage* mFirstPicture;           // owned; may be null
    Vexa::DDImage* mBackground;             // "images/storyscreens/story_bg"; owned; may be null
    Vexa::DDImage* mSecondPicture;          // owned; may be null
    Vexa::DDImage* mLeftArrow;              // IMAGE_ARROW turned by 180 degrees; owned
    Vexa::DDImage* mLeftArrowOver;          // IMAGE_ARROW_OVER turned by 180 degrees; owned
    GamePlay::CurrentGameState* mGameState; // not owned; may be null
    std::string mStoryText;                 // the level's story while it is cut into pages
    std::vector<std::string> mStoryLines;   // every line of the story file
    std::string mTypedText;                 // the part of the page shown so far
    int mTypedCount = 0;
    std::vector<StoryPage> mPages;
    int mPage = 0;
    Vexa::TRect<int> mTextRect;

    // The pictures by path (the level file's two story pictures; an empty path loads nothing). Reads the
    // story file and cuts the current level's story into pages.
    StoryScreen(GamePlay::CurrentGameState* state, std::string firstPicture, std::string secondPicture);
    ~StoryScreen() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    // A release on the screen: completes the page being typed, else goes to the next page.
    void MouseUp(int x, int y) override;

    using Vexa::ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonMouseEnter(int id) override;
    // Left-justified word-wrapped text in (10, 10, 10) over the glow colour 1 pixel right and down (the
    // coloured-text switch off for the glow); the first colour and the last argument have no effect.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, Vexa::Color glow, int unused);
    // Turns the image in place into a brown-toned, partly transparent copy of itself.
    virtual void MakeSepia(Vexa::DDImage* image);

    // Every line of the story file, each with its end-of-line characters; none when it cannot be read.
    static std::vector<std::string> ReadStoryLines(const char* path);
    // The story cut into page texts for the text rectangle, measured in the font: each page ends at the
    // last space, "\r" or "\n" (which is dropped) at or before the first character that overflows, or,
    // in a run without any, just before that character; every page holds at least one character. Without
    // a font the story is one page.
    static std::vector<std::string> CutIntoPages(std::string story, Vexa::Font* font, int width, int height);

private:
    void Paginate();
    bool PageTyping() const;
    void CompletePage();
    void NextPage();
};
} // namespace GameScreens
