// The main frame's data-message dispatch over the scripted room: what reaches which panel, what the frame
// itself does (layout, applause, skin), and that malformed or unauthorised messages reach nobody.
#include <gtest/gtest.h>

#include <string.h>
#include "ConfDataDispatch.h"
#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgChat.h"
#include "DlgFileTransfer.h"
#include "DlgMediaPlayer.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "FrameFixture.h"
#include "SkinConfig.h"
#include "TestFiles.h"
#include "TickSource.h"
#include "WebFrame.h"
#include "WebView.h"
#include "WebViewManView.h"

namespace
{
// me (16, attendee), bob (24, attendee), carol (32, chair), dave (40, presenter).
const std::string kRoles = std::string(kRoomScript) + "member 32 carol type=0\nmember 40 dave type=1 lead=2\n";
const uint16_t ME = 16, BOB = 24, CAROL = 32, DAVE = 40;

DWORD g_dwNow = 0;
DWORD TestTick()
{
    return g_dwNow;
}
std::vector<std::string> g_sounds;
void RecordSound(const char* pszFile)
{
    g_sounds.push_back(pszFile);
}

std::string Text(const std::vector<CString>& calls)
{
    std::string s;
    for (const CString& c : calls)
        s += std::string((LPCSTR)c) + "\n";
    return s;
}
} // namespace

TEST(FrameDataTest, PanelsGetTheirMessages)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;

    // Chat goes to the chat panel, which shows it (bob is listed once private chat is open).
    const uint8_t chat[] = {0, 0, 0xFF, 0, 'h', 0, 'i', 0, 0, 0};
    frame.m_pChat->UpdateRecipients(3);
    frame.OnConfData(0, BOB, DM_CHAT, chat, sizeof(chat));
    CString strPane;
    frame.m_pChat->m_chatPane.GetWindowText(strPane);
    EXPECT_NE(-1, strPane.Find("bob")) << (LPCSTR)strPane;
    EXPECT_NE(-1, strPane.Find("hi")) << (LPCSTR)strPane;

    // Media share: start, restart, stop from the presenter; the state follows. An attendee's start and a
    // stop from another user than the sharer do nothing.
    uint8_t notice[8];
    frame.m_pMediaPlayer->ClearCalls();
    BuildMediaShareNotice(1, BOB, 77, notice);
    frame.OnConfData(0, BOB, DM_MEDIA_SHARE, notice, 8);
    EXPECT_EQ(0, frame.m_bMediaShareState);
    BuildMediaShareNotice(1, DAVE, 77, notice);
    frame.OnConfData(0, DAVE, DM_MEDIA_SHARE, notice, 8);
    EXPECT_EQ(2, frame.m_bMediaShareState);
    BuildMediaShareNotice(2, DAVE, 77, notice);
    frame.OnConfData(0, DAVE, DM_MEDIA_SHARE, notice, 8);
    BuildMediaShareNotice(0, 0, 0, notice);
    frame.OnConfData(0, BOB, DM_MEDIA_SHARE, notice, 8);
    EXPECT_EQ(2, frame.m_bMediaShareState);
    frame.OnConfData(0, DAVE, DM_MEDIA_SHARE, notice, 8);
    EXPECT_EQ(0, frame.m_bMediaShareState);
    EXPECT_EQ("StartReceive 40\nRestartReceive 40\nStopReceive\n", Text(frame.m_pMediaPlayer->Calls()));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STOPACCPTMEDIA")));
    // One byte short: nothing, and a log line says why.
    frame.m_pMediaPlayer->ClearCalls();
    BuildMediaShareNotice(1, BOB, 77, notice);
    frame.OnConfData(0, BOB, DM_MEDIA_SHARE, notice, 7);
    EXPECT_TRUE(frame.m_pMediaPlayer->Calls().empty());
    EXPECT_NE(std::string::npos, room.TraceText().find("code=266 sender=24 len=7 dropped"));

    // Screen broadcast start and stop (from the presenter, naming itself).
    frame.RCLogin();
    ScreenCalls().clear();
    uint8_t screen[8];
    BuildScreenBroadcastNotice(1, DAVE, 99, screen);
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, screen, 8);
    EXPECT_EQ(2, frame.m_bScreenViewState);
    EXPECT_EQ(DAVE, frame.GetViewedScreenSender());
    BuildScreenBroadcastNotice(0, 0, 0, screen);
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, screen, 8);
    EXPECT_EQ(0, frame.m_bScreenViewState);
    EXPECT_EQ(1, CountScreenCalls("StartReceive 40 99"));
    EXPECT_EQ(2, CountScreenCalls("SetFlag 1")) << "one before viewing, one at the stop";

    // A file offer becomes a receive row of the file window, which shows itself; an answer about an offer
    // nobody made changes nothing.
    uint8_t offer[44 + 255];
    const size_t nOffer = BuildFileOffer("{F1}", 5000, "plan.txt", offer);
    frame.OnConfData(ME, BOB, DM_FILE_SEND, offer, (uint16_t)nOffer);
    ASSERT_EQ(1, frame.m_pFileTransfer->GetReceiveCount());
    const FileTransferEntry row = frame.m_pFileTransfer->GetReceiveEntry(0);
    EXPECT_STREQ("{F1}", row.szFileId);
    EXPECT_STREQ("plan.txt", row.szFile);
    EXPECT_STREQ("bob", row.szPeerName);
    EXPECT_EQ(5000u, row.dwSize);
    EXPECT_EQ(BOB, row.wPeerId);
    EXPECT_TRUE(frame.m_pFileTransfer->IsWindowVisible());
    uint8_t answer[38];
    BuildFileNotice(1, "{F1}", answer);
    frame.OnConfData(ME, BOB, DM_FILE_RECV, answer, 38);
    EXPECT_EQ(0, frame.m_pFileTransfer->GetSendCount());
    EXPECT_EQ(RECV_OFFERED, frame.m_pFileTransfer->GetReceiveEntry(0).bState);
}

