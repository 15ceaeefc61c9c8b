// A room listener with fixed answers, standing in for the game model where a room is shown on its own
// (the room shot tool): no events are acted on. FixedGameModel: the game model (without a board) with the
// same fixed answers, for the room benchmark and the room fuzz targets, whose bonus items ask the model.
#pragma once

#include "model/CurrentGameState.h"
#include "model/RoomListener.h"

#include <string>

namespace gmtools
{
class FixedRoomListener : public GameScreens::RoomListener
{
public:
    FixedRoomListener(int totalItemsLeft, int hints, std::string time)
        : mTotalItemsLeft(totalItemsLeft), mHints(hints), mTime(std::move(time))
    {
    }

    void OnRoomExitToMap() override {}
    void OnRoomToMainMenu() override {}
    void OnHint(GameScreens::RoomViewer*) override {}
    void OnRoomComplete(GameScreens::RoomViewer*) override {}
    int GetNumHints() override { return mHints; }
    std::string GetFormatedTime() override { return mTime; }
    bool HasBatteries() override { return true; }
    int GetTotalItemsLeft() override { return mTotalItemsLeft; }
    void OnItemFound(GameScreens::RoomViewer*) override {}
    int GetMusicID(std::string) override { return 10; }
    bool IsPaused() override { return false; }
    void OnRandomClick() override {}
    void OnEnterRoom() override {}

private:
    int mTotalItemsLeft;
    int mHints;
    std::string mTime;
};

// Makes the hallway, the menus and the profile as the game's model does: make it once per process.
class FixedGameModel : public GamePlay::CurrentGameState
{
public:
    FixedGameModel(int totalItemsLeft, int hints, std::string time)
        : GamePlay::CurrentGameState(nullptr, false), mTotalItemsLeft(totalItemsLeft), mHints(hints),
          mTime(std::move(time))
    {
    }

    void OnRoomExitToMap() override {}
    void OnRoomToMainMenu() override {}
    void OnHint(GameScreens::RoomViewer*) override {}
    void OnRoomComplete(GameScreens::RoomViewer*) override {}
    int GetNumHints() override { return mHints; }
    std::string GetFormatedTime() override { return mTime; }
    int GetItemsLeft() override { return mTotalItemsLeft; }
    int GetTotalItemsLeft() override { return mTotalItemsLeft; }
    void OnItemFound(GameScreens::RoomViewer*) override {}
    int GetMusicID(std::string) override { return 10; }
    bool IsPaused() override { return false; }
    void OnRandomClick() override {}
    void OnEnterRoom() override {}
    void OnBonusItem(int) override {}

private:
    int mTotalItemsLeft;
    int mHints;
    std::string mTime;
};
} // namespace gmtools
