// CDlgMainToolbar: the toolbar's placeholder: stored states and recorded calls.
#include "DlgMainToolbar.h"

// A new toolbar starts with states and mode at 0, user type 1, and both buttons enabled.
CDlgMainToolbar::CDlgMainToolbar(CWnd* pParent)
    : CShellPanel("CDlgMainToolbar", IDD), m_bSpeakState(0), m_bLeadState(0), m_bConfMode(0), m_bUserType(1),
      m_bSpeakEnabled(TRUE), m_bRecordEnabled(TRUE)
{
    (void)pParent;
}

// Each setter only stores its value and records the call with it; nothing is drawn, and the value
// is not checked.
void CDlgMainToolbar::SetSpeakState(uint8_t bState)
{
    m_bSpeakState = bState;
    Record("SetSpeakState %u", bState);
}

void CDlgMainToolbar::SetLeadState(uint8_t bState)
{
    m_bLeadState = bState;
    Record("SetLeadState %u", bState);
}

void CDlgMainToolbar::SetConfMode(uint8_t bMode)
{
    m_bConfMode = bMode;
    Record("SetConfMode %u", bMode);
}

void CDlgMainToolbar::SetUserType(uint8_t bType)
{
    m_bUserType = bType;
    Record("SetUserType %u", bType);
}

// The flag is recorded as a number, so TRUE shows as 1.
void CDlgMainToolbar::EnableSpeakButton(BOOL bEnable)
{
    m_bSpeakEnabled = bEnable;
    Record("EnableSpeakButton %d", bEnable);
}

void CDlgMainToolbar::EnableRecordButton(BOOL bEnable)
{
    m_bRecordEnabled = bEnable;
    Record("EnableRecordButton %d", bEnable);
}
