// The downloader's task bytes (stored document and board forms), the stored name reduced to a plain
// file name, and download targets kept directly in the download directory.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "SaveTaskBuilder.h"
#include "WBFrameLinks.h"

namespace
{
DWORD U32At(const SaveTask& t, int nOffset)
{
    DWORD v;
    memcpy(&v, (const BYTE*)&t + nOffset, 4);
    return v;
}

WORD U16At(const SaveTask& t, int nOffset)
{
    WORD v;
    memcpy(&v, (const BYTE*)&t + nOffset, 2);
    return v;
}

const BYTE* At(const SaveTask& t, int nOffset)
{
    return (const BYTE*)&t + nOffset;
}

WBStoredItem MakeItem(const char* pszTitle)
{
    WBStoredItem item;
    for (int i = 0; i < 16; i++)
        item.fileId[i] = (BYTE)(0xA0 + i);
    item.dwAccess = 0x11223344;
    item.bCompress = 1;
    item.nPageCount = 12;
    item.sizePage.cx = 800;
    item.sizePage.cy = 600;
    item.strTitle = pszTitle;
    item.strServerPath = "/store/plan";
    return item;
}
} // namespace

TEST(SaveTaskTest, AStoredDocumentsTaskCarriesItsNameAsTextAndNoPointer)
{
    SaveTask t;
    memset(&t, 0xCC, sizeof t);
    ASSERT_TRUE(BuildStoredFileTask(t, MakeItem("Plan 2027"), "C:\\dl\\Plan 2027.ppt", "192.168.100.200", 8201,
                                    0x01020304));
    EXPECT_EQ(1u, U32At(t, 0));
    EXPECT_STREQ("C:\\dl\\Plan 2027.ppt", (const char*)At(t, 8));
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(0xA0 + i, At(t, 268)[i]);
    EXPECT_EQ(0x11223344u, U32At(t, 284));
    EXPECT_EQ(1, At(t, 288)[0]);
    EXPECT_EQ(800, U16At(t, 290));
    EXPECT_EQ(600, U16At(t, 292));
    EXPECT_EQ(12, U16At(t, 294));
    for (int i = 296; i < 304; i++)
        EXPECT_EQ(0, At(t, i)[0]) << "the name pointer field is zero at " << i;
    EXPECT_EQ(0, memcmp(At(t, 304), "192.168.100.200\0", 16));
    EXPECT_EQ(8201, U16At(t, 320));
    EXPECT_EQ(0x01020304u, U32At(t, 322));
    EXPECT_STREQ("Plan 2027", (const char*)At(t, 328));
    // Nothing of the earlier contents is left behind in the bytes a task does not use.
    for (int i = 328 + 10; i < SAVE_TASK_SIZE; i++)
        ASSERT_EQ(0, At(t, i)[0]) << i;
}

TEST(SaveTaskTest, LongNamesAndAFullAddressFieldStayInsideTheirFields)
{
    SaveTask t;
    std::string strLong(300, 'n');
    ASSERT_TRUE(BuildStoredFileTask(t, MakeItem(strLong.c_str()), "C:\\dl\\x.ppt", "1234567890123456", 1, 1));
    EXPECT_EQ(0, memcmp(At(t, 304), "1234567890123456", 16));
    EXPECT_EQ(259u, strlen(t.file.szName));
    // A double-byte name is cut before a character that would not fit whole.
    std::string strWide = std::string(258, 'a') + "\xB0\xE5"; // 258 + one two-byte character
    ASSERT_TRUE(BuildStoredFileTask(t, MakeItem(strWide.c_str()), "C:\\dl\\x.ppt", "", 1, 1));
    EXPECT_EQ(258u, strlen(t.file.szName));
    // A target the field cannot hold gives no task.
    std::string strPath = "C:\\" + std::string(257, 'p');
    EXPECT_FALSE(BuildStoredFileTask(t, MakeItem("x"), strPath.c_str(), "", 1, 1));
}

