// GameScreens::RoomViewer: the screen of one room: the room picture with its scene items on the left, the
// sidebar (clock, hint eyes, items to find, silhouettes, buttons) on the right; click resolution, misses,
// hints, the found sequence with the last-item celebration, drawing, the room file and the room record.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class Graphics;
class Image;
class XMLElement;
class XMLParser;
} // namespace Vexa

namespace GameItems
{
class Item;
}

namespace GamePlay
{
class CurrentGameState;
}

namespace Kelv
{
class kelvParticleManager;
class kelvParticleSystem;
} // namespace Kelv

namespace GameScreens
{
class HintWidget;
class RoomListener;

// The room covers the whole window (800 x 600); room coordinates are window coordinates. Play counts in
// update ticks (100 per second) of the room widget's own update count.
//
// Ownership: the room owns its background picture, every item of mItems and mSilhouettes, the particle
// systems of both layers, the particle manager and the buttons it adds as children. mBonusItems points
// into mItems and mSilhouettes. An index of mItems is in at most one of mHiddenItems and mFoundItems.
// The hint markers of mHintWidgets are not owned: each one leaves the list when it is deleted, and those
// still showing when the room is deleted are taken off the widget manager with it. Main thread only.
class RoomViewer : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    // Button ids of the play buttons.
    enum
    {
        BUTTON_HINT = 0,
        BUTTON_MAP = 1,
        BUTTON_MAIN_MENU = 2
    };

    RoomListener* mListener;                // not owned; required
    GamePlay::CurrentGameState* mGameState; // the listener when it is the game model, else null
    Vexa::Image* mBackgroundPicture;        // owned
    std::string mBackgroundPath;
    int mItemsNeeded; // ordinary items chosen for the hidden list
    std::string mRoomPath;
    int mMusicId; // -1: no music
    std::string mMusicPath;
    std::vector<GameItems::Item*> mItems;       // owned, file order (the drawing order)
    std::vector<int> mHiddenItems;              // indices into mItems still to find, in list order
    std::vector<int> mFoundItems;               // indices into mItems, in the order found
    std::vector<GameItems::Item*> mSilhouettes; // owned
    std::vector<GameItems::Item*> mBonusItems;  // not owned; bonus kinds not yet found
    GameItems::Item* mSelectedItem;             // the item in its found sequence (the editor's selection)
    bool mLastItemMode;
    int mLastItemDarkness;                       // 0 to 225 in steps of 15
    Kelv::kelvParticleManager* mParticleManager; // owned; the celebration's fountains
    std::deque<unsigned int> mMissClickTicks;    // update counts of the last missed clicks, at most three
    bool mRoomCreationMode;
    int mLastMouseX;
    int mLastMouseY;
    bool mRoomComplete;
    int mEyeAnimTime; // time of the spent hint eye's closing animation; large when not running
    bool mFlashlightMode;
    int mFlashlightDarkness;
    bool mDiffMode;
    Vexa::TPoint<int> mMirrorOffset; // between the two copies of a doubled picture; (0, 0) not doubled
    bool mSilhouettesInOrder;
    int mBlinkTimer;
    int mBlinkCount;
    bool mBlinking;
    std::vector<Kelv::kelvParticleSystem*> mParticleLayer1; // owned; drawn with the scene
    std::vector<Kelv::kelvParticleSystem*> mParticleLayer2; // owned; drawn over every widget
    std::vector<std::string> mParticlePaths1;               // parallel to mParticleLayer1
    std::vector<std::string> mParticlePaths2;               // parallel to mParticleLayer2
    std::vector<HintWidget*> mHintWidgets;                  // this room's hint markers not yet deleted

    explicit RoomViewer(RoomListener* listener);
    ~RoomViewer() override;
    RoomViewer(const RoomViewer&) = delete;
    RoomViewer& operator=(const RoomViewer&) = delete;

