// GameScreens::StoryPage: one page of the story screen: its part of the story text and its picture.
#pragma once

#include <string>

namespace Vexa
{
class DDImage;
}

namespace GameScreens
{
// A plain record, copied by value; the picture belongs to the story screen.
class StoryPage
{
public:
    std::string mText;
    Vexa::DDImage* mPicture; // not owned; may be null

    StoryPage(std::string text, Vexa::DDImage* picture) : mText(std::move(text)), mPicture(picture) {}
    StoryPage(const StoryPage& other) = default;
    StoryPage& operator=(const StoryPage& other) = default;
    ~StoryPage() = default;
};
} // namespace GameScreens
