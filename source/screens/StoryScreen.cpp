// Story screen: the story file, the pages, the typewriter, paging and drawing.
#include "screens/StoryScreen.h"

#include <algorithm>

#include "PakInterface.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "rasterizer/SWTri.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "widgets/HyperlinkWidget.h"

namespace GameScreens
{
namespace
{
// The file is opened anew, through ReadStoryLines, each time a story screen is constructed.
const char kStoryFile[] = "data/story/story.txt";

Vexa::VexaAppBase* App()
{
    return Vexa::gVexaAppBase;
}

// The picture drawn turned by 180 degrees into a new image of its size.
Vexa::DDImage* TurnedCopy(Vexa::Image* image)
{
    // A null picture still yields a new, empty image rather than null, and the caller owns the
    // result either way.
    auto* turned = new Vexa::DDImage();
    if (image == nullptr)
        return turned;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    turned->Create(width, height);
    Vexa::Transform transform;
    transform.RotateDeg(180.0f);
    // The halves use integer division, so a 41-pixel-wide picture is moved by 20, not 20.5.
    transform.Translate(static_cast<float>(width / 2), static_cast<float>(height / 2));
    {
        // The inner block ends this Graphics before CommitBits, so the commit comes after the
        // drawing into the new image is finished.
        Vexa::Graphics g(turned);
        g.DrawImageTransform(image, transform, 0.0f, 0.0f);
    }
    turned->CommitBits();
    return turned;
}

// These three characters are the only places where CutIntoPages may end a page.
bool IsBreak(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}
} // namespace

StoryScreen::StoryScreen(GamePlay::CurrentGameState* state, std::string firstPicture,
                         std::string secondPicture)
    : mContinueLink(nullptr), mNextButton(nullptr), mPrevButton(nullptr), mGameState(state),
      mTextRect(400, 60, 330, 920)
{
    // This call comes before TurnedCopy below, which draws through a transform.
    Vexa::SWTri_AddAllDrawTriFuncs();

    mContinueLink = new Vexa::HyperlinkWidget(LINK_CONTINUE, this);
    mContinueLink->mLabel = App()->GetString("IDS_CONTINUE");
    if (Vexa::FONT_DEFAULT != nullptr)
        mContinueLink->SetFont(Vexa::FONT_DEFAULT);
    mContinueLink->mColor = Vexa::Color(255, 255, 255);
    mContinueLink->mOverColor = Vexa::Color(170, 170, 255);
    mContinueLink->mUnderlineSize = 0;
    // The link has a fixed place at (652, 565), 100 by 25, whatever the window size.
    mContinueLink->Resize(652, 565, 100, 25);

    Vexa::Image* arrow = Vexa::IMAGE_ARROW;
    const int celWidth = arrow != nullptr ? arrow->GetCelWidth() : 0;
    // Without IMAGE_ARROW, both arrow buttons get a size of 0 by 0.
    const int celHeight = arrow != nullptr ? arrow->GetCelHeight() : 0;
    mNextButton = new Vexa::ButtonWidget(BUTTON_NEXT, this);
    mNextButton->mImageNormal = arrow;
    mNextButton->mImageHover = Vexa::IMAGE_ARROW_OVER;
    if (Vexa::FONT_DEFAULT != nullptr)
        mNextButton->SetFont(Vexa::FONT_DEFAULT);
    // Subtracting half the cel size centres the arrow on (687, 522); a 40 by 30 cel gives a corner
    // at (667, 507).
    mNextButton->Resize(687 - celWidth / 2, 522 - celHeight / 2, celWidth, celHeight);

    // The previous arrow uses turned copies of the next arrow's two images; they are made here and
    // deleted in the destructor.
    mLeftArrow = TurnedCopy(arrow);
    mLeftArrowOver = TurnedCopy(Vexa::IMAGE_ARROW_OVER);
    mPrevButton = new Vexa::ButtonWidget(BUTTON_PREVIOUS, this);
    mPrevButton->mImageNormal = mLeftArrow;
    mPrevButton->mImageHover = mLeftArrowOver;
    if (Vexa::FONT_DEFAULT != nullptr)
        mPrevButton->SetFont(Vexa::FONT_DEFAULT);
    // Its left edge is at x 30, on the same vertical centre, 522, as the next arrow.
    mPrevButton->Resize(30, 522 - celHeight / 2, celWidth, celHeight);

    // The screen owns these three images and deletes them in the destructor; the pages only point
    // at the two pictures.
    mFirstPicture = App()->GetDataImage(firstPicture);
    mBackground = App()->GetDataImage("images/storyscreens/story_bg");
    mSecondPicture = App()->GetDataImage(secondPicture);

    mStoryLines = ReadStoryLines(kStoryFile);
    // The level stays 0 when there is no game state or no profile.
    int level = 0;
    if (mGameState != nullptr && mGameState->GetProfile() != nullptr)
        level = mGameState->GetProfile()->GetCurrentLevel();
    // A level outside the file leaves mStoryText empty, so Paginate makes no pages: no arrows are
    // added, the continue link shows alone and no picture is drawn.
    if (level >= 0 && level < static_cast<int>(mStoryLines.size()))
        mStoryText = Vexa::XMLDecodeString(mStoryLines[static_cast<size_t>(level)]);
    // This runs after the pictures are loaded, because each page stores one of those two pointers.
    Paginate();
}

StoryScreen::~StoryScreen()
{
    // The children are taken off the screen before the deletes below free them.
    RemoveAllWidgets(false, false);
    delete mFirstPicture;
    delete mBackground;
    delete mSecondPicture;
    delete mLeftArrow;
    delete mLeftArrowOver;
    delete mContinueLink;
    delete mNextButton;
    delete mPrevButton;
}

// ---- The story ----

std::vector<std::string> StoryScreen::ReadStoryLines(const char* path)
{
    std::vector<std::string> lines;
    // When the file cannot be opened, there are no lines and every level's story is empty.
    PFILE* file = p_fopen(path, "rb");
    if (file == nullptr)
        return lines;
    std::string text;
    char buffer[4096];
    int count = 0;
    // The whole file is gathered first, in 4096-byte blocks, so a line that spans two blocks stays
    // whole.
    while ((count = p_fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, static_cast<size_t>(count));
    p_fclose(file);
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        // Each line keeps its '\n': "ab\ncd" gives "ab\n" and "cd", and a file ending in '\n' adds
        // no empty last line.
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> StoryScreen::CutIntoPages(std::string story, Vexa::Font* font, int width, int height)
{
    std::vector<std::string> pages;
    if (font == nullptr)
    {
        if (!story.empty())
            pages.push_back(story);
        return pages;
    }
    Vexa::Graphics measure;
    measure.SetFont(font);
    while (!story.empty())
    {
        const size_t length = story.size();
        auto overflows = [&](size_t count)
        { return measure.GetWordWrappedHeight(width, story.substr(0, count), -1) > height; };
        // The shortest start that overflows; a longer start never takes less height.
        size_t cut = length;
        // If the story minus its last character still fits, the whole rest becomes the last page;
        // otherwise a binary search over counts 0 to length-1 finds the overflow point.
        if (overflows(length - 1))
        {
            size_t low = 0;
            size_t high = length - 1;
            while (low < high)
            {
                // Example with length 10, where starts of 7 or more overflow: middle 4 fits, so
                // low is 5; middle 7 overflows, so high is 7; middle 6 fits, so low is 7; cut is
                // 7.
                const size_t middle = low + (high - low) / 2;
                if (overflows(middle))
                    high = middle;
                else
                    low = middle + 1;
            }
            cut = low;
        }
        if (cut < length && !IsBreak(story[cut]))
        {
            // With no break before it, a cut of 7 becomes 6, and a cut of 0 or 1 becomes 1.
            size_t back = cut;
            // The walk stops at the last break at or before the cut; a break at index 0 does not
            // count. For "ab cdefg" with cut 5, it stops at the space at index 2, so the page is
            // "ab".
            while (back > 0 && !IsBreak(story[back]))
                back--;
            // A run without breaks is broken at the limit: the page keeps what fits.
            cut = back > 0 ? back : std::max<size_t>(cut, 2) - 1;
        }
        // A cut of 0 happens only when the first overflowing start is empty and the story begins
        // with a break; raising it to 1 makes each pass shorten the story, so the loop ends.
        if (cut == 0)
            cut = 1;
        pages.push_back(story.substr(0, cut));
        // Only the single break at the cut is dropped; any further spaces or line ends begin the
        // next page.
        const bool dropBreak = cut < length && IsBreak(story[cut]);
        story = dropBreak ? story.substr(cut + 1) : story.substr(cut);
    }
    return pages;
}

// Pages are measured in FONT_ITEMCOUNT at the text rectangle's size. The first page gets the first
// picture; each later page gets the second picture, or the first when the second is null. The
// story text is then cleared, since the pages now hold it.
void StoryScreen::Paginate()
{
    const std::vector<std::string> texts =
        CutIntoPages(mStoryText, Vexa::FONT_ITEMCOUNT, mTextRect.mWidth, mTextRect.mHeight);
    for (size_t i = 0; i < texts.size(); i++)
    {
        Vexa::DDImage* picture = mFirstPicture;
        if (i > 0 && mSecondPicture != nullptr)
            picture = mSecondPicture;
        mPages.emplace_back(texts[i], picture);
    }
    mStoryText.clear();
}

// ---- Showing ----

void StoryScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, App()->mWidth, App()->mHeight);
    AddWidget(mContinueLink);
    // With several pages, the continue link stays hidden until NextPage reaches the last page; a
    // single page shows the link at once and needs no arrow.
    if (mPages.size() > 1)
    {
        AddWidget(mNextButton);
        mContinueLink->SetVisible(false);
    }
}

void StoryScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    RemoveAllWidgets(false, false);
    App()->SafeDeleteWidget(this);
}