TEST(FrameDataTest, CoBrowseOnlyFromThePresenterAndOnlyWebAddresses)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    CWebFrame* pWeb = frame.m_pWebFrame;
    ASSERT_TRUE(pWeb != nullptr && pWeb->GetSafeHwnd() != NULL);
    uint8_t addr[COBROWSE_BYTES];
    // A refused port: the page's fetch ends at once.
    const char* const kShared = "http://127.0.0.1:9/shared.html";
    enum Effect
    {
        IGNORED,
        OPENED,  // the address shown and opened in a fresh page, co-browsing on
        STOPPED, // the address emptied, co-browsing off
    };
    struct Case
    {
        uint16_t wSender;
        const char* pszText;
        Effect effect;
    } cases[] = {
        {DAVE + 1, kShared, OPENED},
        {DAVE, "file:///c:/windows/win.ini", IGNORED},
        {DAVE, "javascript:alert(1)", IGNORED},
        {BOB, "http://evil.example/", IGNORED},
        {CAROL, "http://example.org/", IGNORED},
        {CAROL, "stop", STOPPED},
        {BOB, "stop", IGNORED},
        {DAVE, kShared, OPENED},
        {DAVE, "stop", STOPPED},
    };
    for (const Case& c : cases)
    {
        // A marker in the address edit and a flag value that each effect changes.
        pWeb->SetAddress("marker");
        frame.m_bWebShareOn = c.effect == OPENED ? 0 : 1;
        CWebView* pBefore = pWeb->GetActivePage();
        const uint32_t nIdBefore = pBefore != nullptr ? pBefore->m_nPageId : 0;
        BuildCoBrowseText(c.pszText, addr);
        frame.OnConfData(0, c.wSender, DM_COBROWSE, addr, sizeof(addr));
        CString strEdit;
        pWeb->m_wndAddress.GetWindowText(strEdit);
        CWebView* pAfter = pWeb->GetActivePage();
        const char* pszWhat = c.pszText;
        switch (c.effect)
        {
        case IGNORED:
            EXPECT_STREQ("marker", strEdit) << c.wSender << " " << pszWhat;
            EXPECT_TRUE(frame.IsWebShareOn()) << c.wSender << " " << pszWhat;
            EXPECT_EQ(pBefore, pAfter);
            break;
        case OPENED:
            EXPECT_STREQ(kShared, strEdit) << c.wSender;
            EXPECT_STREQ(kShared, pWeb->GetAddress());
            EXPECT_TRUE(frame.IsWebShareOn()) << c.wSender;
            ASSERT_TRUE(pAfter != nullptr) << c.wSender;
            EXPECT_NE(nIdBefore, pAfter->m_nPageId) << "a fresh page";
            EXPECT_EQ(1u, pWeb->GetPageView()->GetPageCount());
            break;
        case STOPPED:
            EXPECT_STREQ("", strEdit) << c.wSender;
            EXPECT_STREQ("", pWeb->GetAddress());
            EXPECT_FALSE(frame.IsWebShareOn()) << c.wSender;
            break;
        }
    }

    // 1024 bytes without an end from the presenter: refused, not cut to an address.
    memset(addr, 'a', sizeof(addr));
    memcpy(addr, "http://", 7);
    pWeb->SetAddress("marker");
    frame.m_bWebShareOn = 0;
    frame.OnConfData(0, DAVE, DM_COBROWSE, addr, sizeof(addr));
    EXPECT_STREQ("marker", pWeb->GetAddress());
    EXPECT_FALSE(frame.IsWebShareOn());
}

TEST(FrameDataTest, PresenterLayoutIsStoredOnlyFromThePresenter)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    uint8_t block[96];
    memset(block, 0, sizeof(block));
    block[0] = 5;
    frame.m_bPendingLayout = FALSE;
    frame.m_pendingLayout.bMode = 0;
    frame.OnConfData(0, BOB, DM_LAYOUT, block, 96);
    EXPECT_FALSE(frame.m_bPendingLayout);
    frame.OnConfData(0, DAVE, DM_LAYOUT, block, 95);
    EXPECT_FALSE(frame.m_bPendingLayout);
    EXPECT_EQ(0, frame.m_pendingLayout.bMode);
    frame.m_bAVSLogin = FALSE; // not yet applied: it stays pending
    frame.OnConfData(0, DAVE, DM_LAYOUT, block, 96);
    EXPECT_TRUE(frame.m_bPendingLayout);
    EXPECT_EQ(5, frame.m_pendingLayout.bMode);
}

