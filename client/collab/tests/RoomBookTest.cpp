// The room address book: what start-up reads from [RoomConfig] (bounded counts, whole values, missing keys),
// and that a start and shutdown leave the file byte for byte as it was unless a row changed.
#include <gtest/gtest.h>
#include <string>
#include "DlgRoomList.h"
#include "EnglishTexts.h"
#include "RoomBook.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
std::string Section(const std::string& strLines)
{
    // Puts an [appinfo] section before [RoomConfig], so the room keys are not the file's only
    // section.
    return "[appinfo]\r\nDsSvrPort=8875\r\n[RoomConfig]\r\n" + strLines;
}

// Room 0 has all six columns, room 1 only three, and RoomName5 lies past the count of 2 and must
// not be read.
const std::string kTwoRooms = Section("RoomCount=2\r\n"
                                      "RoomName0=East\r\nRoomIP0=10.0.0.1\r\nRoomID0=7\r\nUserName0=ann\r\n"
                                      "UserPassw0=secret\r\nPromptMsg0=Welcome\r\n"
                                      "RoomName1=West\r\nRoomIP1=10.0.0.2\r\nRoomID1=8\r\n"
                                      "RoomName5=Stale\r\n");
} // namespace

TEST(RoomBookTest, TheCountDecidesHowManyRoomsAreRead)
{
    TempDir dir("roombook");
    const std::string strIni = dir.File("Quenlori.ini");
    struct Case
    {
        const char* pszCount; // the RoomCount line, or "" for none
        size_t nRows;
    } cases[] = {
        {"", 0}, {"RoomCount=0\r\n", 0}, {"RoomCount=-1\r\n", 0}, {"RoomCount=abc\r\n", 0},
        {"RoomCount=3\r\n", 3}, {"RoomCount=2147483647\r\n", RoomBook::MAX_ROOMS},
    };
    // A missing, zero, negative or non-numeric count gives no rows; a count of 3 gives three rows
    // though only room 0 is stored, and the largest int is capped at MAX_ROOMS.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCount);
        ASSERT_TRUE(WriteWholeFile(strIni, Section(std::string(c.pszCount) + "RoomName0=East\r\n")));
        RoomBook book;
        book.Load(strIni.c_str());
        ASSERT_EQ(c.nRows, book.Rows().size());
        // Only counts of 2 or more produce a row past the stored room to check.
        if (c.nRows >= 2)
        {
            EXPECT_STREQ("East", book.Rows()[0].astrText[0]);
            for (int col = 0; col < RoomEntry::COLUMNS; col++)
                EXPECT_TRUE(book.Rows()[1].astrText[col].IsEmpty()) << "a room past the stored ones is empty";
        }
    }
}

TEST(RoomBookTest, ValuesAreReadWholeAndInColumnOrder)
{
    TempDir dir("roombook");
    const std::string strIni = dir.File("Quenlori.ini");
    const std::string str300(300, 'x');
    // Room 1 gets a 300-character prompt message.
    ASSERT_TRUE(WriteWholeFile(strIni, kTwoRooms + "PromptMsg1=" + str300 + "\r\n"));
    RoomBook book;
    book.Load(strIni.c_str());
    ASSERT_EQ(2u, book.Rows().size());
    // Columns in order: room name, address, ID, user name, password, prompt message.
    const char* const kFirst[] = {"East", "10.0.0.1", "7", "ann", "secret", "Welcome"};
    for (int col = 0; col < RoomEntry::COLUMNS; col++)
        EXPECT_STREQ(kFirst[col], book.Rows()[0].astrText[col]) << col;
    EXPECT_EQ(300, book.Rows()[1].astrText[5].GetLength()) << "no 255-character cut";
    // Key joins the column's key name with the room index: column 4 of room 4 is UserPassw4.
    EXPECT_STREQ("UserPassw4", RoomBook::Key(4, 4));
}

