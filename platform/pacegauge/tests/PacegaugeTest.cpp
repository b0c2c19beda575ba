// Pacegauge.dll by its ordinals: the speed test answers delay and loss from its table, per server address.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <string>
#include "Pacegauge.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
struct Api
{
    PFN_PacegaugeCreate pfnCreate = nullptr;
    PFN_PacegaugeRelease pfnRelease = nullptr;
};

// Resolves both exports by ordinal, as the header declares them; both stay null when the DLL
// cannot be loaded, so SetUp's assertions fail.
Api Load()
{
    Api api;
    HMODULE h = LoadLibraryA("Pacegauge.dll");
    if (h)
    {
        api.pfnCreate = reinterpret_cast<PFN_PacegaugeCreate>(
            reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCEA(1))));
        api.pfnRelease = reinterpret_cast<PFN_PacegaugeRelease>(
            reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCEA(2))));
    }
    return api;
}

class PacegaugeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_api = Load();
        ASSERT_NE(nullptr, m_api.pfnCreate);
        ASSERT_NE(nullptr, m_api.pfnRelease);
        m_strIni = m_dir.File("Pacegauge.ini");
        // Four entries cover one pair, a three-pair sequence, a malformed value and Default;
        // naming the file through PACEGAUGE_INI keeps the table beside the DLL out of the test.
        ASSERT_TRUE(WriteWholeFile(
            m_strIni, "[Speed]\r\n10.0.0.1=40,0\r\n10.0.0.2=20,0;15,3;12,5\r\n10.0.0.3=oops\r\nDefault=7,1\r\n"));
        SetEnvironmentVariableA("PACEGAUGE_INI", m_strIni.c_str());
    }
    void TearDown() override
    {
        // Cleared so the variable does not outlive the test.
        SetEnvironmentVariableA("PACEGAUGE_INI", NULL);
    }
    // The first n readings of a test started on that address, as "delay/loss" texts.
    std::string Readings(const char* pszAddress, int n)
    {
        // A fresh object per call, so each address's sequence starts from its first pair.
        IPacegauge* p = m_api.pfnCreate();
        EXPECT_EQ(0, p->Start(pszAddress, 8000, 4000));
        std::string s;
        for (int i = 0; i < n; ++i)
        {
            SpeedTestResult r;
            EXPECT_EQ(0, p->GetResult(&r));
            s += (i ? " " : "") + std::to_string(r.dwDelay) + "/" + std::to_string(r.dwLoss);
        }
        m_api.pfnRelease(p);
        return s;
    }
    Api m_api;
    TempDir m_dir;
    std::string m_strIni;
};
} // namespace

TEST_F(PacegaugeTest, AnswersFromTheTablePerAddress)
{
    EXPECT_EQ("40/0 40/0", Readings("10.0.0.1", 2));
    EXPECT_EQ("20/0 15/3 12/5 12/5", Readings("10.0.0.2", 4)) << "one pair per reading, the last repeats";
    EXPECT_EQ("7/1", Readings("192.168.9.9", 1)) << "unknown address: Default";
    // "oops" fails ParseSequence, so Start answers 10/0, not Default's 7/1.
    EXPECT_EQ("10/0", Readings("10.0.0.3", 1)) << "a malformed entry answers like an unlisted server";
}

TEST_F(PacegaugeTest, ResultRecordLayoutAndUnstartedTest)
{
    SpeedTestResult r;
    memset(&r, 0xAA, sizeof(r));
    // Stored little-endian at offset 1, 0x01020304 puts its low byte 4 at b[1] and its high byte 1
    // at b[4], which holds only with the packed layout.
    r.dwDelay = 0x01020304;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(4, b[1]);
    EXPECT_EQ(1, b[4]);
    IPacegauge* p = m_api.pfnCreate();
    // GetResult before Start must fail with a negative value.
    EXPECT_LT(p->GetResult(&r), 0);
    m_api.pfnRelease(p);
}