TEST(FrameDataTest, ApplausePlaysOnceInEightSeconds)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    BaseTickFn pfnOld = BaseSetTickSource(TestTick);
    CConfDataDispatch::PlaySoundFn pfnOldSound = CConfDataDispatch::s_pfnPlaySound;
    CConfDataDispatch::s_pfnPlaySound = RecordSound;
    CConfDataDispatch::s_dwLastClapPlayed = 0;
    g_sounds.clear();
    const struct
    {
        DWORD dwNow;
        size_t nPlayed;
    } steps[] = {{100000, 1}, {104000, 1}, {108000, 1}, {108001, 2}, {108002, 2}};
    for (const auto& s : steps)
    {
        g_dwNow = s.dwNow;
        frame.OnConfData(0, BOB, DM_CLAP, NULL, 0);
        EXPECT_EQ(s.nPlayed, g_sounds.size()) << s.dwNow;
    }
    EXPECT_NE(std::string::npos, g_sounds[0].find("clapping.wav"));
    CConfDataDispatch::s_pfnPlaySound = pfnOldSound;
    BaseSetTickSource(pfnOld);
}

TEST(FrameDataTest, SkinChangeOnlyFromChairOrPresenterAndOnlyDigits)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string strIni = room.m_dir.File("Config.ini");
    WriteWholeFile(strIni, "[Skins]\r\nskin=2\r\n");
    const CString strOldIni = g_strConfigIni;
    const int nOldSkin = g_nSkinIndex;
    g_strConfigIni = strIni.c_str();
    g_nSkinIndex = 2;
    auto Skin = [&] {
        char sz[8] = {0};
        GetPrivateProfileStringA("Skins", "skin", "", sz, sizeof(sz), strIni.c_str());
        return std::string(sz);
    };
    const struct
    {
        uint16_t wSender;
        char c;
        const char* pszSkin;
    } cases[] = {
        {BOB, '5', "2"},   // an attendee may not
        {CAROL, 'x', "2"}, // not a digit
        {CAROL, '2', "2"}, // the current skin: nothing written
        {CAROL, '5', "5"},
        {DAVE, '7', "7"},
    };
    for (const auto& c : cases)
    {
        const uint8_t b = (uint8_t)c.c;
        frame.OnConfData(0, c.wSender, DM_SKIN_CHANGE, &b, 1);
        EXPECT_EQ(c.pszSkin, Skin()) << c.wSender << " " << c.c;
    }
    char szOem[8] = {0};
    GetPrivateProfileStringA("OEMVersion", "OEMVer", "", szOem, sizeof(szOem), strIni.c_str());
    EXPECT_STREQ("7", szOem);
    EXPECT_EQ(7, g_nSkinIndex) << "the chair's skin is loaded at once";
    g_strConfigIni = strOldIni;
    LoadSkin();
    g_nSkinIndex = nOldSkin;
}

// The file messages leave with their layouts (an offer 44 + n bytes with a 255-byte name, a notice or an
// answer 38), each to its one user; the send-file command shows the file window.
TEST(FrameDataTest, FileMessagesAndTheSendFileCommand)
{
    FrameRoom room("", kRoles);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string strName(255, 'n');
    const char kId[] = "6b29fc40-ca47-1067-b31d-00dd010662da";
    frame.SendFileOffer(BOB, kId, strName.c_str(), 5000, 0);
    frame.SendFileOffer(CAROL, kId, NULL, 0, 2);
    frame.SendFileAnswer(DAVE, kId, 1);
    const struct
    {
        const char* pszHead;
        size_t nBytes;
    } sent[] = {{"SendData target=24 code=270 data=00", 299}, {"SendData target=32 code=270 data=02", 38},
                {"SendData target=40 code=271 data=01", 38}};
    for (const auto& s : sent)
    {
        bool bFound = false;
        for (const std::string& strCommand : room.Commands())
            if (strCommand.compare(0, strlen(s.pszHead), s.pszHead) == 0)
            {
                bFound = true;
                const size_t nHex = strCommand.size() - (strlen(s.pszHead) - 2);
                EXPECT_EQ(s.nBytes * 2, nHex) << strCommand.substr(0, 80);
            }
        EXPECT_TRUE(bFound) << s.pszHead;
    }
    ASSERT_TRUE(frame.m_pFileTransfer != NULL);
    EXPECT_FALSE(frame.m_pFileTransfer->IsWindowVisible());
    frame.SendMessage(WM_COMMAND, 32873, 0);
    EXPECT_TRUE(frame.m_pFileTransfer->IsWindowVisible());
}
