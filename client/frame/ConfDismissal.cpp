// VMainFrame's ends of a conference: the chair's switch to another conference and the dismissal, sent and
// received; the own removal from the room, acted on once the pump has returned.
#include "VMainFrame.h"

#include <string>
#include "DataMessage.h"
#include "DataPayloads.h"
#include "LangText.h"
#include "ProcessControl.h"
#include "PromptDlg.h"
#include "SwitchOrder.h"
#include "TraceLog.h"

namespace
{
enum
{
    END_DISMISSED = 1,
    END_SWITCHED = 2,
};

// The full path of a program beside the client's own; empty when the path does not fit.
CString ProgramBeside(const char* pszName)
{
    char szPath[MAX_PATH] = {0};
    const DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    if (n == 0 || n >= MAX_PATH || pSlash == NULL || (size_t)(pSlash - szPath) + 1 + strlen(pszName) >= MAX_PATH)
        return CString();
    lstrcpyA(pSlash + 1, pszName);
    return szPath;
}

// The note that the chair's answer, given while the conference is restored, was not sent.
void ShowNotSent(CWnd* pOwner)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK, pOwner,
                   CString());
    dlg.DoModal();
}
} // namespace

CString VMainFrame::s_strSwitchProgram;

void VMainFrame::OnSwitchConf(const uint8_t* pData, uint16_t wLen)
{
    if (pData == NULL || wLen != SWITCH_CONF_BYTES || m_nPendingEnd != 0)
        return;
    const CString strProgram = s_strSwitchProgram.IsEmpty() ? ProgramBeside("Hopmeet.exe") : s_strSwitchProgram;
    std::string strArgs;
    DWORD dwPid = 0;
    if (BuildSwitchArguments(pData, wLen, GetCurrentProcessId(), &strArgs))
    {
        TraceLog("\"%s\" %s\n", (LPCSTR)strProgram, strArgs.c_str());
        if (!strProgram.IsEmpty())
            dwPid = StartProgram(strProgram, strArgs.c_str());
    }
    else
    {
        TraceLog("VMainFrame::OnSwitchConf: the order holds a text that cannot be passed on\n");
    }
    if (dwPid == 0)
    {
        m_strStatus = "调用切换会议程序失败";
        ShowStatusText(m_strStatus);
        m_tip.ShowTip(m_strStatus);
        return;
    }
    // The conference object is released once its pump has returned.
    m_nPendingEnd = END_SWITCHED;
}

void VMainFrame::OnDismiss(const uint8_t*, uint16_t)
{
    if (m_nPendingEnd == 0)
        m_nPendingEnd = END_DISMISSED;
}

void VMainFrame::FinishPendingEnd()
{
    const int nEnd = m_nPendingEnd;
    m_nPendingEnd = 0;
    // Released before the notice: no event of the conference runs while the notice waits.
    Release();
    if (nEnd == END_DISMISSED)
    {
        CPromptDlg dlg(GetLangString("IDS_DISMISSNOTICE"), GetLangString("IDS_DISMISSCONF"), 2, PROMPT_OK, this,
                       CString());
        dlg.DoModal();
    }
    m_bForcedClose = 1;
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CLOSE);
}

void VMainFrame::DismissConference()
{
    CPromptDlg dlg(GetLangString("IDS_INFO_MSG"), GetLangString("IDS_CLOSECONF"), 0, PROMPT_OKCANCEL, this,
                   CString());
    dlg.SetCheckText(GetLangString("IDS_DISMISS_CLOSEROOM"));
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_bChecked)
    {
        DismissAndCloseRoom();
        return;
    }
    // The question may have been answered after a loss: nobody would be told, so the chair stays.
    if (IsReconnecting())
    {
        ShowNotSent(this);
        return;
    }
    SendData(0, DM_DISMISS, NULL, 0);
    m_bForcedClose = 1;
    PostMessage(WM_CLOSE);
}

void VMainFrame::DismissAndCloseRoom()
{
    if (IsReconnecting())
    {
        ShowNotSent(this);
        return;
    }
    SendData(0, DM_DISMISS, NULL, 0);
    const ReloginData& login = GetReloginData();
    if (DismissConf(login.strUser, login.strDigest) == 0)
    {
        // The others have left; the chair learns that the room itself stays open.
        CPromptDlg failed(GetLangString("IDS_TOLVANE"), GetLangString("IDS_DISMISS_FAILED"), 0, PROMPT_OK, this,
                          CString());
        failed.DoModal();
        return;
    }
    CPromptDlg done(GetLangString("IDS_TOLVANE"), "会议室已经解散", 0, PROMPT_OK, this, CString());
    done.DoModal();
    m_bForcedClose = 1;
    PostMessage(WM_CLOSE);
}

void VMainFrame::FinishRemoval()
{
    m_bRemoved = FALSE;
    Release();
    CString strFormat = GetLangString("IDS_MES17");
    m_strStatus.Format(strFormat, (LPCSTR)m_strRemovedReason, (int)m_wRemovedLeftTime);
    TraceLog("%s\n", (LPCSTR)m_strStatus);
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), m_strStatus, 0, PROMPT_OK, this, CString());
    dlg.DoModal();
    m_bForcedClose = 1;
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CLOSE);
}