// ---- Typewriter and paging ----

bool StoryScreen::PageTyping() const
{
    // With no pages this is false, so typing and blinking do nothing.
    return mPage < static_cast<int>(mPages.size()) &&
           mTypedCount < static_cast<int>(mPages[static_cast<size_t>(mPage)].mText.size());
}

void StoryScreen::CompletePage()
{
    if (mPage >= static_cast<int>(mPages.size()))
        return;
    // The whole page appears at once, and the next typing tick finds nothing left to type.
    mTypedText = mPages[static_cast<size_t>(mPage)].mText;
    mTypedCount = static_cast<int>(mTypedText.size());
}

void StoryScreen::Update()
{
    Vexa::Widget::Update();
    // Typing runs on updates whose count is a multiple of kTypeTicks, so a 60-character page takes
    // 360 updates. Only once the page is fully shown does every 100th update flip the next arrow's
    // hover state.
    if (mUpdateCount % kTypeTicks == 0 && PageTyping())
    {
        mTypedCount++;
        mTypedText = mPages[static_cast<size_t>(mPage)].mText.substr(0, static_cast<size_t>(mTypedCount));
    }
    else if (mUpdateCount % kBlinkTicks == 0 && mPage < static_cast<int>(mPages.size()) && !PageTyping())
    {
        mNextButton->mIsOver = !mNextButton->mIsOver;
        mNextButton->MarkDirty();
    }
}

