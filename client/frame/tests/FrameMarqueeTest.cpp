// The chair's marquee command over two main frames in one room of the stand-in conference server: the text
// reaches the other client cut to what the parameter holds and scrolls on both info bars; clearing empties both.
#include <gtest/gtest.h>

#include <winsock2.h>

#include "DlgConfInfoBar.h"
#include "DlgMarquee.h"
#include "FrameFixture.h"
#include "MarqueeCommand.h"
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
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\n"
                         "MaxSpeakers=2\n";

// Whether the bar's notice moves within a while.
bool Scrolls(CDlgConfInfoBar& bar)
{
    const RECT rcStart = bar.m_notice.m_marquee.m_rcText;
    return PumpUntil([&] {
        const RECT rc = bar.m_notice.m_marquee.m_rcText;
        return rc.left != rcStart.left || rc.right != rcStart.right;
    });
}
} // namespace

TEST(FrameMarqueeTest, TheChairsMarqueeReachesTheOtherClientAndScrolls)
{
    UseEnglishTexts();
    TempDir dir("framemarquee");
    WriteWholeFile(dir.File("Com.ini"), "[appinfo]\r\n");
    g_strConfigIni = dir.File("Com.ini").c_str();
    WriteWholeFile(dir.File("Quenlori.ini"), "[appinfo]\r\nshowsound=0\r\n");
    CTestConfServer server;
    std::string strError;
    ASSERT_TRUE(server.StartOnFreePort(kServerIni, &strError)) << strError;
    FakeMediaEngine media(1);
    CString strTyped;
    CString strOffered;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore || pRequest->nIDTemplate == VDlgMain::IDD)
            return FALSE;
        CDlgMarquee* pMarquee = dynamic_cast<CDlgMarquee*>(pRequest->pWnd);
        if (pMarquee != nullptr)
        {
            strOffered = pMarquee->m_strText;
            pMarquee->m_strText = strTyped;
        }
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
    std::unique_ptr<CTestFrame> pAlice = Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);
    LastMarqueeText().Empty();

    // An attendee's command does nothing.
    strTyped = "from alice";
    pAlice->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_TRUE(LastMarqueeText().IsEmpty());

    // 300 bytes: the own bar shows them all at once, the parameter carries 241.
    const std::string str300 = std::string(150, 'A') + std::string(150, 'B');
    strTyped = str300.c_str();
    pChair->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_STREQ(str300.c_str(), pChair->m_pInfoBar->m_strMarquee);
    EXPECT_STREQ(str300.c_str(), LastMarqueeText());
    ASSERT_TRUE(PumpUntil([&] { return pAlice->m_pInfoBar->m_strMarquee.GetLength() == 241; }));
    EXPECT_STREQ(str300.substr(0, 241).c_str(), pAlice->m_pInfoBar->m_strMarquee);
    EXPECT_TRUE(Scrolls(*pAlice->m_pInfoBar));
    EXPECT_TRUE(Scrolls(*pChair->m_pInfoBar));

    // Reopening offers the text sent last, whole; clearing and sending empties every bar.
    strTyped = "";
    pChair->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_STREQ(str300.c_str(), strOffered);
    ASSERT_TRUE(PumpUntil([&] { return pAlice->m_pInfoBar->m_strMarquee.IsEmpty(); }));
    EXPECT_EQ(1, pAlice->m_pInfoBar->CountCalls("ClearMarquee"));
    EXPECT_TRUE(pChair->m_pInfoBar->m_strMarquee.IsEmpty());

    pAlice->DestroyWindow();
    pAlice.reset();
    pChair->DestroyWindow();
    pChair.reset();
    server.Stop();
    g_strConfigIni.Empty();
}
