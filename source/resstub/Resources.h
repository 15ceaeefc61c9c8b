// Interim resource globals (replaced by the generated binding).
#pragma once

namespace Vexa
{
// Forward declarations are enough, because every global below holds only a pointer or an int.
class Image;
class Font;
// The types follow the same rule as Res.h's generated globals: pictures are Image*, fonts are
// Font* and sounds are plain int ids, each under the name of its resource id.
extern Image* IMAGE_JOKER;
extern Image* IMAGE_KING;
extern Image* IMAGE_QUEEN;
extern Image* IMAGE_JACK;
extern Image* IMAGE_RECT_TILE_SLOT_BG;
extern Image* IMAGE_BUTTON_NORMAL;
extern Image* IMAGE_ELEVATOR_BAR;
extern Image* IMAGE_ELEVATOR_CHARGED;
extern Image* IMAGE_ELEVATOR_NOT_CHARGED;
extern Image* IMAGE_ELEVATOR_GO_ACTIVE;
extern Image* IMAGE_ELEVATOR_GO_DISABLED;
extern Image* IMAGE_ELEVATOR_GO_MOUSE_OVER;
extern Image* IMAGE_FUSE_CHARGED;
extern Image* IMAGE_FUSE_NOT_CHARGED;
extern Image* IMAGE_HALLWAY;
extern Image* IMAGE_MINIGAMES_BAR;
extern Image* IMAGE_MENU_BUTTON;
extern Image* IMAGE_MENU_BUTTON_OVER;
extern Image* IMAGE_PUZZLE_BUTTON;
extern Image* IMAGE_PUZZLE_BUTTON_OVER;
extern Image* IMAGE_FLY_BUTTON;
extern Image* IMAGE_FLY_BUTTON_OVER;
extern Image* IMAGE_SIMON_BUTTON;
extern Image* IMAGE_SIMON_BUTTON_OVER;
extern Image* IMAGE_ROPES_BUTTON;
extern Image* IMAGE_ROPES_BUTTON_OVER;
extern Image* IMAGE_MATCH3_BUTTON;
extern Image* IMAGE_MATCH3_BUTTON_OVER;
extern Image* IMAGE_FISH_BUTTON;
extern Image* IMAGE_FISH_BUTTON_OVER;
// Font globals are pointers to fonts declared only by name here, so a user must include the font
// header before calling through them.
extern Font* FONT_DEFAULT;
extern Font* FONT_CLOCK;
extern Font* FONT_ITEMCOUNT;
// Sounds are int ids, not objects. Under Res.h's rule 0 is both the unbound value and a valid id.
extern int SOUND_MATCH3_POP;
extern int SOUND_MOUSE_CLICK;
extern int SOUND_MOUSE_OVER;
extern int SOUND_ELEVATOR_CHARGED;
extern int SOUND_FUSE_CHARGED;
// The six spark sounds are separate globals, so a caller picking one by number has to map the
// number to a global itself.
extern int SOUND_FUSE_SPARK_1;
extern int SOUND_FUSE_SPARK_2;
extern int SOUND_FUSE_SPARK_3;
extern int SOUND_FUSE_SPARK_4;
extern int SOUND_FUSE_SPARK_5;
extern int SOUND_FUSE_SPARK_6;
extern int SOUND_MATCH3_COMBO_NICE;
extern int SOUND_MATCH3_COMBO_SUPER;
extern int SOUND_MATCH3_COMBO_MEGA;
extern int SOUND_MATCH3_COMBO_ULTRA;
extern int SOUND_MATCH3_COMBO_ULTIMATE;
} // namespace Vexa
