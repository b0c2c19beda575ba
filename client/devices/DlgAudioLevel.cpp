// CDlgAudioLevel: the microphone and speaker level panel: holds the media object, no level display yet.
#include "DlgAudioLevel.h"

CDlgAudioLevel::CDlgAudioLevel(CWnd* pParent)
    : CShellPanel("CDlgAudioLevel", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgAudioLevel::SetMediaEngine(void* pAudioEngine)
{
    m_pAudioEngine = pAudioEngine;
    Record("SetMediaEngine %s", pAudioEngine ? "set" : "none");
}

void CDlgAudioLevel::Release()
{
    m_pAudioEngine = NULL;
    Record("Release");
}

void CDlgAudioLevel::ReloadSkin()
{
    Record("ReloadSkin");
}
