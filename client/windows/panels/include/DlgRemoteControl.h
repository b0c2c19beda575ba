// CDlgRemoteControl: the remote-assistance viewer on both sides of a session: the request and answer
// handshake, the screen object that sends the own screen (controlled side) or shows and steers the peer's
// (controlling side), the control bar and the float button.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <deque>
#include <map>
#include <set>
#include "DlgFloatButton.h"
#include "DlgShareBar.h"
#include "Glasscast.h"
#include "RemoteControlHost.h"

class CDlgRemoteControl : public CDialog
{
public:
    explicit CDlgRemoteControl(CWnd* pParent);
    virtual ~CDlgRemoteControl();
    enum
    {
        IDD = 286,
    };
    enum State
    {
        STATE_IDLE = 0,
        STATE_CONTROLLED = 1,  // the own screen is sent to the peer
        STATE_CONTROLLING = 2, // the peer's screen is shown and steered
    };

    // Creates the window hidden, a popup of the parent (the desktop).
    BOOL Create(CWnd* pParent);
    void SetHost(IRemoteControlHost* pHost) { m_pHost = pHost; }
    // The screen server (its base port), the own user id and the own screen access number; returns 1.
    int SetScreenServer(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwAccess);
    // A user asks for (nonzero) or withdraws (0) control of the own screen; the name as the user list has it.
    void OnControlRequest(uint16_t wFromUser, const char* pszName, uint8_t bValue);
    // The peer's answer to the own request: accepted (nonzero) with its screen access number, or not.
    void OnControlAccepted(uint8_t bAccepted, uint16_t wPeer, uint32_t dwPeerAccess);
    // Ends the session and tells the peer (a withdrawal from the controller, an end from the controlled
    // user).
    void StopControl();
    // The user left the room, or the own connection was lost: what was going on with that user ends, as it
    // ended on the user's side: its question (open or still on its way) and the session with it.
    void OnUserLeft(uint16_t wUserID);
    void ShowControlBar(int nCmdShow);
    BOOL IsControlBarDocked();
    int GetControlState() const { return m_nState; }
    uint16_t GetPeerUserId() const { return m_wPeer; }

    // The request prompt's text: the language format with the name for its first %s and the user id for the
    // first %d after it; nothing else in the format is read as a conversion.
    static CString FormatRequestText(const CString& strFormat, const char* pszName, uint16_t wUserID);

    // What tests look at.
    IGlasscastScreen* GetScreen() const { return m_pScreen; }
    BOOL IsLoggedIn() const { return m_bLoggedIn; }
    BOOL IsPending(uint16_t wUserID) const { return m_pending.count(wUserID) != 0; }
    // The open request prompt of a user, or null.
    HWND GetPromptWindow(uint16_t wUserID) const;
    CDlgShareBar* GetControlBar() { return &m_bar; }
    CDlgFloatButton* GetFloatButton() { return &m_float; }
    // Key-downs taken so far (the trace log counts them instead of naming them).
    int GetKeyCount() const { return m_nKeys; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter and Escape never close the viewer.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnConfNotify(WPARAM wCode, LPARAM lParam);
    afx_msg LRESULT OnPromptResult(WPARAM wAnswer, LPARAM lCookie);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The screen object's events, posted to the viewer's window from the library's threads.
    class CSink : public IScreenEvent
    {
    public:
        explicit CSink(CDlgRemoteControl& owner) : m_owner(owner) {}
        void OnScreenLogin(int nResult) override;
        void OnScreenNotice(int nValue) override;
        int OnScreenReceive(int nState, int nValue) override;
        int OnScreenSend(int nState, int nValue) override;

    private:
        void Post(int nCode, int nValue);
        CDlgRemoteControl& m_owner;
    };

    // Asks the first question still on its way.
    void AskQueuedRequest();
    void AcceptRequest(uint16_t wUser);
    // An acceptance that did not reach the asker: nothing is left running, and the user is told.
    void EndUnsentAcceptance();
    void OnScreenLoggedIn();
    void StartViewer();
    void StopViewer();
    BOOL StartSending();
    BOOL StartViewing();
    void ShowBarOnTop();
    BOOL WorkAreaRect(CRect& rcWindow);
    void ShowStatus(const char* pszKey);
    // FALSE when the message was not sent.
    BOOL SendAnswer(uint16_t wUser, uint8_t bValue);
    BOOL SendRequest(uint16_t wUser, uint8_t bValue);
    // Opens the user's question (modeless) with its text; the user stays pending until it is answered.
    void AskQuestion(uint16_t wUser, const CString& strText);
    void ClosePrompt(uint16_t wUser);

    CSink m_sink;
    IRemoteControlHost* m_pHost;
    IGlasscastScreen* m_pScreen;
    std::deque<std::pair<uint16_t, CString>> m_queued; // requests received, asked on a later turn (user, name)
    std::set<uint16_t> m_pending; // users whose question is open, until it is answered
    std::map<uint16_t, HWND> m_prompts;
    std::map<uint16_t, CString> m_questions; // the open questions' texts, asked again after an unsent answer
    int m_nState;
    char m_szServer[20];
    uint16_t m_wPort;
    uint16_t m_wUserID;
    uint32_t m_dwAccess;
    BOOL m_bLoggedIn;
    uint16_t m_wPeer;
    uint32_t m_dwPeerAccess;
    // Made with the window, destroyed with it.
    CDlgFloatButton m_float;
    CDlgShareBar m_bar;
    int m_nKeys;
};
