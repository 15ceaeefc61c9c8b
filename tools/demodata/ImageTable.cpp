// The rows of the resource images. Sizes and cel grids follow where and how the screens place them: for
// example the room's sidebar is 150 pixels wide at the right of the 800 x 600 screen, the mini-game
// buttons of the hall stand at y 523 above the 90-pixel bar at the bottom, and the options tabs fit the
// 340-pixel options box.
#include "demodata/ImageTable.h"

#include <cstring>

namespace demodata
{
namespace
{
constexpr uint32_t kBrass = 0xFFB08D57;
constexpr uint32_t kWood = 0xFF6B4428;
constexpr uint32_t kStone = 0xFF6E6A66;
constexpr uint32_t kIron = 0xFF5A6470;
constexpr uint32_t kGreen = 0xFF3F7A3A;
constexpr uint32_t kRed = 0xFF8A2E2A;
constexpr uint32_t kBlue = 0xFF35527E;
constexpr uint32_t kPaper = 0xFFD8C8A0;
constexpr uint32_t kPurple = 0xFF5E3F78;
constexpr uint32_t kTeal = 0xFF2F6F6F;
constexpr uint32_t kLeather = 0xFF3A2A22;
// Dark enough under the light names that the hallway writes on its plates.
constexpr uint32_t kBronze = 0xFF4A3418;
// The hallway writes a door's name 7 pixels in from its plate's top left and the count 7 pixels in from the
// bottom right (14 from the right edge), in the door font of the plate's scale (1, 0.8 and 0.65 of the
// picture: 18, 14 and 11 pixels high). 160 x 60 holds the longest name, "CONSERVATORY" (135, 106 and 87
// pixels wide), with 9 pixels or more to spare right of it and its shadow, and puts the count on a line of
// its own below the name on every scale.

// clang-format off
const ImageRow kImages[] = {
    // ---- Init ----
    {"IMAGE_CUSTOM_POINTER", "images/Init/custom_pointer", 32, 32, 1, 1, "", PaintPointer, "", 0xFFFFE080, Look::Normal},
    {"IMAGE_LOGO", "images/Init/logo", 420, 260, 1, 1, "", PaintLogo, "QUARNEL GAMES", kBrass, Look::Normal},

    // ---- Game: screens and dialogs ----
    {"IMAGE_ARROW", "images/Game/arrow", 72, 52, 1, 1, "", PaintArrow, "right", kBrass, Look::Normal},
    {"IMAGE_ARROW_OVER", "images/Game/arrow_over", 72, 52, 1, 1, "", PaintArrow, "right", kBrass, Look::Over},
    {"IMAGE_BUTTON_NORMAL", "images/Game/button_normal", 170, 160, 1, 1, "", PaintPlaque, "", kWood, Look::Normal},
    {"IMAGE_BUTTON_OVER", "images/Game/button_over", 150, 48, 1, 1, "", PaintButton, "", kWood, Look::Over},
    {"IMAGE_DIALOG_BOX", "images/Game/dialog_box", 120, 120, 1, 1, "", PaintBoxFrame, "", kWood, Look::Normal},
    {"IMAGE_DIALOG_BUTTON", "images/Game/dialog_button", 60, 30, 1, 1, "", PaintButton, "", kWood, Look::Normal},
    {"IMAGE_MENU_BUTTON", "images/Game/menu_button", 126, 22, 1, 1, "", PaintButton, "MENU", kIron, Look::Normal},
    {"IMAGE_MENU_BUTTON_DOWN", "images/Game/menu_button_down", 126, 22, 1, 1, "", PaintButton, "MENU", kIron, Look::Down},
    {"IMAGE_MENU_BUTTON_OVER", "images/Game/menu_button_over", 126, 22, 1, 1, "", PaintButton, "MENU", kIron, Look::Over},

    // ---- Game: hallway ----
    {"IMAGE_HALLWAY", "images/Game/Hallway/hallway", 800, 600, 1, 1, "", PaintHallway, "", 0xFF7A5C48, Look::Normal},
    {"IMAGE_SIDEBAR", "images/Game/sidebar", 150, 600, 1, 1, "", PaintSidebar, "", kWood, Look::Normal},
    {"IMAGE_ROOM_NAME_TEX", "images/Game/Hallway/room_name_tex", 160, 60, 1, 1, "", PaintNamePlate, "", kBronze, Look::Normal},
    {"IMAGE_DOOR1", "images/Game/Hallway/door1", 110, 430, 1, 1, "", PaintDoor, "left", 0xFF5B3520, Look::Normal},
    {"IMAGE_DOOR1_DISABLED", "images/Game/Hallway/door1_disabled", 110, 430, 1, 1, "", PaintDoorDisabled, "left", 0xFF5B3520, Look::Disabled},
    {"IMAGE_DOOR2", "images/Game/Hallway/door2", 62, 310, 1, 1, "", PaintDoor, "left", 0xFF4A3A5A, Look::Normal},
    {"IMAGE_DOOR2_DISABLED", "images/Game/Hallway/door2_disabled", 62, 310, 1, 1, "", PaintDoorDisabled, "left", 0xFF4A3A5A, Look::Disabled},
    {"IMAGE_DOOR3", "images/Game/Hallway/door3", 62, 310, 1, 1, "", PaintDoor, "right", 0xFF3A5A48, Look::Normal},
    {"IMAGE_DOOR3_DISABLED", "images/Game/Hallway/door3_disabled", 62, 310, 1, 1, "", PaintDoorDisabled, "right", 0xFF3A5A48, Look::Disabled},
    {"IMAGE_DOOR4", "images/Game/Hallway/door4", 110, 430, 1, 1, "", PaintDoor, "right", 0xFF6A3028, Look::Normal},
    {"IMAGE_DOOR4_DISABLED", "images/Game/Hallway/door4_disabled", 110, 430, 1, 1, "", PaintDoorDisabled, "right", 0xFF6A3028, Look::Disabled},
    {"IMAGE_DOOR5", "images/Game/Hallway/door5", 40, 215, 1, 1, "", PaintDoor, "left", 0xFF5A5030, Look::Normal},
    {"IMAGE_DOOR5_DISABLED", "images/Game/Hallway/door5_disabled", 40, 215, 1, 1, "", PaintDoorDisabled, "left", 0xFF5A5030, Look::Disabled},
    {"IMAGE_DOOR6", "images/Game/Hallway/door6", 40, 215, 1, 1, "", PaintDoor, "right", 0xFF30405A, Look::Normal},
    {"IMAGE_DOOR6_DISABLED", "images/Game/Hallway/door6_disabled", 40, 215, 1, 1, "", PaintDoorDisabled, "right", 0xFF30405A, Look::Disabled},
    {"IMAGE_MAP_BUTTON", "images/Game/map_button", 100, 40, 1, 1, "", PaintButton, "MAP", kBrass, Look::Normal},
    {"IMAGE_MAP_BUTTON_DOWN", "images/Game/map_button_down", 100, 40, 1, 1, "", PaintButton, "MAP", kBrass, Look::Down},
    {"IMAGE_MAP_BUTTON_OVER", "images/Game/map_button_over", 100, 40, 1, 1, "", PaintButton, "MAP", kBrass, Look::Over},

    // ---- Game: room scene ----
    {"IMAGE_FLASH_LIGHT", "images/Game/Room/flash_light", 220, 220, 1, 1, "", PaintLight, "round", 0xFFFFF4D0, Look::Normal},
    {"IMAGE_HINT_ANIM", "images/Game/Room/hint_anim", 640, 80, 1, 8, "anim=\"loop\" framedelay=\"5\"", PaintHintRing, "", 0xFFFFE070, Look::Normal},
    {"IMAGE_HINT_BUTTON", "images/Game/Room/hint_button", 96, 26, 1, 1, "", PaintButton, "HINT", kTeal, Look::Normal},
    {"IMAGE_HINT_BUTTON_DOWN", "images/Game/Room/hint_button_down", 96, 26, 1, 1, "", PaintButton, "HINT", kTeal, Look::Down},
    {"IMAGE_HINT_BUTTON_OVER", "images/Game/Room/hint_button_over", 96, 26, 1, 1, "", PaintButton, "HINT", kTeal, Look::Over},
    {"IMAGE_HINT_EYE_1", "images/Game/Room/hint_eye_1", 24, 24, 1, 1, "", PaintEye, "", 0xFF3FA0D0, Look::Normal},
    {"IMAGE_HINT_EYE_2", "images/Game/Room/hint_eye_2", 20, 24, 1, 1, "", PaintEye, "", 0xFF5FB070, Look::Normal},
    {"IMAGE_HINT_EYE_3", "images/Game/Room/hint_eye_3", 20, 24, 1, 1, "", PaintEye, "", 0xFFC09030, Look::Normal},
    {"IMAGE_EYE_ANIM", "images/Game/Room/eye_anim", 256, 32, 1, 8, "anim=\"once\" framedelay=\"6\"", PaintEyeClosing, "", 0xFF80C0FF, Look::Normal},
    {"IMAGE_HINT_DLG", "images/Game/Room/hint_dlg", 396, 170, 1, 1, "", PaintHintDialog, "", kLeather, Look::Normal},
    {"IMAGE_HINT_DLG_TOP", "images/Game/Room/hint_dlg_top", 396, 170, 1, 1, "", PaintHintDialog, "top", kLeather, Look::Normal},
    {"IMAGE_HINT_DLG_TOP_REV", "images/Game/Room/hint_dlg_top_rev", 396, 170, 1, 1, "", PaintHintDialog, "top-mirrored", kLeather, Look::Normal},
    {"IMAGE_HINT_DLG_BTN", "images/Game/Room/hint_dlg_btn", 72, 28, 1, 1, "", PaintButton, "", kWood, Look::Normal},

    // ---- Game: elevator and mini-games hall ----
    {"IMAGE_ELEVATOR_BAR", "images/Game/Elevator/elevator_bar", 150, 600, 1, 1, "", PaintSidebar, "", kIron, Look::Normal},
    {"IMAGE_ELEVATOR_DOOR", "images/Game/Elevator/elevator_door", 325, 600, 1, 1, "", PaintElevatorDoor, "", 0xFF7D858C, Look::Normal},
    {"IMAGE_ELEVATOR_LIGHT", "images/Game/Elevator/elevator_light", 320, 140, 1, 1, "", PaintLight, "band", 0xFFFFD890, Look::Normal},
    {"IMAGE_ELEVATOR_CHARGED", "images/Game/Elevator/elevator_charged", 256, 64, 1, 4, "anim=\"pingpong\" framedelay=\"12\"", PaintLamp, "", 0xFF60FF60, Look::Active},
    {"IMAGE_ELEVATOR_NOT_CHARGED", "images/Game/Elevator/elevator_not_charged", 64, 64, 1, 1, "", PaintLamp, "", 0xFFFF5040, Look::Normal},
    {"IMAGE_ELEVATOR_GO_ACTIVE", "images/Game/Elevator/elevator_go_active", 110, 60, 1, 1, "", PaintButton, "GO", kGreen, Look::Normal},
    {"IMAGE_ELEVATOR_GO_DISABLED", "images/Game/Elevator/elevator_go_disabled", 110, 60, 1, 1, "", PaintButton, "GO", kGreen, Look::Disabled},
    {"IMAGE_ELEVATOR_GO_MOUSE_OVER", "images/Game/Elevator/elevator_go_mouse_over", 110, 60, 1, 1, "", PaintButton, "GO", kGreen, Look::Over},
    {"IMAGE_FUSE_CHARGED", "images/Game/Elevator/fuse_charged", 60, 40, 1, 1, "", PaintFuse, "", 0xFFFFC040, Look::Active},
    {"IMAGE_FUSE_NOT_CHARGED", "images/Game/Elevator/fuse_not_charged", 60, 40, 1, 1, "", PaintFuse, "", 0xFF808080, Look::Normal},
    {"IMAGE_MINIGAMES_BAR", "images/Game/MiniGames/minigames_bar", 650, 90, 1, 1, "", PaintPanel, "", kWood, Look::Normal},
    {"IMAGE_PUZZLE_BUTTON", "images/Game/MiniGames/puzzle_button", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_PUZZLE", kBlue, Look::Normal},
    {"IMAGE_PUZZLE_BUTTON_DISABLED", "images/Game/MiniGames/puzzle_button_disabled", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_PUZZLE", kBlue, Look::Disabled},
    {"IMAGE_PUZZLE_BUTTON_OVER", "images/Game/MiniGames/puzzle_button_over", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_PUZZLE", kBlue, Look::Over},
    {"IMAGE_FISH_BUTTON", "images/Game/MiniGames/fish_button", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_FISHING", kTeal, Look::Normal},
    {"IMAGE_FISH_BUTTON_DISABLED", "images/Game/MiniGames/fish_button_disabled", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_FISHING", kTeal, Look::Disabled},
    {"IMAGE_FISH_BUTTON_OVER", "images/Game/MiniGames/fish_button_over", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_FISHING", kTeal, Look::Over},
    {"IMAGE_FLY_BUTTON", "images/Game/MiniGames/fly_button", 384, 80, 1, 4, "anim=\"loop\" framedelay=\"8\"", PaintGameButton, "IDS_MINIGAME_FLYS", kGreen, Look::Normal},
    {"IMAGE_FLY_BUTTON_OVER", "images/Game/MiniGames/fly_button_over", 384, 80, 1, 4, "anim=\"loop\" framedelay=\"8\"", PaintGameButton, "IDS_MINIGAME_FLYS", kGreen, Look::Over},
    {"IMAGE_ROPES_BUTTON", "images/Game/MiniGames/ropes_button", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_ROPES", kRed, Look::Normal},
    {"IMAGE_ROPES_BUTTON_DISABLED", "images/Game/MiniGames/ropes_button_disabled", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_ROPES", kRed, Look::Disabled},
    {"IMAGE_ROPES_BUTTON_OVER", "images/Game/MiniGames/ropes_button_over", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_ROPES", kRed, Look::Over},
    {"IMAGE_MATCH3_BUTTON", "images/Game/MiniGames/match3_button", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_MATCH3", kPurple, Look::Normal},
    {"IMAGE_MATCH3_BUTTON_DISABLED", "images/Game/MiniGames/match3_button_disabled", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_MATCH3", kPurple, Look::Disabled},
    {"IMAGE_MATCH3_BUTTON_OVER", "images/Game/MiniGames/match3_button_over", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAME_MATCH3", kPurple, Look::Over},
    {"IMAGE_SIMON_BUTTON", "images/Game/MiniGames/simon_button", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAMES_SIMON_SAYS", kStone, Look::Normal},
    {"IMAGE_SIMON_BUTTON_DISABLED", "images/Game/MiniGames/simon_button_disabled", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAMES_SIMON_SAYS", kStone, Look::Disabled},
    {"IMAGE_SIMON_BUTTON_OVER", "images/Game/MiniGames/simon_button_over", 110, 70, 1, 1, "", PaintGameButton, "IDS_MINIGAMES_SIMON_SAYS", kStone, Look::Over},

    // ---- Game: mini-game pieces ----
    {"IMAGE_JACK", "images/Game/MiniGames/jack", 50, 50, 1, 1, "", PaintCard, "J", 0xFF60B0FF, Look::Normal},
    {"IMAGE_JOKER", "images/Game/MiniGames/joker", 50, 50, 1, 1, "", PaintCard, "JK", 0xFFE070F0, Look::Normal},
    {"IMAGE_KING", "images/Game/MiniGames/king", 50, 50, 1, 1, "", PaintCard, "K", 0xFFFF6040, Look::Normal},
    {"IMAGE_QUEEN", "images/Game/MiniGames/queen", 50, 50, 1, 1, "", PaintCard, "Q", 0xFF60E060, Look::Normal},
    {"IMAGE_RECT_TILE_SLOT_BG", "images/Game/MiniGames/rect_tile_slot_bg", 50, 50, 1, 1, "", PaintTileSlot, "", 0xFF40384A, Look::Normal},
    {"IMAGE_JIGS", "images/Game/MiniGames/jigs", 40, 80, 4, 2, "", PaintKnobs, "", 0xFFFFFFFF, Look::Normal},
    {"IMAGE_PUZZ_BAR", "images/Game/MiniGames/puzz_bar", 110, 600, 1, 1, "", PaintSidebar, "", 0xFF4A3A2A, Look::Normal},

    // ---- OptionsDlg ----
    {"IMAGE_OPT_DIALOG_BOX", "images/Options/opt_dialog_box", 340, 440, 1, 1, "", PaintBoxFrame, "", kWood, Look::Normal},
    {"IMAGE_OPT_OPTIONS", "images/Options/opt_options", 130, 40, 1, 1, "", PaintButton, "OPTIONS", kBrass, Look::Normal},
    {"IMAGE_OPT_OPTIONS_OVER", "images/Options/opt_options_over", 130, 40, 1, 1, "", PaintButton, "OPTIONS", kBrass, Look::Over},
    {"IMAGE_OPT_OPTIONS_ACTIVE", "images/Options/opt_options_active", 130, 40, 1, 1, "", PaintButton, "OPTIONS", kBrass, Look::Active},
    {"IMAGE_OPT_OPTIONS_ACTIVE_OVER", "images/Options/opt_options_active_over", 130, 40, 1, 1, "", PaintButton, "OPTIONS", kBrass, Look::ActiveOver},
    {"IMAGE_OPT_HELP", "images/Options/opt_help", 96, 40, 1, 1, "", PaintButton, "HELP", kBrass, Look::Normal},
    {"IMAGE_OPT_HELP_OVER", "images/Options/opt_help_over", 96, 40, 1, 1, "", PaintButton, "HELP", kBrass, Look::Over},
    {"IMAGE_OPT_HELP_ACTIVE", "images/Options/opt_help_active", 96, 40, 1, 1, "", PaintButton, "HELP", kBrass, Look::Active},
    {"IMAGE_OPT_HELP_ACTIVE_OVER", "images/Options/opt_help_active_over", 96, 40, 1, 1, "", PaintButton, "HELP", kBrass, Look::ActiveOver},
    {"IMAGE_OPT_MAIN_MENU", "images/Options/opt_main_menu", 136, 36, 1, 1, "", PaintButton, "MAIN MENU", kWood, Look::Normal},
    {"IMAGE_OPT_MAIN_MENU_OVER", "images/Options/opt_main_menu_over", 136, 36, 1, 1, "", PaintButton, "MAIN MENU", kWood, Look::Over},
    {"IMAGE_OPT_CLOSE", "images/Options/opt_close", 96, 36, 1, 1, "", PaintButton, "CLOSE", kWood, Look::Normal},
    {"IMAGE_OPT_CLOSE_OVER", "images/Options/opt_close_over", 96, 36, 1, 1, "", PaintButton, "CLOSE", kWood, Look::Over},
    {"IMAGE_OPT_LEFT_ARROW", "images/Options/opt_left_arrow", 22, 22, 1, 1, "", PaintArrow, "left", kBrass, Look::Normal},
    {"IMAGE_OPT_LEFT_ARROW_OVER", "images/Options/opt_left_arrow_over", 22, 22, 1, 1, "", PaintArrow, "left", kBrass, Look::Over},
    {"IMAGE_OPT_RIGHT_ARROW", "images/Options/opt_right_arrow", 22, 22, 1, 1, "", PaintArrow, "right", kBrass, Look::Normal},
    {"IMAGE_OPT_RIGHT_ARROW_OVER", "images/Options/opt_right_arrow_over", 22, 22, 1, 1, "", PaintArrow, "right", kBrass, Look::Over},
    {"IMAGE_OPT_SLIDER_TRACK", "images/Options/opt_slider_track", 200, 20, 1, 1, "", PaintSliderTrack, "", kIron, Look::Normal},
    {"IMAGE_OPT_SLIDER_THUMB", "images/Options/opt_slider_thumb", 18, 26, 1, 1, "", PaintSliderThumb, "", kBrass, Look::Normal},
    {"IMAGE_OPT_CHECK_BOX_UNCHECKED", "images/Options/opt_check_box_unchecked", 28, 28, 1, 1, "", PaintCheckbox, "", kPaper, Look::Normal},
    {"IMAGE_OPT_CHECK_BOX_CHECKED", "images/Options/opt_check_box_checked", 28, 28, 1, 1, "", PaintCheckbox, "", kPaper, Look::Active},
    {"IMAGE_OPT_CHAINS", "images/Options/opt_chains", 256, 92, 1, 1, "", PaintChains, "", kIron, Look::Normal},
    {"IMAGE_OPT_FULLSCREEN", "images/Options/opt_fullscreen", 120, 22, 1, 1, "", PaintTitle, "Full screen", 0xFFF2CFA0, Look::Normal},
    {"IMAGE_OPT_MUSIC_VOL", "images/Options/opt_music_vol", 150, 22, 1, 1, "", PaintTitle, "Music volume", 0xFFF2CFA0, Look::Normal},
    {"IMAGE_OPT_SOUND_VOL", "images/Options/opt_sound_vol", 150, 22, 1, 1, "", PaintTitle, "Sound volume", 0xFFF2CFA0, Look::Normal},
    {"IMAGE_OPT_SCALE_BLUE_LIGHT", "images/Options/opt_scale_blue_light", 16, 16, 1, 1, "", PaintLamp, "", 0xFF5090FF, Look::Normal},
    {"IMAGE_OPT_SCALE_GREEN_LIGHT", "images/Options/opt_scale_green_light", 16, 16, 1, 1, "", PaintLamp, "", 0xFF50FF70, Look::Normal},

    // ---- User_TopPlayers ----
    {"IMAGE_USER_DLG_BACKGROUND", "images/User_TopPlayers/user_dlg_background", 392, 400, 1, 1, "", PaintBoxFrame, "", kWood, Look::Normal},
    {"IMAGE_USER_SELECT_USER", "images/User_TopPlayers/user_select_user", 142, 50, 1, 1, "", PaintTitle, "Players", 0xFFF6DCAB, Look::Active},
    {"IMAGE_USER_TOP_PLAYERS", "images/User_TopPlayers/user_top_players", 116, 50, 1, 1, "", PaintTitle, "Top Players", 0xFFF6DCAB, Look::Active},
    {"IMAGE_USER_NEW", "images/User_TopPlayers/user_new", 120, 22, 1, 1, "", PaintButton, "NEW", kWood, Look::Normal},
    {"IMAGE_USER_NEW_MOUSE_OVER", "images/User_TopPlayers/user_new_mouse_over", 120, 22, 1, 1, "", PaintButton, "NEW", kWood, Look::Over},
    {"IMAGE_USER_DELETE", "images/User_TopPlayers/user_delete", 120, 22, 1, 1, "", PaintButton, "DELETE", kWood, Look::Normal},
    {"IMAGE_USER_DELETE_MOUSE_OVER", "images/User_TopPlayers/user_delete_mouse_over", 120, 22, 1, 1, "", PaintButton, "DELETE", kWood, Look::Over},
    {"IMAGE_USER_OK", "images/User_TopPlayers/user_ok", 120, 22, 1, 1, "", PaintButton, "OK", kWood, Look::Normal},
    {"IMAGE_USER_OK_MOUSE_OVER", "images/User_TopPlayers/user_ok_mouse_over", 120, 22, 1, 1, "", PaintButton, "OK", kWood, Look::Over},
    {"IMAGE_USER_CANCEL", "images/User_TopPlayers/user_cancel", 120, 22, 1, 1, "", PaintButton, "CANCEL", kWood, Look::Normal},
    {"IMAGE_USER_CANCEL_MOUSE_OVER", "images/User_TopPlayers/user_cancel_mouse_over", 120, 22, 1, 1, "", PaintButton, "CANCEL", kWood, Look::Over},
    {"IMAGE_USER_CONTINUE", "images/User_TopPlayers/user_continue", 242, 30, 1, 1, "", PaintButton, "CONTINUE", kWood, Look::Normal},
    {"IMAGE_USER_CONTINUE_MOUSE_OVER", "images/User_TopPlayers/user_continue_mouse_over", 242, 30, 1, 1, "", PaintButton, "CONTINUE", kWood, Look::Over},

    // ---- MainMenu ----
    {"IMAGE_MENU_BACKGROUND", "images/MainMenu/menu_background", 800, 600, 1, 1, "", PaintMenuBackground, "", 0xFF1C2238, Look::Normal},
    {"IMAGE_MENU_MALE", "images/MainMenu/menu_male", 240, 420, 1, 1, "", PaintFigure, "", 0xFF20242E, Look::Normal},
    {"IMAGE_MENU_PLAY_GAME", "images/MainMenu/menu_play_game", 190, 64, 1, 1, "", PaintButton, "PLAY", kStone, Look::Normal},
    {"IMAGE_MENU_PLAY_GAME_OVER", "images/MainMenu/menu_play_game_over", 190, 64, 1, 1, "", PaintButton, "PLAY", kStone, Look::Over},
    {"IMAGE_MENU_OPTIONS", "images/MainMenu/menu_options", 144, 64, 1, 1, "", PaintButton, "OPTIONS", kStone, Look::Normal},
    {"IMAGE_MENU_OPTIONS_OVER", "images/MainMenu/menu_options_over", 144, 64, 1, 1, "", PaintButton, "OPTIONS", kStone, Look::Over},
    {"IMAGE_MENU_PROFILE", "images/MainMenu/menu_profile", 180, 40, 1, 1, "", PaintButton, "PROFILE", kStone, Look::Normal},
    {"IMAGE_MENU_PROFILE_OVER", "images/MainMenu/menu_profile_over", 180, 40, 1, 1, "", PaintButton, "PROFILE", kStone, Look::Over},
    {"IMAGE_MENU_TOP_PLAYERS", "images/MainMenu/menu_top_players", 170, 60, 1, 1, "", PaintButton, "TOP PLAYERS", kStone, Look::Normal},
    {"IMAGE_MENU_TOP_PLAYERS_OVER", "images/MainMenu/menu_top_players_over", 170, 60, 1, 1, "", PaintButton, "TOP PLAYERS", kStone, Look::Over},
    {"IMAGE_MENU_CREDITS", "images/MainMenu/menu_credits", 130, 50, 1, 1, "", PaintButton, "CREDITS", kStone, Look::Normal},
    {"IMAGE_MENU_CREDITS_OVER", "images/MainMenu/menu_credits_over", 130, 50, 1, 1, "", PaintButton, "CREDITS", kStone, Look::Over},
    {"IMAGE_MENU_EXIT", "images/MainMenu/menu_exit", 140, 50, 1, 1, "", PaintButton, "EXIT", kStone, Look::Normal},
    {"IMAGE_MENU_EXIT_OVER", "images/MainMenu/menu_exit_over", 140, 50, 1, 1, "", PaintButton, "EXIT", kStone, Look::Over},
};
// clang-format on
} // namespace

// Transparent margins around what the painter draws, where the game's geometry would otherwise put a
// picture partly off the screen or over its neighbours:
//   - the main menu puts OPTIONS at (-4, 600 - height + 21) and CREDITS at (800 - width, 600 - height + 9);
//   - the plate under the links of the story screen and the mini-games is drawn with the picture's bottom
//     right corner on the screen's (its links, 100 pixels wide, stand at (652, 565) and, on the mirrored
//     plate at the bottom left, at (40, 565)); the fly game draws it flipped with its top on the top edge
//     under its clock, Simon says mirrored at (0, 440) under its tries line, centred 25 pixels right of the
//     line's 25-pixel indent ("Tries left: 3" in the item-count font, 25 to 160 with its shadow). A plate
//     151 x 40 at 2 from the left and 117 from the top lies under both links within 6 pixels of their
//     middles, holds the tries line with 8 pixels to spare on either side, and keeps 3 pixels clear of the
//     screen's bottom and 17 of its sides;
//   - the room puts MAP at (695, 550) in the sidebar, whose frame's inner edge is 10 pixels from the
//     sidebar's right and bottom edges, under MENU (662, 530, 126 x 22): the plate keeps inside the frame
//     and below MENU, right-aligned with it;
//   - Top Players puts CONTINUE at (392 - width - 75, ...) in its 392-pixel dialog: a 242-pixel picture
//     centres its plate under the dialog's title, at 196;
//   - the hallway's plates of doors 2 and 3 reach down to y 211 and 210, over the tops of the far doors 5
//     and 6 (at y 192 and 191 beside them): those doors begin 21 pixels lower in their pictures.
const ImagePadding kPaddings[] = {
    {"IMAGE_BUTTON_NORMAL", 2, 117, 17, 3},
    {"IMAGE_MENU_OPTIONS", 4, 0, 0, 21},
    {"IMAGE_MENU_OPTIONS_OVER", 4, 0, 0, 21},
    {"IMAGE_MENU_CREDITS", 0, 0, 0, 9},
    {"IMAGE_MENU_CREDITS_OVER", 0, 0, 0, 9},
    {"IMAGE_MAP_BUTTON", 0, 5, 8, 3},
    {"IMAGE_MAP_BUTTON_DOWN", 0, 5, 8, 3},
    {"IMAGE_MAP_BUTTON_OVER", 0, 5, 8, 3},
    {"IMAGE_USER_CONTINUE", 46, 0, 46, 0},
    {"IMAGE_USER_CONTINUE_MOUSE_OVER", 46, 0, 46, 0},
    {"IMAGE_DOOR5", 0, 21, 0, 0},
    {"IMAGE_DOOR5_DISABLED", 0, 21, 0, 0},
    {"IMAGE_DOOR6", 0, 21, 0, 0},
    {"IMAGE_DOOR6_DISABLED", 0, 21, 0, 0},
};

const ImageRow* FindImageRow(const std::string& id)
{
    for (const ImageRow& row : kImages)
        if (id == row.mId)
            return &row;
    return nullptr;
}

ImagePadding FindImagePadding(const std::string& id)
{
    for (const ImagePadding& padding : kPaddings)
        if (id == padding.mId)
            return padding;
    return ImagePadding{id.c_str(), 0, 0, 0, 0};
}
} // namespace demodata
