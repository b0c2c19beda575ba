// VDlgMain's close: the question, the panels destroyed in their order, and what a close ends: the default
// printer restored, the hooks, the voting tools this window started and the program's other copies.
#include "VDlgMain.h"

#include "DefaultPrinter.h"
#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgFullScreenBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgReconnect.h"
#include "DlgRemoteControl.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgVoteResult.h"
#include "LangText.h"
#include "MainPanelHelpers.h"
#include "OnlineNotifyDlg.h"
#include "ProcessControl.h"
#include "PromptDlg.h"
#include "TraceLog.h"
#include "Vdlgbase.h"

void VDlgMain::DestroyChildWindows()
{
    for (int i = 0; i < VIDEO_COUNT; i++)
        DestroyPanel(m_pVideo[i]);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->RemoveAllUsers();
    DestroyPanel(m_pUserListDlg);
    DestroyPanel(m_pSecondDisplay);
    DestroyPanel(m_pChat);
    DestroyPanel(m_pToolbar);
    DestroyPanel(m_pInfoBar);
    DestroyPanel(m_pAudioLevel);
    DestroyPanel(m_pLoginPopup);
    DestroyPanel(m_pReconnect);
    DestroyPanel(m_pFullScreenBar);
    DestroyPanel(m_pDocOpen);
    DestroyPanel(m_pVoteResult);
    TraceLog("VMainFrame::Release 8-1,%d\n", (int)GetTickCount());
    DestroyPanel(m_pDevice);
    TraceLog("VMainFrame::Release 8-2,%d\n", (int)GetTickCount());
    DestroyPanel(m_pShareArea);
    TraceLog("VMainFrame::Release 8-3,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRemoteControl);
    TraceLog("VMainFrame::Release 8-4,%d\n", (int)GetTickCount());
    DestroyPanel(m_pFileTransfer);
    TraceLog("VMainFrame::Release 8-5,%d\n", (int)GetTickCount());
    DestroyPanel(m_pMediaPlayer);
    TraceLog("VMainFrame::Release 8-6,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRoomList);
    TraceLog("VMainFrame::Release 8-7,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRollCall);
    // The whiteboard's two panels go with the whiteboard's own release.
    m_pWhiteboardRef = NULL;
    m_pDocListRef = NULL;
    m_pWhiteboard = NULL;
    m_pDocList = NULL;
    m_pFullScreenVideo = NULL;
    m_pFullScreenSource = NULL;
    m_pDataAreaWnd = NULL;
}

void VDlgMain::OnClose()
{
    // A close that arrives while one is running (for example while its prompt is open) does nothing.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    if (IsShown(g_pCmdPanel))
        g_pCmdPanel->ShowWindow(SW_HIDE);
    if (IsShown(m_pDevice))
        m_pDevice->ShowWindow(SW_HIDE);
    if (IsForcedClose())
    {
        // Dismissal, removal, conference switch: no question, only the hooks go here.
        TraceLog("VDlgMain::OnClose forced\n");
        RemoveHooks();
        EndDialog(IDCANCEL);
        m_bClosing = FALSE;
        return;
    }
    if (!IsExitWithoutAsking())
    {
        CPromptDlg dlg(GetLangString("IDS_EXITTITLE"), GetLangString("IDS_EXIT"), 0, PROMPT_OKCANCEL, this,
                       CString());
        if (dlg.DoModal() != IDOK)
        {
            // The window stays as it was, and a later close asks again.
            m_bClosing = FALSE;
            return;
        }
    }
    TraceLog("VDlgMain::OnClose RestoreDefaultPrinter\n");
    RestoreDefaultPrinter();
    TraceLog("VDlgMain::OnClose RemoveTrayIcon\n");
    RemoveTrayIcon(TRAY_ICON_ID);
    TraceLog("VDlgMain::OnClose RemoveHooks\n");
    RemoveHooks();
    int nEnded = KillHelperProcesses();
    TraceLog("VDlgMain::OnClose KillHelperProcesses %d\n", nEnded);
    nEnded = KillOtherInstances();
    TraceLog("VDlgMain::OnClose KillOtherInstances %d\n", nEnded);
    EndDialog(IDCANCEL);
    m_bClosing = FALSE;
}

void VDlgMain::OnDestroy()
{
    m_tip.CloseTip(NULL);
    Release();
    RemoveHooks();
    DestroyPanel(g_pCmdPanel);
    RemoveTrayIcon(TRAY_ICON_ID);
    CDialog::OnDestroy();
    DeleteCriticalSection(&m_csVideo);
}

void VDlgMain::RestoreDefaultPrinter()
{
    ::RestoreDefaultPrinter(m_pszSavedPrinter);
}

int VDlgMain::KillHelperProcesses()
{
    return m_helpers.EndAll();
}

int VDlgMain::KillOtherInstances()
{
    CString strName = GetLangString("IDS_TOLVANE");
    // The name comes from a language file: a plain file name only.
    if (strName.IsEmpty() || strName.FindOneOf("\\/:*?\"<>|") >= 0)
        return 0;
    char szPath[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    if (n == 0 || n >= MAX_PATH || pSlash == NULL)
        return 0;
    pSlash[1] = 0;
    CString strPath = CString(szPath) + strName + ".exe";
    return EndOtherInstances(strPath);
}
