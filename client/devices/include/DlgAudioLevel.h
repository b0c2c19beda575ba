// CDlgAudioLevel: the microphone and speaker level panel: holds the media object, no level display yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgAudioLevel : public CShellPanel
{
public:
    explicit CDlgAudioLevel(CWnd* pParent);
    enum
    {
        IDD = 165
    };

    void SetMediaEngine(void* pAudioEngine);
    void Release();
    void ReloadSkin();

    void* m_pAudioEngine = NULL;
};
