// CFile: open modes, reading and writing, lengths and positions, names, status and errors as CFileException.
#include <afx.h>

#include "TempDir.h"

#include <gtest/gtest.h>

// Each test gets a fresh fixture, so every path built with m_dir.File comes from that test's own
// TempDir object.
class FileTest : public testing::Test
{
protected:
    TempDir m_dir;
};

TEST_F(FileTest, WritesReadsSeeksAndSizes)
{
    std::string path = m_dir.File("data.bin");
    CFile file;
    // The test opens with shareDenyNone and modeCreate, so a file left from an earlier run is
    // emptied rather than causing a failure.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone));
    file.Write("hello world", 11);
    EXPECT_EQ(11u, file.GetLength());
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_EQ(6u, file.Seek(6, CFile::begin));
    char buf[16] = {};
    EXPECT_EQ(5u, file.Read(buf, sizeof buf));
    EXPECT_STREQ("world", buf);
    // At the end of the file, Read returns 0 and does not throw.
    EXPECT_EQ(0u, file.Read(buf, sizeof buf)); // at the end
    // The two reads left the position at 11, so moving 2 back from the current position gives 9,
    // and moving 1 back from the end gives 11 - 1 = 10.
    EXPECT_EQ(9u, file.Seek(-2, CFile::current));
    EXPECT_EQ(10u, file.Seek(-1, CFile::end));
    file.SeekToBegin();
    EXPECT_EQ(0u, file.GetPosition());
    EXPECT_EQ(11u, file.SeekToEnd());
    // SetLength(5) cuts the data down to "hello". GetStatus on the open handle then reports the
    // new size as well.
    file.SetLength(5);
    EXPECT_EQ(5u, file.GetLength());
    CFileStatus status;
    EXPECT_TRUE(file.GetStatus(status));
    EXPECT_EQ(5u, status.m_size);
    file.Close();
    // Close resets m_hFile, which lets the same CFile object be opened again below.
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);

    // Create truncates unless told not to.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    // The 5 comes from the SetLength above, which shows that modeNoTruncate kept the existing
    // bytes.
    EXPECT_EQ(5u, file.GetLength());
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(0u, file.GetLength());
}

TEST_F(FileTest, NamesAndStatus)
{
    std::string path = m_dir.File("Board One.vwb");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("1234", 4);
    EXPECT_STREQ(path.c_str(), (LPCSTR)file.GetFilePath());
    EXPECT_STREQ("Board One.vwb", (LPCSTR)file.GetFileName());
    // The title drops only the extension and keeps the space in the name.
    EXPECT_STREQ("Board One", (LPCSTR)file.GetFileTitle());
    file.Close();

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(4u, status.m_size);
    EXPECT_STREQ(path.c_str(), status.m_szFullName);
    EXPECT_GT(status.m_mtime.GetTime(), 1500000000);
    // For a file that does not exist, the static GetStatus returns FALSE instead of throwing.
    EXPECT_FALSE(CFile::GetStatus(m_dir.File("missing").c_str(), status));

    std::string renamed = m_dir.File("renamed.vwb");
    CFile::Rename(path.c_str(), renamed.c_str());
    // After Rename the old name has no status, so the file moved rather than being copied.
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
    CFile::Remove(renamed.c_str());
    EXPECT_FALSE(CFile::GetStatus(renamed.c_str(), status));
}

TEST_F(FileTest, OpenFailuresReportTheCause)
{
    struct Case
    {
        std::string path;
        UINT nFlags;
        int cause;
        LONG lOsError;
    };
    std::string locked = m_dir.File("locked.bin");
    // holder keeps locked.bin open with shareExclusive for the whole loop, so the later open fails
    // with a sharing violation even though it asks for shareDenyNone.
    CFile holder(locked.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    // The last case opens the directory itself as a file, and that is reported as access denied.
    const Case cases[] = {
        {m_dir.File("missing.bin"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {m_dir.File("no such dir\\x.bin"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {locked, CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation,
         ERROR_SHARING_VIOLATION},
        {m_dir.Path(), CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied,
         ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException e;
        // When an exception object is passed, Open reports the failure through its fields and
        // returns FALSE instead of throwing.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.nFlags, &e));
        EXPECT_EQ(c.cause, e.m_cause);
        EXPECT_EQ(c.lOsError, e.m_lOsError);
        EXPECT_STREQ(c.path.c_str(), (LPCSTR)e.m_strFileName);
        EXPECT_EQ(CFile::hFileNull, file.m_hFile);
        EXPECT_FALSE(file.Open(c.path.c_str(), c.nFlags)); // without an exception object
    }
}

TEST_F(FileTest, FailuresThrowCFileException)
{
    std::string missing = m_dir.File("missing.bin");
    // cause stays -1 if nothing is thrown, so the EXPECT after END_CATCH catches a failure that
    // never happened.
    int cause = -1;
    TRY
    {
        CFile file(missing.c_str(), CFile::modeRead);
    }
    CATCH(CFileException, e)
    {
        cause = e->m_cause;
        EXPECT_STREQ(missing.c_str(), (LPCSTR)e->m_strFileName);
    }
    END_CATCH
    EXPECT_EQ(CFileException::fileNotFound, cause);

    cause = -1;
    TRY
    {
        CFile::Remove(missing.c_str());
    }
    CATCH(CFileException, e)
    {
        cause = e->m_cause;
    }
    END_CATCH
    EXPECT_EQ(CFileException::fileNotFound, cause);

    // Reading a file opened only for writing.
    std::string path = m_dir.File("write-only.bin");
    // The file is opened with modeWrite only, so a Read on it throws accessDenied and carries the
    // system's error code.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    cause = -1;
    TRY
    {
        char c;
        file.Read(&c, 1);
    }
    CATCH(CFileException, e)
    {
        cause = e->m_cause;
        EXPECT_EQ(ERROR_ACCESS_DENIED, e->m_lOsError);
    }
    END_CATCH
    EXPECT_EQ(CFileException::accessDenied, cause);
}

TEST(FileException, CausesOfSystemErrors)
{
    EXPECT_EQ(CFileException::fileNotFound, CFileException::OsErrorToException(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CFileException::badPath, CFileException::OsErrorToException(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CFileException::diskFull, CFileException::OsErrorToException(ERROR_DISK_FULL));
    EXPECT_EQ(CFileException::sharingViolation, CFileException::OsErrorToException(ERROR_SHARING_VIOLATION));
    // A system error with no specific cause of its own maps to generic.
    EXPECT_EQ(CFileException::generic, CFileException::OsErrorToException(ERROR_NOT_ENOUGH_MEMORY));
}