TEST(SaveTaskTest, ABoardsTaskCarriesItsRecordAndUpTo888PageMarks)
{
    BYTE record[36];
    for (int i = 0; i < 36; i++)
        record[i] = (BYTE)i;
    BYTE marks[889];
    for (int i = 0; i < 889; i++)
        marks[i] = (BYTE)(i % 3 == 0);
    SaveTask t;
    ASSERT_TRUE(BuildBoardTask(t, record, 3, marks, "C:\\out\\board.ppt"));
    EXPECT_EQ(2u, U32At(t, 0));
    EXPECT_STREQ("C:\\out\\board.ppt", (const char*)At(t, 8));
    EXPECT_EQ(0, memcmp(At(t, 268), record, 36));
    EXPECT_EQ(3u, U32At(t, 304));
    EXPECT_EQ(1, At(t, 308)[0]);
    EXPECT_EQ(0, At(t, 309)[0]);
    EXPECT_EQ(0, At(t, 310)[0]);

    ASSERT_TRUE(BuildBoardTask(t, record, 888, marks, "C:\\out\\board.ppt"));
    EXPECT_EQ(888u, U32At(t, 304));
    EXPECT_EQ(marks[887], At(t, SAVE_TASK_SIZE - 1)[0]);
    EXPECT_FALSE(BuildBoardTask(t, record, 889, marks, "C:\\out\\board.ppt"));
    EXPECT_FALSE(BuildBoardTask(t, record, -1, marks, "C:\\out\\board.ppt"));
}

TEST(SaveTaskTest, StoredNamesBecomeOneFileDirectlyInTheDownloadDirectory)
{
    struct Case
    {
        const char* pszName;
        const char* pszTarget; // NULL: refused
    } cases[] = {
        {"Plan", "C:\\dl\\Plan.ppt"},
        {"..\\x", "C:\\dl\\x.ppt"},
        {"..\\..\\windows\\system32\\x", "C:\\dl\\x.ppt"},
        {"C:\\x", "C:\\dl\\x.ppt"},
        {"a:b", "C:\\dl\\b.ppt"},
        {"/etc/passwd", "C:\\dl\\passwd.ppt"},
        {"CON", "C:\\dl\\_CON.ppt"},
        {"lpt1.txt", "C:\\dl\\_lpt1.txt.ppt"},
        {"...hidden", "C:\\dl\\hidden.ppt"},
        {"what?*<>|\"", "C:\\dl\\what.ppt"},
        {"tab\there", "C:\\dl\\tabhere.ppt"},
        // Double-byte characters whose trail bytes have the values of a backslash and a bar stay whole.
        {"\x81\x5C" "a\x95\x7C", "C:\\dl\\\x81\x5C" "a\x95\x7C.ppt"},
        {"..\\\x81\x5C", "C:\\dl\\\x81\x5C.ppt"},
        {"..", NULL},
        {"a\\", NULL},
        {"", NULL},
        {" . ", NULL},
    };
    for (const Case& c : cases)
    {
        CString strOut;
        BOOL bOk = DownloadTargetPath("C:\\dl", c.pszName, strOut);
        if (c.pszTarget == NULL)
        {
            EXPECT_FALSE(bOk) << c.pszName;
            EXPECT_TRUE(strOut.IsEmpty()) << c.pszName;
        }
        else
        {
            EXPECT_TRUE(bOk) << c.pszName;
            EXPECT_STREQ(c.pszTarget, (LPCSTR)strOut) << c.pszName;
        }
    }
    // 300 characters are cut to a name that fits, still in the directory; a trailing backslash on the
    // directory changes nothing.
    CString strOut;
    ASSERT_TRUE(DownloadTargetPath("C:\\dl\\", std::string(300, 'z').c_str(), strOut));
    EXPECT_EQ(0, strOut.Find("C:\\dl\\zzz"));
    EXPECT_EQ(-1, strOut.Find("\\\\"));
    EXPECT_LT(strOut.GetLength(), 260);
    // A long double-byte name is cut between characters.
    std::string strWide;
    for (int i = 0; i < 150; i++)
        strWide += "\xB0\xE5";
    ASSERT_TRUE(DownloadTargetPath("C:\\dl", ("x" + strWide).c_str(), strOut));
    EXPECT_EQ(6 + 199 + 4, strOut.GetLength()) << "one byte and 99 characters of two";
}