    // ---- Widget ----
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void DrawOverlay(Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void LostFocus() override;
    void MouseMove(int x, int y) override;
    using Vexa::Widget::MouseDown;
    using Vexa::Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    // ---- Room creation mode (the editor; only the game model's debug mode turns it on) ----
    // The editor keys on the selected item; in play keys are ignored.
    void KeyDown(Vexa::KeyCode key) override;
    // Moves the selected item while the pointer stays over it.
    void MouseDrag(int x, int y) override;
    // Turns the selected item, or with Control held scales it.
    void MouseWheel(int delta) override;

    // ---- Room ----
    virtual int GetNumItemsLeft();
    // Complete without sound or report; the game model calls it when the level's last item was found.
    virtual void ForceRoomComplete();
    // Chooses the items to find: mItemsNeeded ordinary items in random order, then every item that has a
    // silhouette, in file order.
    virtual void SetHiddenItems();
    virtual void SetRoomCreationMode(bool on);
    // Empties the room: picture, items, silhouettes, lists, particles, selection and click history.
    virtual void ResetRoom();
    // The end of an item's found sequence.
    virtual void FoundItem(GameItems::Item* item);
    virtual std::string GetRoomPath();
    // Doubles a room picture smaller than the play area and sets mMirrorOffset.
    virtual void CheckBGPicture();
    // The click resolver of play.
    virtual void SelectItemAt(int x, int y);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    virtual void ParseSilhouttes(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    virtual void ParseParticle(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    // Loads a room file ("data/rooms/%s.xml"); a file that cannot be read leaves the scene as it was.
    virtual void ParseXML(std::string path);
    // Writes the scene as a room file; a file that cannot be created leaves mRoomPath as it was.
    virtual void SaveXML(std::string path);
    // Writes the room file, asking for the room's name first when the room has no path.
    virtual void Save();
    // A new item of the kind the element's item_type names, not yet parsed; bonus kinds are also
    // appended to mBonusItems.
    virtual GameItems::Item* CreateNewItem(Vexa::XMLElement* element);
    void ButtonPress(int id) override;
    void ButtonMouseEnter(int id) override;
    // Registers a miss.
    virtual void RandomClick();
    // The first silhouette with the item's name, or null.
    virtual GameItems::Item* HasSilhouette(GameItems::Item* item);
    // Whether the item may be found now under the order of the silhouettes.
    virtual bool SilhouetteActive(GameItems::Item* item);
    // Word-wrapped text centred in rect, with a shadow 2 pixels right and down. The last argument is not
    // read.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, Vexa::Color shadow, int unused);

    // The room file's items_needed, or -1 when the file cannot be read or has none.
    static int GetNumHiddenItems(std::string path);

protected:
    // May the item be found now: it has no silhouette or its silhouette is the active one.
    bool MayBeFound(GameItems::Item* item);
    // Hit test of one list in list order; the first item that contains (x, y) and may be found.
    GameItems::Item* HitItem(int x, int y, bool hiddenList);
    // Selection of a hit item: opaque, full colour, its silhouettes revealed, the sound.
    void Select(GameItems::Item* item, int sound);
    void CreatePlayButtons();
    void CreateEditorButtons();
    bool HasChildButtons();

    // ---- Room creation mode ----
    // Selection by a click: the first item under the pointer, a Control-click moving on to the next one.
    void EditorMouseUp(int x, int y);
    // The actions of the editor buttons 1, 3, 5, 6 and 8.
    void EditorButtonPress(int id);
    // The next item after the selected one, through mItems and then mSilhouettes and round again, that
    // contains (x, y); null when none other does.
    GameItems::Item* NextItemAt(int x, int y);
    // Takes the item out of every list (the hidden and found indices follow the items that move up),
    // deletes it and clears the selection.
    void DeleteItem(GameItems::Item* item);
    // Swaps two entries of mItems and the indices that refer to them.
    void SwapItems(size_t a, size_t b);
    void TakeFocus();

    // ---- Found sequence ----
    void RunFoundSequence();
    bool IsLastItem(GameItems::Item* item);
    void FadeStep(GameItems::Item* item);
    void FlightStep(GameItems::Item* item);

    // ---- Drawing ----
    void DrawScene(Vexa::Graphics* g);
    void DrawSilhouettes(Vexa::Graphics* g);
    void DrawEyes(Vexa::Graphics* g);
    void DrawSidebarTexts(Vexa::Graphics* g);
    void DrawItemList(Vexa::Graphics* g);
    void DrawEditorItemNames(Vexa::Graphics* g);
    void DrawFoundItem(Vexa::Graphics* g);
    void DrawEditorSelection(Vexa::Graphics* g);
    void DrawNotice(Vexa::Graphics* g, const std::string& title, const std::string& line);
    // The heading text drawn four times in place (thicker and brighter than one pass).
    void DrawHeading(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text);

    // ---- Room record ----
    void ReadParticlePaths(std::istream& in, std::vector<std::string>& paths,
                           std::vector<Kelv::kelvParticleSystem*>& layer);
    friend std::ostream& operator<<(std::ostream& out, const RoomViewer& room);
    friend std::istream& operator>>(std::istream& in, RoomViewer& room);
};

// The room record of saved games (plain text, one value per line; item records are the items' own).
std::ostream& operator<<(std::ostream& out, const RoomViewer& room);
// Reads one record into a room just constructed. A damaged record stops at its first failed read: what
// was read before it stays; indices outside the item list or repeated are dropped.
std::istream& operator>>(std::istream& in, RoomViewer& room);
} // namespace GameScreens