void StoryScreen::NextPage()
{
    // On the last page this does nothing, so a repeated press cannot run past the end.
    if (mPage + 1 >= static_cast<int>(mPages.size()))
        return;
    mTypedCount = 0;
    mTypedText.clear();
    mPage++;
    // Reaching the last page replaces the next arrow with the continue link; reaching page 1 adds
    // the previous arrow, which page 0 does not have.
    if (mPage == static_cast<int>(mPages.size()) - 1)
    {
        RemoveWidget(mNextButton);
        mContinueLink->SetVisible(true);
    }
    if (mPage == 1)
        AddWidget(mPrevButton);
}

void StoryScreen::ButtonPress(int id)
{
    // The click sound plays for every id, unknown ones included.
    App()->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    switch (id)
    {
    case LINK_CONTINUE:
        if (mGameState != nullptr)
            mGameState->OnStoryScreenFinished();
        break;
    case BUTTON_NEXT:
        // A press while the page is being typed only completes it; a second press turns the page.
        if (PageTyping())
            CompletePage();
        else
            NextPage();
        break;
    case BUTTON_PREVIOUS:
        if (mPage <= 0)
            break;
        // Leaving the last page brings back the next arrow that NextPage removed.
        if (mPage == static_cast<int>(mPages.size()) - 1)
            AddWidget(mNextButton);
        // The earlier page is typed again from its start.
        mTypedCount = 0;
        mTypedText.clear();
        mPage--;
        if (mPage == 0)
            RemoveWidget(mPrevButton);
        break;
    default:
        break;
    }
}

