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
#include "DlgMediaPlayer.h"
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
    // A null pointer and a C++ object whose window is gone both count as absent.
    return p != NULL && p->GetSafeHwnd() != NULL;
}

CTolvaneApp* App()
{
    // dynamic_cast yields NULL when the application object is not a CTolvaneApp. Callers then fall
    // back to the global language file and settings.
    return dynamic_cast<CTolvaneApp*>(AfxGetApp());
}

// Hands an existing panel to the visitor with its re-reading.
template <class T, class Run> void Visit(const PanelVisitor& visit, T* p, Run run)
{
    // The visitor gets the panel and a closure that re-reads its texts. The closure holds the raw
    // pointer, so it stays usable only while the panel lives, and the visitor alone decides
    // whether and when to run it.
    if (Exists(p))
        visit(p, [p, run] { run(*p); });
}
} // namespace

// Panels are visited in this fixed order, and those without a window are skipped. The command
// panel comes from the global g_pCmdPanel. For the user list and the whiteboard, the re-reading
// step is MarkSpeakRequests and SetLanguageFile rather than a text update.
void ForEachLanguagePanel(VDlgMain& dlg, const PanelVisitor& visit)
{
    Visit(visit, dlg.m_pChat, [](CDlgChat& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pToolbar, [](CDlgMainToolbar& p) { p.UpdateLangText(); });
    Visit(visit, dlg.m_pDevice, [](CDlgDevice& p) { p.UpdateTexts(); });
    Visit(visit, g_pCmdPanel, [](CDlgCmdPanel& p) { p.UpdateLangText(); });
    Visit(visit, dlg.m_pInfoBar, [](CDlgConfInfoBar& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pUserListDlg, [](CDlgUserList& p) { p.MarkSpeakRequests(); });
    Visit(visit, dlg.m_pDocList, [](CDlgDocList& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pWhiteboard, [](CDlgWhiteboard& p) { p.SetLanguageFile(); });
    Visit(visit, dlg.m_pMediaPlayer, [](CDlgMediaPlayer& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pFileTransfer, [](CDlgFileTransfer& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pRoomList, [](CDlgRoomList& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pRollCall, [](CDlgRollCall& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pVoteResult, [](CDlgVoteResult& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pDocOpen, [](CDlgDocOpen& p) { p.UpdateTexts(); });
    Visit(visit, dlg.m_pFullScreenBar, [](CDlgFullScreenBar& p) { p.UpdateLangText(); });
}

CString CurrentLanguageName()
{
    // The current name comes from the application when it is a CTolvaneApp. Otherwise it is read
    // from the [Language] key of g_strLangFile, and it is empty when no such file is set.
    if (CTolvaneApp* pApp = App())
        return pApp->m_strLanguage;
    if (g_strLangFile.IsEmpty())
        return CString();
    char szName[MAX_PATH] = {0};
    // The buffer is zeroed and the default is empty, so a missing section or key yields an empty
    // name.
    GetPrivateProfileStringA("Language", "Language", "", szName, sizeof(szName), g_strLangFile);
    return szName;
}

BOOL SwitchLanguage(VDlgMain& dlg, const CString& strName)
{
    // An empty name, or the language already in use, returns FALSE without touching any window, so
    // choosing the current language again re-reads nothing.
    if (strName.IsEmpty() || CurrentLanguageName() == strName)
        return FALSE;
    TraceLog("VDlgMain: language %s\n", (LPCSTR)strName);
    if (CTolvaneApp* pApp = App())
        pApp->SetLanguage(strName);
    else
        SelectLanguage(strName, g_strAppDir, g_strConfigIni);

    // Every window step checks for a live window first, so the switch works before the dialog or
    // its tabs are created.
    if (dlg.m_btnUserListTab.GetSafeHwnd() != NULL)
        dlg.m_btnUserListTab.SetCaption(GetLangString("IDS_USERLIST"));
    if (dlg.m_btnFileListTab.GetSafeHwnd() != NULL)
        dlg.m_btnFileListTab.SetCaption(GetLangString("IDS_FILELIST"));
    if (dlg.GetSafeHwnd() != NULL)
        ApplyDlgLangText(dlg.GetSafeHwnd(), VDlgMain::IDD);

    // This visitor runs each panel's re-reading at once, in the visiting order.
    ForEachLanguagePanel(dlg, [](CWnd*, const std::function<void()>& run) { run(); });
    return TRUE;
}
