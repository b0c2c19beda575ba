// CRoomWindow: the main window the program runs until the full main dialog is built: the room, its
// members and the conference pump, with the session behind it.
#pragma once

#include <afxwin.h>
#include "AppFrame.h"
#include "ConfSession.h"

class CRoomWindow : public CDialog, public CConfSession, public IAppFrame
{
public:
    CRoomWindow();
    virtual ~CRoomWindow();
    enum
    {
        IDD = 105,
        IDC_ROOM_TEXT = 1001,
        IDC_ROOM_MEMBERS = 1002,
        IDC_ROOM_ABOUT = 1003,
        TIMER_PUMP = 100,
    };

    static IAppFrame* Create();

    // IAppFrame
    CConfSession& GetSession() override { return *this; }
    CWnd* GetMainDialog() override { return this; }
    LoginFields& GetLoginFields() override { return m_login; }
    INT_PTR RunMainDialog() override { return DoModal(); }

    // IConfEvent: members and the room's end are shown; the rest waits for the main dialog.
    void OnLockConf(int) override {}
    void OnKicked(uint16_t wLeftTime, const char* pszReason) override;
    void OnConfData(uint16_t, uint16_t, uint16_t, const uint8_t*, uint16_t) override {}
    void OnVideoResult(uint16_t, int, int) override {}
    void OnBroadcastVideo(uint16_t, int, uint8_t, int) override {}
    void OnSpeakState(uint16_t, uint8_t, uint8_t, int) override {}
    void OnChairError() override {}
    void OnConfMode(int) override {}
    void OnConfParam(uint16_t, uint16_t, const uint8_t*) override {}
    void OnConfNotice(int, int, int, int) override {}
    void OnDisconnect() override;
    void OnPasswordChanged(int) override {}
    // IUserEvent
    void OnUserLogin(ConfUserInfo*) override { m_bMembersChanged = TRUE; }
    void OnUserLogout(uint16_t, int) override { m_bMembersChanged = TRUE; }
    void OnUserUpdate(ConfUserInfo*) override { m_bMembersChanged = TRUE; }
    void OnUserLeadState(uint16_t, uint8_t, uint8_t) override {}
    void OnUserType(uint16_t, uint8_t) override {}
    // IMediaEvent
    void OnSetTimer(uint16_t, uint16_t) override {}

    LoginFields m_login;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnCancel();
    virtual void OnOK() {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnAbout();
    void ShowMembers();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bPumping;
    BOOL m_bMembersChanged;
    BOOL m_bRoomEnded;   // removed or disconnected: the window closes once the pump has returned
    CString m_strEndText;
};
