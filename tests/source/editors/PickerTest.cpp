// The editors' file pickers: which files a folder lists and how, the three pickers' folders and headers,
// and what a run returns for the clicks and the closing button.
#include "EditorFixtures.h"

#include <algorithm>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "editors/ChooseImageDlg.h"
#include "editors/ChooseLevelDlg.h"
#include "editors/ChooseRoomDlg.h"
#include "editors/EditorNames.h"
#include "widgets/ListWidget.h"

using editortest::App;
using editortest::EditorTest;

namespace
{
// Runs an image picker's ListFiles on a bare list widget and returns the lines it filled, so the
// listing rule is checked without a dialog being shown.
std::vector<std::string> Listed(const std::string& folder, const std::string& extension)
{
    Dialogs::ChooseImageDlg dialog;
    Vexa::ListWidget list(0, nullptr, nullptr);
    dialog.ListFiles(&list, folder, extension);
    return list.mLines;
}

// Creates a new temporary folder that holds each named file, each one byte long; a failed write
// fails the test, but the folder is still returned.
std::string Folder(const std::vector<std::string>& files)
{
    const std::string folder = gmtest::MakeTempDir("picker");
    for (const std::string& file : files)
        EXPECT_TRUE(gmtest::WriteFile(folder + "/" + file, "x"));
    return folder;
}
} // namespace

TEST_F(EditorTest, ListFilesOffersNamesWithoutExtensionsInByteOrder)
{
    // In byte order, capitals come before lower case and '1' before '2', so Room10 precedes Room2
    // and Zeta precedes a_b; names starting with a dot or underscore, or ending in an underscore
    // once cut, are expected to be absent.
    const std::string folder =
        Folder({"kitchen.jpg", "kitchen_.png", "_kitchen.png", ".hidden.png", "abcd", "abc", "Room2.xml",
                "Room10.xml", "attic.png", "Zeta.png", "hall.jpeg", "a_b.png"});
    // The "*" listing shows the subfolder as "sub", so a folder's name is cut like a file's.
    Vexa::MkDir(folder + "/sub.dir");
    // Four characters: listed as an empty line; fewer: whole. hall.jpeg loses four characters only.
    EXPECT_EQ(Listed(folder, "*"), (std::vector<std::string>{"", "Room10", "Room2", "Zeta", "a_b", "abc",
                                                             "attic", "hall.", "kitchen", "sub"}));
    // The extension filter keeps only the two xml files, still in byte order.
    EXPECT_EQ(Listed(folder, "xml"), (std::vector<std::string>{"Room10", "Room2"}));
    // A missing folder and a 2000-character path both give an empty list instead of failing.
    EXPECT_TRUE(Listed(folder + "/missing", "*").empty());
    EXPECT_TRUE(Listed(std::string(2000, 'a'), "*").empty());
}

TEST_F(EditorTest, PickersListTheirFoldersUnderTheirHeaders)
{
    // Each picker is closed at once, so it returns an empty name and records its header followed
    // by " | " and an empty text.
    Answer({"1001"});
    EXPECT_EQ(Dialogs::ChooseRoomDlg::GetRoomName(), "");
    Answer({"1001"});
    EXPECT_EQ(Dialogs::ChooseLevelDlg::GetLevelName(), "");
    Answer({"1001"});
    EXPECT_EQ(Dialogs::ChooseImageDlg::GetImageName(""), "");
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], App().GetString("IDS_CHOOSE_ROOM") + " | ");
    EXPECT_EQ(asked[1], App().GetString("IDS_CHOOSE_LEVEL") + " | ");
    EXPECT_EQ(asked[2], App().GetString("IDS_SELECT_IMAGE") + " | ");

    // The room and level pickers list the demo's files, the image picker "images/rooms"; names without
    // extensions, in byte order, the separate alpha picture left out.
    auto has = [](const std::vector<std::string>& lines, const std::string& line)
    { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Each run is expected to leave exactly one recorded listing, and the checks below read that
    // listing.
    Answer({"pick:house_attic", "1001"});
    Dialogs::ChooseRoomDlg::GetRoomName();
    ASSERT_EQ(App().mPickerLines.size(), 1u);
    const std::vector<std::string> rooms = App().mPickerLines[0];
    EXPECT_TRUE(std::is_sorted(rooms.begin(), rooms.end()));
    EXPECT_TRUE(has(rooms, "house_kitchen"));
    EXPECT_FALSE(has(rooms, "house_kitchen.xml"));
    Answer({"pick:Level1", "1001"});
    Dialogs::ChooseLevelDlg::GetLevelName();
    ASSERT_EQ(App().mPickerLines.size(), 1u);
    // Byte order puts Level10 directly after its prefix Level1 and ahead of Level2.
    EXPECT_EQ(App().mPickerLines[0].size(), 15u);
    EXPECT_EQ(App().mPickerLines[0][1], "Level10");
    Answer({"pick:globe", "1001"});
    Dialogs::ChooseImageDlg::GetImageName("");
    ASSERT_EQ(App().mPickerLines.size(), 1u);
    const std::vector<std::string> pictures = App().mPickerLines[0];
    EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end()));
    for (const char* picture : {"bare_cellar", "bare_study", "chest", "globe", "teapot"})
        EXPECT_TRUE(has(pictures, picture)) << picture;
    EXPECT_FALSE(has(pictures, "teapot_"));
}

TEST_F(EditorTest, PickerReturnsTheLastClickedLineOnlyForOk)
{
    struct Case
    {
        std::vector<std::string> answers;
        const char* chosen;
    };
    // One pick followed by "1000" returns that line, and the same pick followed by "1001" returns
    // nothing; with two picks the later line is returned, and with no pick the result is empty
    // even after "1000".
    const Case cases[] = {
        {{"pick:globe", "1000"}, "globe"},
        {{"pick:globe", "1001"}, ""},
        {{"pick:globe,chest", "1000"}, "chest"},
        {{"1000"}, ""},
    };
    for (const Case& c : cases)
    {
        Answer(c.answers);
        EXPECT_EQ(Dialogs::ChooseImageDlg::GetImageName("images/rooms"), c.chosen) << c.answers[0];
        // Processing the safe-delete list must leave the dialog map empty, so no picker dialog
        // outlives its run.
        App().ProcessSafeDeleteList();
        EXPECT_TRUE(App().mDialogMap.empty());
    }
}

TEST_F(EditorTest, TypedNamesStayInTheirFolder)
{
    const struct
    {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"attic", "attic"}, {"Room 2", "Room 2"}, {"..", ""},     {".", ""},    {"", ""},       {"../x", ""},
        {"a/b", ""},        {"a\\b", ""},         {"/etc/x", ""}, {"a\nb", ""}, {"..x", "..x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameEditors::CheckedName(c.typed), c.kept) << c.typed;
}
