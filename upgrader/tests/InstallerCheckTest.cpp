// The installer check: SHA-256 against published test vectors, the configured digests, the verdicts,
// and the checked file held unchangeable until it has run.
#include <gtest/gtest.h>

#include "InstallerCheck.h"
#include "UpgraderTestHelpers.h"

namespace
{
struct VectorCase
{
    const char* name;
    std::string data;
    const char* digest;
};
} // namespace

// Each vector goes to the same file in turn, so WriteWholeFile must replace the old contents, or
// the leftover bytes would change the digest. The expected digests are lowercase, so FileDigestHex
// must return lowercase hex.
TEST(InstallerCheck, Sha256OfPublishedVectors)
{
    // The million-byte case is built at run time, which is why VectorCase holds its data as a
    // std::string and not as a literal.
    const VectorCase cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Longer than the read buffer: the digest covers every chunk.
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    ScratchDir dir;
    for (const VectorCase& c : cases)
    {
        std::string path = dir.File("vector.bin");
        ASSERT_TRUE(WriteWholeFile(path, c.data));
        EXPECT_EQ(FileDigestHex(path), c.digest) << c.name;
    }
}

// ParseDigest turns 64 hex digits into 32 bytes in text order: the first pair "BA" lands in d[0]
// and the last pair "AD" in d[31]. Uppercase digits are accepted.
TEST(InstallerCheck, DigestTextIsSixtyFourHexDigits)
{
    BYTE d[32];
    ASSERT_TRUE(CInstallerCheck::ParseDigest("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", d));
    EXPECT_EQ(d[0], 0xBA);
    EXPECT_EQ(d[31], 0xAD);
    // These are refused: empty text, 8 digits, 63 digits, 65 digits, a non-hex 'g', and a space
    // inside the digits. The NULL pointer checked below is refused as well.
    const char* bad[] = {
        "", "ba7816bf", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad0",
        "ga7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "ba7816bf 8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a",
    };
    for (const char* text : bad)
        EXPECT_FALSE(CInstallerCheck::ParseDigest(text, d)) << "\"" << text << "\"";
    EXPECT_FALSE(CInstallerCheck::ParseDigest(NULL, d));
}

// LoadFromIni returns how many digests it took. A missing file, an empty path, and an [Upgrade]
// section without InstallerSHA256 each give 0.
TEST(InstallerCheck, DigestsComeFromTheConfigurationIni)
{
    ScratchDir dir;
    std::string ini = dir.File("Config.ini");
    CInstallerCheck check;
    EXPECT_EQ(check.LoadFromIni(ini.c_str()), 0) << "no file";
    EXPECT_EQ(check.LoadFromIni(""), 0);

    ASSERT_TRUE(WriteWholeFile(ini, "[Upgrade]\r\nOther=1\r\n"));
    EXPECT_EQ(check.LoadFromIni(ini.c_str()), 0) << "no key";

    // The value lists entries split by ", " and ";". The middle entry "not-a-digest" is skipped
    // and does not spoil the line, so the two real digests give a count of 2. The first digest is
    // one digest, split across two joined string literals.
    ASSERT_TRUE(WriteWholeFile(ini, "[Upgrade]\r\nInstallerSHA256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff6"
                                "1f20015ad, not-a-digest;"
                                "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855\r\n"));
    EXPECT_EQ(check.LoadFromIni(ini.c_str()), 2) << "two digests; the other entry is ignored";
    EXPECT_EQ(check.GetDigestCount(), 2);
}

// The configured digest is the one the vectors test expects for "abc". With no digest added, even
// a matching file is CHECK_NOT_CONFIGURED. A missing file is CHECK_UNREADABLE, and a changed,
// added or cut byte is CHECK_MISMATCH.
TEST(InstallerCheck, VerdictsForEachKindOfFile)
{
    ScratchDir dir;
    std::string installer = dir.File("Freshkit.exe");
    ASSERT_TRUE(WriteWholeFile(installer, "abc"));

    CInstallerCheck none;
    EXPECT_EQ(none.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_NOT_CONFIGURED)
        << "without a configured digest nothing may run";

    CInstallerCheck check;
    ASSERT_TRUE(check.AddDigest("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(check.CheckAndHold(dir.File("missing.exe").c_str()), CInstallerCheck::CHECK_UNREADABLE);

    ASSERT_TRUE(WriteWholeFile(installer, "abd"));
    EXPECT_EQ(check.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_MISMATCH) << "one byte changed";
    ASSERT_TRUE(WriteWholeFile(installer, "abc "));
    EXPECT_EQ(check.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_MISMATCH) << "one byte added";
    ASSERT_TRUE(WriteWholeFile(installer, "ab"));
    EXPECT_EQ(check.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_MISMATCH) << "truncated";
    // A mismatch leaves the file unheld, so it can be deleted and rewritten. The same check object
    // then passes the right bytes, so a refusal leaves no state behind.
    EXPECT_TRUE(DeleteFileA(installer.c_str())) << "a refused file is not held";

    ASSERT_TRUE(WriteWholeFile(installer, "abc"));
    EXPECT_EQ(check.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_PASSED);
}

// After CHECK_PASSED, the hashed file cannot be opened for writing, deleted or renamed, though it
// can still be read. The bytes that were checked therefore stay the bytes that get started, until
// Release ends the hold.
TEST(InstallerCheck, CheckedFileCannotBeChangedUntilReleased)
{
    ScratchDir dir;
    std::string installer = dir.File("Freshkit.exe");
    ASSERT_TRUE(WriteWholeFile(installer, "abc"));
    CInstallerCheck check;
    ASSERT_TRUE(check.AddDigest("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    ASSERT_EQ(check.CheckAndHold(installer.c_str()), CInstallerCheck::CHECK_PASSED);

    // Full sharing is asked for here, so the refusal comes from the hold and not from this open's
    // own share mode.
    HANDLE hWrite = CreateFileA(installer.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, 0, NULL);
    EXPECT_EQ(hWrite, INVALID_HANDLE_VALUE) << "no writer while held";
    if (hWrite != INVALID_HANDLE_VALUE)
        CloseHandle(hWrite);
    EXPECT_FALSE(DeleteFileA(installer.c_str())) << "no delete while held";
    EXPECT_FALSE(MoveFileA(installer.c_str(), dir.File("other.exe").c_str())) << "no rename while held";
    std::string data;
    EXPECT_TRUE(ReadBytes(installer, &data)) << "readers (and the process start) may open it";

    check.Release();
    EXPECT_TRUE(DeleteFileA(installer.c_str()));
}
