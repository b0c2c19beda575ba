// CDlgMainToolbar: placeholder of the main toolbar until its own class is wired in: stores the states it is
// given and records the calls.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgMainToolbar : public CShellPanel
{
public:
    explicit CDlgMainToolbar(CWnd* pParent);
    enum
    {
        IDD = 229,
        DEFAULT_HEIGHT = 81,
    };

    // The toolbar's height (the main window's top margin).
    int GetHeight() const { return DEFAULT_HEIGHT; }
    void SetSpeakState(uint8_t bState);
    void SetLeadState(uint8_t bState);
    void SetConfMode(uint8_t bMode);
    void SetUserType(uint8_t bType);
    void EnableSpeakButton(BOOL bEnable);
    void EnableRecordButton(BOOL bEnable);
    void SetChatAreaFlag(uint8_t bFlag) { m_bChatAreaFlag = bFlag; }
    void ReloadSkin() {}
    void UpdateLangText() {}

    uint8_t m_bSpeakState;
    uint8_t m_bLeadState;
    uint8_t m_bConfMode;
    uint8_t m_bUserType;
    BOOL m_bSpeakEnabled;
    BOOL m_bRecordEnabled;
    uint8_t m_bChatAreaFlag = 0;
};
