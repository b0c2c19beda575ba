// SwitchLanguage: the language commands of the main window.
#include "LanguageSwitch.h"

#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgFullScreenBar.h"
#include "DlgMainToolbar.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "DlgUserList.h"
#include "DlgVoteResult.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "TolvaneApp.h"
#include "TraceLog.h"
#include "VDlgMain.h"

namespace
{
// A panel that re-reads its texts only while its window exists.
template <class T> bool Exists(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}

CTolvaneApp* App()
{
    return dynamic_cast<CTolvaneApp*>(AfxGetApp());
}
} // namespace

CString CurrentLanguageName()
{
    if (CTolvaneApp* pApp = App())
        return pApp->m_strLanguage;
    if (g_strLangFile.IsEmpty())
        return CString();
    char szName[MAX_PATH] = {0};
    GetPrivateProfileStringA("Language", "Language", "", szName, sizeof(szName), g_strLangFile);
    return szName;
}

BOOL SwitchLanguage(VDlgMain& dlg, const CString& strName)
{
    if (strName.IsEmpty() || CurrentLanguageName() == strName)
        return FALSE;
    TraceLog("VDlgMain: language %s\n", (LPCSTR)strName);
    if (CTolvaneApp* pApp = App())
        pApp->SetLanguage(strName);
    else
        SelectLanguage(strName, g_strAppDir, g_strConfigIni);

    if (dlg.m_btnUserListTab.GetSafeHwnd() != NULL)
        dlg.m_btnUserListTab.SetCaption(GetLangString("IDS_USERLIST"));
    if (dlg.m_btnFileListTab.GetSafeHwnd() != NULL)
        dlg.m_btnFileListTab.SetCaption(GetLangString("IDS_FILELIST"));
    if (dlg.GetSafeHwnd() != NULL)
        ApplyDlgLangText(dlg.GetSafeHwnd(), VDlgMain::IDD);

    if (Exists(dlg.m_pChat))
        dlg.m_pChat->UpdateTexts();
    if (Exists(dlg.m_pToolbar))
        dlg.m_pToolbar->UpdateLangText();
    if (Exists(dlg.m_pDevice))
        dlg.m_pDevice->UpdateTexts();
    if (Exists(g_pCmdPanel))
        g_pCmdPanel->UpdateLangText();
    if (Exists(dlg.m_pInfoBar))
        dlg.m_pInfoBar->UpdateTexts();
    if (Exists(dlg.m_pUserListDlg))
        dlg.m_pUserListDlg->MarkSpeakRequests();
    if (Exists(dlg.m_pDocList))
        dlg.m_pDocList->UpdateTexts();
    if (Exists(dlg.m_pWhiteboard))
        dlg.m_pWhiteboard->SetLanguageFile();
    if (Exists(dlg.m_pFileTransfer))
        dlg.m_pFileTransfer->UpdateTexts();
    if (Exists(dlg.m_pRoomList))
        dlg.m_pRoomList->UpdateTexts();
    if (Exists(dlg.m_pRollCall))
        dlg.m_pRollCall->UpdateTexts();
    if (Exists(dlg.m_pVoteResult))
        dlg.m_pVoteResult->UpdateTexts();
    if (Exists(dlg.m_pDocOpen))
        dlg.m_pDocOpen->UpdateTexts();
    if (Exists(dlg.m_pFullScreenBar))
        dlg.m_pFullScreenBar->UpdateLangText();
    return TRUE;
}
