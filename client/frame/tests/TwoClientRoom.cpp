// TwoClientRoom: two main frames in one room of the stand-in conference server.
#include "TwoClientRoom.h"

#include <gtest/gtest.h>

#include "DlgUserList.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TestFiles.h"

namespace
{
// The [Conference] section's first line; a room may add lines after it.
const char* const kConferenceHead = "[Conference]\n";
// This is appended after the head and the caller's lines, so Port=0 and the two AV lines also fall
// in the [Conference] section; StartOnFreePort then picks the port.
const char* const kServerIni = "Port=0\n"
                               "AVServer=127.0.0.1:9001\nAVPassword=77\n"
                               "[Users]\n"
                               "admin=adminpw,chair,group=1\n"
                               "alice=alicepw,group=2\n"
                               "bob=bobpw,group=2\n"
                               "carol=carolpw,group=2\n"
                               "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\n"
                               "MaxSpeakers=2\n";
} // namespace

// The hook answers every modal dialog except the main one. Returning FALSE lets a dialog run as
// usual, for other stages and for VDlgMain::IDD. Returning TRUE with *pnResult set to IDOK answers
// the dialog as OK once its text is recorded and m_onModal has run.
TwoClientRoom::TwoClientRoom(const char* pszDirPrefix, int nVideoDevices, const std::string& strConference)
    : m_dir(pszDirPrefix), m_media(nVideoDevices),
      m_hook([this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
          // The main dialog itself runs.
          if (pRequest->nStage != afxModalBefore || pRequest->nIDTemplate == VDlgMain::IDD)
              return FALSE;
          // The cast gives null for a dialog that is not a CPromptDlg; such a dialog is recorded
          // as "dialog".
          CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
          m_prompts.push_back(pPrompt != nullptr ? (LPCSTR)pPrompt->m_strMessage : "dialog");
          if (m_onModal)
              m_onModal(pRequest->pWnd);
          *pnResult = IDOK;
          return TRUE;
      })
{
    UseEnglishTexts();
    WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\n");
    // The global points the code at this directory's Com.ini; the destructor empties it again.
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\nshowsound=0\r\n");
    // The server's INI is built in order: the section head, then the caller's extra lines, then
    // kServerIni.
    m_bStarted = m_server.StartOnFreePort(kConferenceHead + strConference + kServerIni, &m_strError);
}

TwoClientRoom::~TwoClientRoom()
{
    // Frames are destroyed last joined first. A frame whose window was never made or is already
    // gone has no HWND and is only freed.
    while (!m_frames.empty())
    {
        if (m_frames.back()->GetSafeHwnd() != NULL)
            m_frames.back()->DestroyWindow();
        m_frames.pop_back();
    }
    // The server is stopped only after every frame is gone.
    m_server.Stop();
    g_strConfigIni.Empty();
}

CTestFrame* TwoClientRoom::Join(const char* pszUser, const char* pszPassword, const char* pszClientIni)
{
    const std::string strIni = pszClientIni != nullptr ? pszClientIni : m_dir.File("Quenlori.ini");
    m_frames.emplace_back(new CTestFrame(strIni.c_str()));
    CTestFrame* pFrame = m_frames.back().get();
    pFrame->m_dwMediaStartWaitMs = 0;
    CString strServerError;
    EXPECT_EQ(0, pFrame->ConnectBestServer("127.0.0.1", strServerError, m_server.GetPort()));
    EXPECT_EQ(0, pFrame->Login(1, pszUser, pszPassword, nullptr, 0)) << pszUser;
    EXPECT_TRUE(pFrame->CDialog::Create(VDlgMain::IDD, NULL));
    return pFrame;
}

bool TwoClientRoom::RestartServer()
{
    // The port and config are read before Stop so the server comes back where the frames expect
    // it.
    const uint16_t wPort = m_server.GetPort();
    const CConfServerConfig config = m_server.Config();
    m_server.Stop();
    return m_server.Start(config, wPort);
}

UserNode* Node(VMainFrame& frame, uint16_t wUserID)
{
    // The result is null when the frame has no user list dialog.
    return frame.m_pUserListDlg != nullptr ? frame.m_pUserListDlg->FindUserNode(wUserID) : nullptr;
}
