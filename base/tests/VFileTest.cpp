// Tests of VFile: create, write, read back, size and seeks; refusals and errors.
#include "VFile.h"

#include "TempDir.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string.h>

// Open with TRUE creates the file for writing. Open with FALSE opens an existing file for reading,
// as the refused Write at the end shows.
TEST(VFile, WriteThenReadBack)
{
    TempDir dir;
    std::string path = dir.File("data.bin");
    {
        VFile f;
        ASSERT_TRUE(f.Open(path.c_str(), TRUE));
        DWORD n = 0;
        int err = 99;
        EXPECT_TRUE(f.Write("hello world", 11, &n, &err));
        EXPECT_EQ(11u, n);
        EXPECT_EQ(0, err);
        // Seeking to offset 6 makes "WORLD" overwrite "world" in place, so the size stays 11.
        // SeekToEnd then appends "!" as the twelfth byte.
        EXPECT_TRUE(f.SeekFile(6, &err));
        EXPECT_TRUE(f.Write("WORLD", 5, &n, NULL));
        DWORD size = 0;
        EXPECT_TRUE(f.GetFileSize(&size, &err));
        EXPECT_EQ(11u, size);
        EXPECT_TRUE(f.SeekToEnd(&err));
        EXPECT_TRUE(f.Write("!", 1, &n, &err));
        EXPECT_TRUE(f.Close());
        // Closing an already closed VFile returns FALSE.
        EXPECT_FALSE(f.Close());
    }
    VFile f;
    ASSERT_TRUE(f.Open(path.c_str(), FALSE));
    // Zero-filled so that the 12 bytes read form a terminated string for EXPECT_STREQ; the 32-byte
    // buffer leaves room for it.
    char buf[32] = {};
    DWORD n = 0;
    int err = 99;
    EXPECT_TRUE(f.Read(buf, sizeof(buf), &n, &err));
    EXPECT_EQ(12u, n); // a short read is not an error
    EXPECT_EQ(0, err);
    EXPECT_STREQ("hello WORLD!", buf);
    EXPECT_TRUE(f.Read(buf, sizeof(buf), &n, &err));
    EXPECT_EQ(0u, n); // end of file
    // Reading handle: writing fails with the system's error code.
    EXPECT_FALSE(f.Write("x", 1, &n, &err));
    // A failing system call gives a positive code, unlike the -1 reported for a closed file.
    EXPECT_GT(err, 0);
}

TEST(VFile, CreateTruncatesAnExistingFile)
{
    TempDir dir;
    std::string path = dir.File("old.bin");
    WriteWholeFile(path, "0123456789");
    VFile f;
    ASSERT_TRUE(f.Open(path.c_str(), TRUE));
    // Starts at 1 so that reading 0 proves GetFileSize wrote the truncated size.
    DWORD size = 1;
    EXPECT_TRUE(f.GetFileSize(&size, NULL));
    EXPECT_EQ(0u, size);
}

TEST(VFile, SecondOpenIsRefusedWithoutTouchingTheOpenFile)
{
    TempDir dir;
    std::string a = dir.File("a.bin");
    std::string b = dir.File("b.bin");
    VFile f;
    ASSERT_TRUE(f.Open(a.c_str(), TRUE));
    // The refusal leaves b.bin uncreated, and the first file stays open and writable.
    EXPECT_FALSE(f.Open(b.c_str(), TRUE));
    EXPECT_FALSE(FileExists(b));
    DWORD n = 0;
    EXPECT_TRUE(f.Write("A", 1, &n, NULL));
    f.Close();
    EXPECT_EQ("A", ReadWholeFile(a));
}

TEST(VFile, FailedOpenLeavesItClosedAndASecondOpenProceeds)
{
    TempDir dir;
    VFile f;
    // A failed open does not leave the object half-open, so the next Open on the same VFile
    // succeeds.
    EXPECT_FALSE(f.Open(dir.File("missing.bin").c_str(), FALSE));
    EXPECT_FALSE(f.IsOpen());
    std::string path = dir.File("there.bin");
    WriteWholeFile(path, "xyz");
    EXPECT_TRUE(f.Open(path.c_str(), FALSE));
    EXPECT_TRUE(f.IsOpen());
}

TEST(VFile, OperationsOnAClosedFileReportMinusOne)
{
    VFile f;
    char buf[4];
    DWORD n = 7;
    // err is reset to 0 before each call, so each -1 is known to come from that call.
    int err = 0;
    EXPECT_FALSE(f.Read(buf, 4, &n, &err));
    EXPECT_EQ(-1, err);
    err = 0;
    EXPECT_FALSE(f.Write(buf, 4, &n, &err));
    EXPECT_EQ(-1, err);
    err = 0;
    EXPECT_FALSE(f.GetFileSize(&n, &err));
    EXPECT_EQ(-1, err);
    err = 0;
    EXPECT_FALSE(f.SeekFile(0, &err));
    EXPECT_EQ(-1, err);
    err = 0;
    EXPECT_FALSE(f.SeekToEnd(&err));
    EXPECT_EQ(-1, err);
    // The error pointer may be NULL.
    EXPECT_FALSE(f.Read(buf, 4, &n, NULL));
    // Close on a VFile that was never opened also returns FALSE.
    EXPECT_FALSE(f.Close());
}