void StoryScreen::ButtonMouseEnter(int)
{
    App()->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

void StoryScreen::MouseUp(int, int)
{
    // On the last page, once it is fully typed, a release does nothing. The advance goes through
    // ButtonPress, so it also plays the click sound.
    if (PageTyping())
        CompletePage();
    else if (mPage + 1 < static_cast<int>(mPages.size()))
        ButtonPress(BUTTON_NEXT);
}

// ---- Drawing ----

void StoryScreen::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                       Vexa::Color, Vexa::Color glow, int)
{
    // The coloured-text switch is saved, turned off for the glow pass and restored for the dark
    // pass. The dark pass is drawn second, so it lies on top.
    const bool colored = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(glow);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 1, rect.mY + 1, rect.mWidth, rect.mHeight), text, -1, -1);
    g->mWriteColoredString = colored;
    g->SetColor(Vexa::Color(10, 10, 10));
    g->WriteWordWrapped(rect, text, -1, -1);
}

void StoryScreen::Draw(Vexa::Graphics* g)
{
    // Drawing goes from back to front: the background, the page's picture at (17, 26), the typed
    // text, then IMAGE_BUTTON_NORMAL in the bottom-right corner.
    if (mBackground != nullptr)
        g->DrawImage(mBackground, 0, 0);
    if (mPage < static_cast<int>(mPages.size()))
    {
        Vexa::DDImage* picture = mPages[static_cast<size_t>(mPage)].mPicture;
        if (picture != nullptr)
            g->DrawImage(picture, 17, 26);
    }
    if (Vexa::FONT_STORYSCREEN != nullptr)
    {
        g->SetFont(Vexa::FONT_STORYSCREEN);
        RenderTextWithShadow(g, mTextRect, mTypedText, Vexa::Color(10, 10, 10),
                             Vexa::Color(252, 231, 168, 64), 0);
    }
    Vexa::Image* corner = Vexa::IMAGE_BUTTON_NORMAL;
    if (corner != nullptr)
        g->DrawImage(corner, mWidth - corner->GetWidth(), mHeight - corner->GetHeight());
}

// ---- Sepia ----

void StoryScreen::MakeSepia(Vexa::DDImage* image)
{
    if (image == nullptr)
        return;
    // Each pixel is read as a 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in
    // 0 to 7; its old alpha is discarded.
    uint32_t* bits = image->GetBits();
    if (bits == nullptr)
        return;
    const int count = image->GetWidth() * image->GetHeight();
    for (int i = 0; i < count; i++)
    {
        const uint32_t pixel = bits[i];
        const int r = static_cast<int>((pixel >> 16) & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        auto capped = [](double value)
        { return static_cast<uint32_t>(value > 255.0 ? 255 : static_cast<int>(value)); };
        // Each channel mixes all three inputs and is capped at 255: white becomes (255, 255, 238),
        // and black stays (0, 0, 0).
        const uint32_t red = capped(0.393 * r + 0.769 * g + 0.189 * b);
        const uint32_t green = capped(0.349 * r + 0.686 * g + 0.168 * b);
        const uint32_t blue = capped(0.272 * r + 0.534 * g + 0.131 * b);
        const int luma = static_cast<int>(0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) +
                                          0.11f * static_cast<float>(b));
        // Alpha is 200 minus the brightness, or 0 above 200: black gets alpha 200 and white gets
        // 0, so the brightest parts turn fully transparent.
        const uint32_t alpha = luma <= 200 ? static_cast<uint32_t>(200 - luma) : 0u;
        bits[i] = (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
    image->SetImageMode(false, true);
    image->CommitBits();
}
} // namespace GameScreens