TEST(RoomBookTest, SavingWritesTheCountAndEveryKeyAndLeavesRoomsPastIt)
{
    TempDir dir("roombook");
    const std::string strIni = dir.File("Quenlori.ini");
    // Three rooms counted, room 1 absent from the file, room 2 named, and room 5 past the count.
    ASSERT_TRUE(WriteWholeFile(strIni, Section("RoomCount=3\r\nRoomName0=East\r\nRoomName2=Third\r\nRoomName5=Stale\r\n")));
    RoomBook book;
    book.Load(strIni.c_str());
    ASSERT_EQ(3u, book.Rows().size());
    // Keeps the first two rows and renames the second, so saving writes a count of 2.
    std::vector<RoomEntry> rows(book.Rows().begin(), book.Rows().begin() + 2);
    rows[1].astrText[0] = "Second";
    book.SetRows(rows);
    book.Save(strIni.c_str());
    RoomBook back;
    back.Load(strIni.c_str());
    ASSERT_EQ(2u, back.Rows().size());
    // SameRows compares the reloaded rows with the saved ones.
    EXPECT_TRUE(back.SameRows(book));
    char sz[64] = {0};
    // Save leaves the keys of rooms past the new count in place.
    GetPrivateProfileStringA("RoomConfig", "RoomName2", "", sz, sizeof(sz), strIni.c_str());
    EXPECT_STREQ("Third", sz) << "a room past the count stays";
    // The default "missing" would come back if the key were absent; the empty result shows the key
    // was written with an empty value.
    GetPrivateProfileStringA("RoomConfig", "PromptMsg1", "missing", sz, sizeof(sz), strIni.c_str());
    EXPECT_STREQ("", sz) << "an empty column is written as an empty key";
}

// The window as the main dialog makes it: hidden, its rows from the file; destroying it writes nothing when no
// row changed (long values and passwords stay as the user wrote them), and writes the rows when one did.
TEST(RoomBookTest, TheWindowShowsTheRoomsAndWritesBackOnlyChangedRows)
{
    UseEnglishTexts();
    TempDir dir("roombook");
    const std::string strIni = dir.File("Quenlori.ini");
    const std::string strText = kTwoRooms + "PromptMsg1=" + std::string(300, 'y') + "\r\n";
    ASSERT_TRUE(WriteWholeFile(strIni, strText));
    {
        // Given the ini path, the window loads its rows from the file.
        CDlgRoomList dlg(NULL, strIni.c_str());
        ASSERT_TRUE(dlg.CreateHidden(NULL));
        EXPECT_FALSE(dlg.IsWindowVisible());
        ASSERT_EQ(2, dlg.m_list.GetItemCount());
        EXPECT_STREQ("East", dlg.m_list.GetItemText(0, 0));
        EXPECT_STREQ("10.0.0.2", dlg.m_list.GetItemText(1, 1));
        // A stored password is shown as "******"; room 1 has none and shows an empty cell.
        EXPECT_STREQ("******", dlg.m_list.GetItemText(0, 4)) << "the password is not shown";
        EXPECT_STREQ("", dlg.m_list.GetItemText(1, 4));
        EXPECT_EQ(300, dlg.m_list.GetItemText(1, 5).GetLength());
        dlg.DestroyWindow();
    }
    // Compared byte for byte with the text written above, the 300-character value and the password
    // included.
    EXPECT_EQ(strText, ReadWholeFile(strIni)) << "the file is unchanged after start and shutdown";

    {
        CDlgRoomList dlg(NULL, strIni.c_str());
        ASSERT_TRUE(dlg.CreateHidden(NULL));
        std::vector<RoomEntry> rows = dlg.Book().Rows();
        rows[0].astrText[2] = "70";
        // SetRows updates the list at once; the changed rows reach the file when the dialog is
        // destroyed at the end of the block.
        dlg.SetRows(rows);
        EXPECT_STREQ("70", dlg.m_list.GetItemText(0, 2));
    }
    RoomBook back;
    back.Load(strIni.c_str());
    ASSERT_EQ(2u, back.Rows().size());
    EXPECT_STREQ("70", back.Rows()[0].astrText[2]);
    // The unchanged password is written back as stored, not as the masked text.
    EXPECT_STREQ("secret", back.Rows()[0].astrText[4]);
}
