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
#include "SkinConfig.h"
#include "Vdlgbase.h"
#include "WebFrame.h"

namespace
{
template <class T> void Reload(T* pPanel)
{
    if (pPanel != NULL && pPanel->GetSafeHwnd() != NULL)
        pPanel->ReloadSkin();
}

void WriteConfigInt(const char* pszSection, const char* pszKey, int nValue)
{
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%d", nValue);
    ::WritePrivateProfileStringA(pszSection, pszKey, szValue, g_strConfigIni);
}
} // namespace

void VDlgMain::SetSkinIndex(int nSkin)
{
    g_nSkinIndex = nSkin;
    WriteConfigInt("Skins", "skin", nSkin);
    WriteConfigInt("OEMVersion", "OEMVer", nSkin);
    ApplySkinChange();
}

void VDlgMain::ReloadPanelSkins(BOOL bChairsSkin)
{
    Reload(m_pToolbar);
    Reload(m_pInfoBar);
    for (CToolButton* pTab : {&m_btnUserListTab, &m_btnFileListTab})
        if (pTab->GetSafeHwnd() != NULL)
            pTab->Invalidate();
    Reload(m_pChat);
    Reload(m_pAudioLevel);
    Reload(g_pCmdPanel);
    Reload(m_pUserListDlg);
    Reload(m_pDevice);
    if (!bChairsSkin)
        Reload(m_pRollCall);
    Reload(m_pFileTransfer);
    Reload(m_pMediaPlayer);
    Reload(m_pDocList);
    Reload(m_pDocOpen);
    for (int i = 0; i < VIDEO_COUNT; i++)
        Reload(m_pVideo[i]);
    Reload(m_pWhiteboard);
    Reload(m_pWebFrame);
}

void VDlgMain::ApplySkinChange()
{
    LoadSkin();
    // A version that follows a leader keeps the pictures the panels loaded.
    const BOOL bLeader = ::GetPrivateProfileIntA("OEMVersion", "bLeader", 0, g_strConfigIni) != 0;
    const BOOL bGLVer = ::GetPrivateProfileIntA("OEMVersion", "GLVer", 0, g_strConfigIni) != 0;
    if (!bLeader && !bGLVer)
        ReloadPanelSkins(FALSE);
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

void VDlgMain::RefreshSkin()
{
    // The chair's skin: every panel reloads, whatever the version's leader settings say.
    LoadSkin();
    ReloadPanelSkins(TRUE);
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

void VDlgMain::OnSkinCommand(UINT nID)
{
    const int nSkin = (int)nID - 33009;
    if (nSkin == g_nSkinIndex)
        return;
    WriteConfigInt("Skins", "skin", nSkin);
    ApplySkinChange();
}
