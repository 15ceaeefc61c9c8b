// Writes "properties/default.xml": an English text for every property key the game and the framework
// look up. A line break inside a text is written as the entity "&cr;".
#include <string>
#include <utility>
#include <vector>

#include "demodata/DemoData.h"
#include "core/Common.h"

namespace demodata
{
namespace
{
// clang-format off
const std::pair<const char*, const char*> kTexts[] = {
    // ---- Framework ----
    {"FATAL_ERROR", "FATAL ERROR"},
    {"UNABLE_OPEN_PROPERTIES", "Unable to open properties file "},
    {"PROPERTIES_SIG_FAILED", "Signature check failed on "},
    {"FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: "},
    {"INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: "},
    {"PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."},
    {"HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation"},
    {"HARDWARE_ACCEL_NOT_WORKING", "Hardware Acceleration may not have been working correctly during this session.&cr;If you noticed graphics problems, you may want to turn off Hardware Acceleration.&cr;Would you like to keep Hardware Acceleration switched on?"},
    {"HARDWARE_ACCEL_SWITCHED_ON", "Hardware Acceleration was switched on during this session.&cr;If this resulted in slower performance, it should be switched off.&cr;Would you like to keep Hardware Acceleration switched on?"},

    // ---- Buttons and common words ----
    {"IDS_OK", "OK"},
    {"IDS_CONTINUE", "Continue"},
    {"IDS_EXIT", "Exit"},
    {"IDS_REPLAY", "Replay"},
    {"IDS_NEXT", "Next"},
    {"IDS_LOAD", "Load"},
    {"IDS_SAVE", "Save"},
    {"IDS_DECOR", "Decor"},
    {"IDS_EXIT_TO_MAP", "Exit to map"},
    {"IDS_CLICK_TO_CONTINUE", "Click here to continue"},
    {"IDS_CLICK_ANYWHERE", "Click anywhere to continue"},
    {"IDS_MESSAGE_BOX_HEADER", "Message"},
    {"IDS_CONFIRM_BOX_HEADER", "Please confirm"},

    // ---- Room and hallway ----
    {"IDS_HIDDEN_ITEMS", "Hidden Items"},
    {"IDS_BONUS_ITEMS", "Bonus Item"},
    {"IDS_FIND_ITEMS_IN_SCENE", "Find these&amp;cr;items:"},
    {"IDS_PAUSED", "Paused"},
    {"IDS_ROOM_COMPLETE", "Room Complete!"},
    {"IDS_LEVEL_COMPLETE", "Level Complete!"},
    {"IDS_NO_BATTERIES", "The flashlight is dead"},
    {"IDS_SEARCH_FOR_BATTERIES", "Search for batteries to light it again"},
    {"IDS_TIME_PENALTY", "-30 seconds"},
    {"IDS_BONUS_TIME", "+60 seconds"},
    {"IDS_BONUS_HINT", "+1 hint"},
    {"IDS_GAME_OVER", "Time is up!"},
    {"IDS_TRY_AGAIN", "Out of luck this time. Take a breath and try again!"},
    {"IDS_LOAD_SAVED_GAME", "A saved game was found. Do you want to continue it?"},
    {"IDS_START_GAME_OVER_WIN", "You have finished the game. Do you want to start it over from the first level?"},
    {"IDS_PLEASE_CHOOSE_PROFILE", "Please choose a player profile first."},
    {"IDS_SAVE_FAILED", "The game could not be saved: the disk may be full, or the game's folder cannot be written to. What you did since the last save will be lost when you quit."},
    {"IDS_SAVED_GAME_DAMAGED", "Your saved game was damaged and could be read only in part. The damaged file has been kept as %s."},
    {"IDS_STORY", "Story"},
    {"IDS_STORY2", "Story Editing"},

    // ---- Tutorial hints ----
    {"IDS_CLICK_PENALTY", "Clicking at random costs you 30 seconds. Look carefully and click only on the items you find."},
    {"IDS_HINT_LIST", "These are the items hidden in this room. Find each of them in the picture."},
    {"IDS_HINT_CLOCK", "This is your clock. Find every item of the level before it runs out."},
    {"IDS_HINT_BONUS", "A bonus item's dark shape: you need not find it, but it gives time, a hint or a game."},
    {"IDS_HINT_MENU", "Open the menu here to pause, change the options or leave the game."},
    {"IDS_HINT_HINT", "Stuck? A hint shows you where an item is. You have five hints per level."},
    {"IDS_HINT_TOTAL", "This counter shows how many items are left in the whole level."},
    {"IDS_ENTER_MINIGAMES", "Welcome to the elevator hall. Win the mini-games to charge the elevator."},
    {"IDS_MINI_FUSE", "Each mini-game you win charges one fuse of the elevator."},
    {"IDS_MINI_BUTTON", "Play the mini-games below; once every fuse is charged, GO takes the elevator up."},

    // ---- Mini-games hall and confirmations ----
    {"IDS_MINIGAME_PUZZLE", "Jigsaw Puzzle"},
    {"IDS_MINIGAME_FISHING", "Fishing"},
    {"IDS_MINIGAME_FLYS", "Fly Swatter"},
    {"IDS_MINIGAME_ROPES", "Ropes"},
    {"IDS_MINIGAME_MATCH3", "Match Three"},
    {"IDS_MINIGAMES_SIMON_SAYS", "Simon Says"},
    {"IDS_CONFIRM_PLAY_PUZZLE_MINIGAME", "Well found! Do you want to play the Jigsaw Puzzle now?"},
    {"IDS_CONFIRM_PLAY_FISH_MINIGAME", "Well found! Do you want to go fishing now?"},
    {"IDS_CONFIRM_PLAY_MATCH3_MINIGAME", "Well found! Do you want to play Match Three now?"},
    {"IDS_CONFIRM_PLAY_ROPES_MINIGAME", "Well found! Do you want to untangle the ropes now?"},
    {"IDS_CONFIRM_PLAY_SIMON_MINIGAME", "Well found! Do you want to play Simon Says now?"},

    // ---- Mini-games ----
    {"IDS_GET_READY", "Get Ready"},
    {"IDS_SET", "Set"},
    {"IDS_GO", "Go!"},
    {"IDS_YOU_WIN", "You Win!"},
    {"IDS_SORRY", "Sorry"},
    {"IDS_SORRY_TRY_AGAIN", "Sorry, try again"},
    {"IDS_TRIES_LEFT", "Tries left"},
    {"IDS_LAST_TRY", "Last try!"},
    {"IDS_NO_MORE_MOVES", "No more moves"},
    {"IDS_PUZZLE_COMPLETE", "Puzzle Complete!"},
    {"IDS_PUZZLE_DIRECTIONS_1", "Put the picture back together: take a piece from the bar on the left and drop it where it belongs."},
    {"IDS_PUZZLE_DIRECTIONS_2", "Click a piece in this bar to pick it up."},
    {"IDS_PUZZLE_DIRECTIONS_3", "Right-click a piece you carry to turn it."},
    {"IDS_PUZZLE_DIRECTIONS_4", "Move the mouse to the top or bottom of the bar to see more pieces."},
    {"IDS_MATCH3_DIRECTIONS", "Line up three of a kind."},
    {"IDS_MATCH3_DIRECTIONS_1", "Swap two neighbouring cards to make a row of three or more of a kind."},
    {"IDS_MATCH3_DIRECTIONS_2", "This meter fills as you clear cards and sinks while you wait. Fill it to the star."},
    {"IDS_COMBO", "Combo"},
    {"IDS_COMBO_1", "Nice!"},
    {"IDS_COMBO_2", "Super!"},
    {"IDS_COMBO_3", "Mega!"},
    {"IDS_COMBO_4", "Ultra!"},
    {"IDS_COMBO_5", "Ultimate!"},
    {"IDS_FISH_GAME", "Catch the fish that carry the letters of the code word."},
    {"IDS_FISH_CODEWORD", "The code word you are fishing for."},
    {"IDS_FISH_GRAPPLE", "Point at a fish and click to cast the hook; it reels in by itself."},
    {"IDS_FISH_CLOCK", "Catch every letter before the time is up."},
    {"IDS_POPPED", "Popped"},
    {"IDS_FLY_GAME", "Swat the flies before they get away. Hitting several at once earns a bonus."},
    {"IDS_FLIES_NEEDED", "Flies needed"},
    {"IDS_DOUBLE_SWAT", "Double Swat!"},
    {"IDS_TRIPLE_SWAT", "Triple Swat!"},
    {"IDS_QUAD_SWAT", "Quad Swat!"},
    {"IDS_SUPER_SWAT", "Super Swat!"},
    {"IDS_SIMON_DIRECTIONS_1", "Watch the order in which the lights flash."},
    {"IDS_SIMON_DIRECTIONS_2", "Then click them in the same order. A wrong click costs one of your three tries."},
    {"IDS_ROPES_DIRECTIONS_1", "The ropes are tangled: drag the pegs until no rope crosses another."},
    {"IDS_ROPES_DIRECTIONS_2", "Crossing ropes are shown in red."},
    {"IDS_UNCROSS_ROPES", "Uncross the ropes"},

    // ---- Options ----
    {"IDS_NO_WINDOW_MODE", "Window Mode"},
    {"IDS_NO_WINDOW_MODE_MESSAGE", "The game cannot run in a window on this display.&amp;cr;It stays in full screen."},
    {"IDS_3D_NOT_SUPPORTED", "3D Acceleration"},
    {"IDS_3D_NOT_SUPPORTED_MESSAGE", "3D acceleration is not supported on this computer."},
    {"IDS_3D_NOT_RECOMMENDED", "3D Acceleration"},
    {"IDS_3D_NOT_RECOMMENDED_MESSAGE", "3D acceleration is not recommended on this computer.&amp;cr;The game may run slowly or look wrong."},
    {"IDS_MUSIC", "Music"},
    {"IDS_SOUND", "Sound"},

    // ---- Profiles ----
    {"IDS_PROFILE_NEW_NAME", "Enter your name:"},
    {"IDS_PROFILE_EXISTS", "A player with that name already exists."},
    {"IDS_PROFILE_NO_USER_SELECTED", "Please select a player first."},
    {"IDS_PROFILE_CONFIRM_DELETE", "Do you really want to delete the player %s? All progress of %s will be lost."},
    {"IDS_PROFILE_DAMAGED", "Your profile was damaged and could not be read. The damaged file has been kept as %s, and you start again as a new player."},
    {"IDS_PROFILE_DAMAGED_NOT_KEPT", "Your profile was damaged and could not be read, and the damaged file %s could not be kept aside: the disk may be full, or the game's folder cannot be written to. The file is left as it is, and this player cannot play until it can be kept."},
    {"IDS_PROFILE_NOT_SAVED", "The new player could not be saved: the disk may be full, or the game's folder cannot be written to."},
    {"IDS_PROFILE_NOT_DELETED", "The player could not be deleted: the game's folder cannot be written to."},

    // ---- Credits ----
    {"IDS_GAME_DESIGN", "Game Design"},
    {"IDS_PRODUCER", "Producer"},
    {"IDS_PROGRAMMER", "Programming"},
    {"IDS_ART", "Art"},
    {"IDS_ART2", "Additional Art"},
    {"IDS_ART3", "Concept Art"},

    // ---- Editors (debug mode only) ----
    {"IDS_DEBUG_LOAD_LEVEL", "Load Level"},
    {"IDS_DEBUG_SAVE_LEVEL_FILE", "Save Level File"},
    {"IDS_DEBUG_CREATE_NEW_LEVEL", "Create New Level"},
    {"IDS_DEBUG_EDIT_MAP", "Edit Map"},
    {"IDS_DEBUG_EDIT_ROOMS", "Edit Rooms"},
    {"IDS_DEBUG_LEVEL_NOT_FOUND", "The level %s was not found. Create it?"},
    {"IDS_DEBUG_LEVEL_SAVED_AS", "The level was saved as %s."},
    {"IDS_DEBUG_SAVE_LEVEL_AS", "Save the level as:"},
    {"IDS_DEBUG_NEW_LEVEL_NAME", "Name of the new level:"},
    {"IDS_DEBUG_SAVE_MAP", "Save the changes to the map?"},
    {"IDS_DEBUG_ENTER_ROOM_NAME", "Name of the room:"},
    {"IDS_DEBUG_NEW_ITEM", "New Item"},
    {"IDS_DEBUG_NEW_ITEM_NAME", "Name of the new item:"},
    {"IDS_DEBUG_LOAD_BACKGROUND", "Background"},
    {"IDS_DEBUG_SAVE_ROOM_CHANGES", "Save the changes to this room?"},
    {"IDS_DEBUG_SAVE_ROOM_CONFIRM", "Room saved"},
    {"IDS_DEBUG_MAKE_ALL_DECORATIONS", "Make every item of the room a decoration?"},
    {"IDS_DEBUG_CONTROLS_STRING", "^FFFF00^Drag^FFFFFF^ moves, ^FFFF00^wheel^FFFFFF^ turns (Ctrl: scales), ^FFFF00^Up/Down^FFFFFF^ fade (Ctrl: shade), ^FFFF00^[ ]^FFFFFF^ scale,&amp;cr;^FFFF00^D^FFFFFF^ decoration, ^FFFF00^G^FFFFFF^ glow, ^FFFF00^Return^FFFFFF^ additive, ^FFFF00^+/-^FFFFFF^ order, ^FFFF00^Delete^FFFFFF^ removes."},
    {"IDS_EDIT_HALL_DIRECTIONS", "^FFFF00^Drag^FFFFFF^ moves the item, ^FFFF00^wheel^FFFFFF^ turns it (Ctrl: scales), ^FFFF00^Up/Down^FFFFFF^ fade (Ctrl: shade),&amp;cr;^FFFF00^[ ]^FFFFFF^ scale, ^FFFF00^Return^FFFFFF^ additive, ^FFFF00^Delete^FFFFFF^ removes it."},
    {"IDS_EDIT_DOOR_DIRECTIONS", "^FFFF00^Return^FFFFFF^ activates the door, ties it to a room and names it."},
    {"IDS_CHOOSE_LEVEL", "Choose a level"},
    {"IDS_CHOOSE_ROOM", "Choose a room"},
    {"IDS_SELECT_IMAGE", "Select an image"},
};
// clang-format on

bool WriteProperties(Output& out)
{
    // Builds the whole file in one string before any write, so a failure leaves nothing
    // half-written by this function. Keys and texts are pasted in verbatim, with no XML escaping:
    // whatever a text in kTexts holds, such as "&cr;" for a line break, reaches the file exactly
    // as typed.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Property texts of the demo data, written by tools/demodata. -->\n"
                       "<Properties>\n";
    // Writes one String element per table entry, in the table's order. For example, {"IDS_OK",
    // "OK"} becomes `  <String id="IDS_OK">OK</String>`. Duplicate keys are not checked here; a
    // repeated key would be written twice.
    for (const auto& [key, value] : kTexts)
        text += std::string("  <String id=\"") + key + "\">" + value + "</String>\n";
    // The root element is closed only after every entry, so each String element sits inside
    // Properties.
    text += "</Properties>\n";
    // The result is whatever Output::WriteText answers for the path under the output, so the
    // writer reports failure only through that call.
    return out.WriteText("properties/default.xml", text);
}

// Ties WriteProperties to the name "properties". As a namespace-scope object with static storage,
// it is constructed during static initialization, before main runs; the anonymous namespace keeps
// it local to this file.
const WriterRegistration kRegistration("properties", &WriteProperties);
} // namespace

// Looks a key up in the same table the writer puts in the file. The game therefore reads the texts
// this tool reports, raw entities included, since nothing here turns "&cr;" into a line break. The
// returned pointer is to a string literal, so it stays valid for the whole run.
const char* PropertyText(const std::string& key)
{
    // Searches linearly through the table of about 150 entries, comparing std::string with each C
    // string through operator==. The match is exact and case-sensitive, and the first matching
    // entry wins.
    for (const auto& [id, text] : kTexts)
        if (key == id)
            return text;
    // An unknown key gets an empty text rather than a null pointer, so callers can use the result
    // directly. They cannot tell an unknown key from a key whose text is empty, although no entry
    // in the table is empty.
    return "";
}
} // namespace demodata
