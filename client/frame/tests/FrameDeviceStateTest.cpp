// Two main frames in one room of the stand-in conference server: the devices each one starts at its media
// start are what the other one's session knows of it.
#include <gtest/gtest.h>

#include <winsock2.h>

#include "FrameFixture.h"
#include "MessagePump.h"
#include "SkinConfig.h"
#include "TestConfServer.h"
#include "TestFiles.h"

namespace
{
const char* kServerIni = "[Conference]\n"
                         "Port=0\n"
                         "AVServer=127.0.0.1:9001\nAVPassword=77\n"
                         "[Users]\n"
                         "admin=adminpw,chair,group=1\n"
                         "alice=alicepw,group=2\n"
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\n";

// The record that the frame's session holds of a user, or a zeroed one with id 0.
ConfUserInfo UserSeenBy(VMainFrame& frame, uint16_t wUserID)
{
    ConfUserInfo info = {};
    IConfUserList* pList = frame.GetUserList();
    if (pList == nullptr)
        return info;
    pList->Lock();
    if (ConfUserInfo* p = pList->FindUser(wUserID))
        info = *p;
    pList->Unlock();
    return info;
}
} // namespace

// Each client's media start (its start-up timer) runs its two cameras and microphone through its device
// panel; the conference server passes the state on, and the other client's session holds it.
TEST(FrameDeviceStateTest, TheDevicesAClientStartsReachTheOtherClient)
{
    UseEnglishTexts();
    TempDir dir("framedev");
    WriteWholeFile(dir.File("Com.ini"), "[appinfo]\r\n");
    g_strConfigIni = dir.File("Com.ini").c_str();
    WriteWholeFile(dir.File("Quenlori.ini"), "[appinfo]\r\nshowsound=0\r\n");
    CTestConfServer server;
    std::string strError;
    ASSERT_TRUE(server.StartOnFreePort(kServerIni, &strError)) << strError;
    FakeMediaEngine media(2);
    ScopedModalHook hook([](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore || pRequest->nIDTemplate == VDlgMain::IDD)
            return FALSE;
        *pnResult = IDOK;
        return TRUE;
    });
    auto Join = [&](const char* pszUser, const char* pszPassword) {
        std::unique_ptr<CTestFrame> pFrame(new CTestFrame(dir.File("Quenlori.ini").c_str()));
        pFrame->m_dwMediaStartWaitMs = 0;
        CString strServerError;
        EXPECT_EQ(0, pFrame->ConnectBestServer("127.0.0.1", strServerError, server.GetPort()));
        EXPECT_EQ(0, pFrame->Login(1, pszUser, pszPassword, nullptr, 0)) << pszUser;
        EXPECT_TRUE(pFrame->CDialog::Create(VDlgMain::IDD, NULL));
        return pFrame;
    };
    std::unique_ptr<CTestFrame> pChair = Join("admin", "adminpw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL);
    std::unique_ptr<CTestFrame> pAlice = Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);
    const uint16_t wAlice = pAlice->GetOwnUserId();
    const uint16_t wChair = pChair->GetOwnUserId();

    // Cameras on media objects 0 and 1, the microphone running, two cameras, device index 0.
    auto Started = [](const ConfUserInfo& u) {
        return u.bVideoMask == 3 && u.bAudio == 1 && u.bVideoCount == 2 && u.bDevice == 0;
    };
    EXPECT_TRUE(PumpUntil([&] { return Started(UserSeenBy(*pChair, wAlice)); }, 10000))
        << "mask " << int(UserSeenBy(*pChair, wAlice).bVideoMask);
    EXPECT_TRUE(PumpUntil([&] { return Started(UserSeenBy(*pAlice, wChair)); }, 10000))
        << "mask " << int(UserSeenBy(*pAlice, wChair).bVideoMask);
    EXPECT_EQ(3, pAlice->m_nVideoMask);

    pAlice->DestroyWindow();
    pAlice.reset();
    pChair->DestroyWindow();
    pChair.reset();
    server.Stop();
    g_strConfigIni.Empty();
}
