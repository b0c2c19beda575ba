// VDlgMain's skins: the skin number, the skin change of the panels and the skin commands.
#include "VDlgMain.h"

#include <stdio.h>
#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgMediaPlayer.h"
#include "DlgMainToolbar.h"
#include "DlgRollCall.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "OnlineNotifyDlg.h"
#include "PanelVisit.h"
#include "SkinConfig.h"
#include "Vdlgbase.h"
#include "WebFrame.h"

namespace
{
// Hands an existing panel to the visitor with its skin reload.
template <class T> void Visit(const PanelVisitor& visit, T* pPanel)
{
    // Only a panel whose window exists reaches the visitor, so a null pointer or a panel not yet
    // created or already destroyed is skipped. The action the visitor gets reloads that panel's
    // skin.
    if (pPanel != NULL && pPanel->GetSafeHwnd() != NULL)
        visit(pPanel, [pPanel] { pPanel->ReloadSkin(); });
}

// The value is written as decimal text. Sixteen characters hold any 32-bit int: "-2147483648" is
// eleven characters plus the terminator.
void WriteConfigInt(const char* pszSection, const char* pszKey, int nValue)
{
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%d", nValue);
    ::WritePrivateProfileStringA(pszSection, pszKey, szValue, g_strConfigIni);
}
} // namespace

// The index goes into the global and into two keys of the config file, Skins/skin and
// OEMVersion/OEMVer. The skin change follows.
void VDlgMain::SetSkinIndex(int nSkin)
{
    g_nSkinIndex = nSkin;
    WriteConfigInt("Skins", "skin", nSkin);
    WriteConfigInt("OEMVersion", "OEMVer", nSkin);
    ApplySkinChange();
}

// The panels are visited in a fixed order. The two tab buttons are only invalidated, not reloaded.
// The roll-call panel is left out when bChairsSkin is TRUE.
void ForEachSkinPanel(VDlgMain& dlg, BOOL bChairsSkin, const PanelVisitor& visit)
{
    Visit(visit, dlg.m_pToolbar);
    Visit(visit, dlg.m_pInfoBar);
    for (CToolButton* pTab : {&dlg.m_btnUserListTab, &dlg.m_btnFileListTab})
        if (pTab->GetSafeHwnd() != NULL)
            visit(pTab, [pTab] { pTab->Invalidate(); });
    Visit(visit, dlg.m_pChat);
    Visit(visit, dlg.m_pAudioLevel);
    Visit(visit, g_pCmdPanel);
    Visit(visit, dlg.m_pLoginPopup);
    Visit(visit, dlg.m_pUserListDlg);
    Visit(visit, dlg.m_pDevice);
    if (!bChairsSkin)
        Visit(visit, dlg.m_pRollCall);
    Visit(visit, dlg.m_pFileTransfer);
    Visit(visit, dlg.m_pMediaPlayer);
    Visit(visit, dlg.m_pDocList);
    Visit(visit, dlg.m_pDocOpen);
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
        Visit(visit, dlg.m_pVideo[i]);
    Visit(visit, dlg.m_pWhiteboard);
    Visit(visit, dlg.m_pWebFrame);
}

void VDlgMain::ReloadPanelSkins(BOOL bChairsSkin)
{
    // The visitor here runs each panel's action at once, so the panels reload in
    // ForEachSkinPanel's order.
    ForEachSkinPanel(*this, bChairsSkin, [](CWnd*, const std::function<void()>& run) { run(); });
}

void VDlgMain::ApplySkinChange()
{
    // The skin is loaded before any panel reloads, so each panel picks up the new one.
    LoadSkin();
    // A version that follows a leader keeps the pictures the panels loaded.
    const BOOL bLeader = ::GetPrivateProfileIntA("OEMVersion", "bLeader", 0, g_strConfigIni) != 0;
    const BOOL bGLVer = ::GetPrivateProfileIntA("OEMVersion", "GLVer", 0, g_strConfigIni) != 0;
    // Panels reload only when neither bLeader nor GLVer is set in the OEMVersion section.
    if (!bLeader && !bGLVer)
        ReloadPanelSkins(FALSE);
    // The check lets the skin change run when the dialog has no window yet.
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

void VDlgMain::RefreshSkin()
{
    // The chair's skin: every panel reloads, whatever the version's leader settings say.
    LoadSkin();
    // TRUE leaves the roll-call panel out of the reload.
    ReloadPanelSkins(TRUE);
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

void VDlgMain::OnSkinCommand(UINT nID)
{
    // The command id minus 33009 is the skin index, so ids 33009, 33010 and so on pick skins 0, 1
    // and so on.
    const int nSkin = (int)nID - 33009;
    // Choosing the skin already in use writes nothing and reloads nothing.
    if (nSkin == g_nSkinIndex)
        return;
    // Only the Skins key is written here; the OEMVersion key stays as it is.
    WriteConfigInt("Skins", "skin", nSkin);
    ApplySkinChange();
}
