// CLoginSequence: the login steps from program start to a joined room (login dialog, room and server pages,
// room password, conference login), run over the session and a set of login dialogs.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <memory>
#include "LoginDialogs.h"
#include "LoginFields.h"
#include "LoginValues.h"

class CConfSession;

class CLoginSequence
{
public:
    enum
    {
        STEP_AUTO = -1,
        STEP_LOGIN = 0,
        STEP_ROOM = 1,
        STEP_CONF = 2,
        STEP_STOP = 3,
    };
    // What the program is to do about a server that wants a newer client once the sequence has ended.
    enum Upgrade
    {
        UPGRADE_NONE,
        UPGRADE_PROMPT, // the automatic login was refused: offer the upgrade
        UPGRADE_CHECK,  // the user agreed to upgrade from the login dialog's server
    };

    CLoginSequence(CConfSession& session, LoginFields& fields, ILoginDialogs& dialogs);
    ~CLoginSequence();

    // A command-line start: the command line replaces the dialogs.
    void SetCommandLine(const char* pszServerList, const char* pszUser, const char* pszPassword, int nConfID,
                        uint8_t bKind);
    // The automatic login of the edition (VerGarrowin and AutoLogin both set) starts at STEP_AUTO.
    void SetAutoLogin(BOOL bAuto) { m_bAutoLogin = bAuto; }

    // 1 when the user is in a room, 0 when the program is to end.
    int Run(int nFirstStep);

    // After Run: whether it ended at the stop step (a cancel), and the upgrade to offer.
    BOOL Stopped() const { return m_bStopped; }
    Upgrade GetUpgrade() const { return m_upgrade; }
    // The login that succeeded, for a later relogin: the user, the secret and the kind the conference login
    // actually used, the connected server and the room.
    CString m_strLastServer;
    CString m_strLastUser;
    CString m_strLastPassword;
    int m_nLastConfID;
    uint8_t m_bLastKind;

private:
    enum
    {
        STEP_SUCCESS = 100,
        STEP_END = 101, // end with 0 without the stop step
    };
    int StepAuto();
    int StepLoginDialog();
    int StepRoomChoice();
    int StepConferenceLogin();
    // Room list of the command line by its kind into m_rooms.
    BOOL ListCommandLineRooms();
    // The room's servers chosen: one is taken as it is, several go to the server page.
    int ChooseServer(RoomServerInfo* pServers, int nServers, int nBackStep);
    // Asks the room password when none is held; returns the prompt's answer.
    INT_PTR AskRoomPassword();
    int ConfLogin(const CString& strPassword, uint8_t bKind, uint16_t* pwExtra);
    void ClearRooms();
    void ShowLoginError(int nCode, int nExtra);

    CConfSession& m_session;
    LoginFields& m_fields;
    ILoginDialogs& m_dialogs;
    LoginValues m_values;
    std::unique_ptr<RoomInfo[]> m_rooms;
    int m_nRooms;
    int m_nConfID;
    BOOL m_bLoadLoginAtConf;
    BOOL m_bAutoLogin;
    BOOL m_bStopped;
    Upgrade m_upgrade;
    // What the last conference login attempt used.
    CString m_strUsedSecret;
    uint8_t m_bUsedKind;
    // Whether the last room choice showed the room page or the server page.
    BOOL m_bPageShown;

    BOOL m_bCmdLine;
    CString m_strCmdServers;
    CString m_strCmdUser;
    CString m_strCmdPassword;
    int m_nCmdConfID;
    uint8_t m_bCmdKind;
};
