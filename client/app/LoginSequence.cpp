// CLoginSequence: the steps of the login (automatic, login dialog or command line, room choice, conference
// login) and what they do with each answer.
#include "LoginSequence.h"

#include "ConfSession.h"
#include "LangText.h"
#include "LoginErrorText.h"
#include "PasswordLimits.h"
#include "PromptDlg.h"
#include "ServerList.h"
#include "SkinConfig.h"
#include "TraceLog.h"

namespace
{
// The refused-room-password result; it picks the retry and the next step in StepConferenceLogin.
const int ROOM_PASSWORD_ERROR = 0x100A;
// Longest room password AskRoomPassword keeps; a longer entry leaves the stored room password
// unchanged.
const int ROOM_PASSWORD_MAX = 31;

// The results whose text is shown before the login dialog comes back.
bool ShowsItsText(int nCode)
{
    // Codes not listed here, ROOM_PASSWORD_ERROR among them as it is handled apart, return to the
    // login dialog without this message.
    static const int s_codes[] = {0x1000, 0x1002, 0x1004, 0x1006, 0x1008, 0x1012, 0x1014, 0x1016, 0x1018, 0x1026,
                                  0x8001, 0x8002, 0x8003, 0x8005, 0x8007, 0x8009, 0x800D, 0x800F, 0x8011, 0x8013};
    for (int c : s_codes)
        if (c == nCode)
            return true;
    return false;
}
} // namespace

CLoginSequence::CLoginSequence(CConfSession& session, LoginFields& fields, ILoginDialogs& dialogs)
    : m_nLastConfID(0), m_bLastKind(0), m_session(session), m_fields(fields), m_dialogs(dialogs), m_nRooms(0),
      m_nConfID(0), m_bLoadLoginAtConf(FALSE), m_bAutoLogin(FALSE), m_bStopped(FALSE), m_upgrade(UPGRADE_NONE),
      m_bUsedKind(0), m_bPageShown(FALSE), m_bCmdLine(FALSE), m_nCmdConfID(0), m_bCmdKind(0)
{
}

CLoginSequence::~CLoginSequence()
{
    // The command-line password is wiped in the string's buffer before the CString frees it;
    // ReleaseBuffer(0) then leaves it empty.
    SecureZeroMemory(m_strCmdPassword.GetBuffer(0), m_strCmdPassword.GetLength());
    m_strCmdPassword.ReleaseBuffer(0);
}

void CLoginSequence::SetCommandLine(const char* pszServerList, const char* pszUser, const char* pszPassword,
                                    int nConfID, uint8_t bKind)
{
    m_bCmdLine = TRUE;
    m_strCmdServers = pszServerList;
    m_strCmdUser = pszUser;
    m_strCmdPassword = pszPassword;
    m_nCmdConfID = nConfID;
    m_bCmdKind = bKind;
}

// Runs the steps until one returns STEP_SUCCESS or STEP_END; a value with no case, such as
// STEP_STOP, sets m_bStopped and ends; automatic login overrides nFirstStep.
int CLoginSequence::Run(int nFirstStep)
{
    m_bStopped = FALSE;
    m_upgrade = UPGRADE_NONE;
    int nStep = m_bAutoLogin ? STEP_AUTO : nFirstStep;
    while (nStep != STEP_SUCCESS && nStep != STEP_END)
    {
        switch (nStep)
        {
        case STEP_AUTO:
            nStep = StepAuto();
            break;
        case STEP_LOGIN:
            nStep = StepLoginDialog();
            break;
        case STEP_ROOM:
            nStep = StepRoomChoice();
            break;
        case STEP_CONF:
            nStep = StepConferenceLogin();
            break;
        default:
            m_bStopped = TRUE;
            nStep = STEP_END;
            break;
        }
    }
    // The room list is freed on every exit, success or not.
    ClearRooms();
    if (nStep != STEP_SUCCESS)
        return 0;

    // The login dialog keeps what succeeded (a command line keeps nothing).
    if (!m_bCmdLine)
    {
        // Only a success saves: history mode stores the server history, otherwise the login, and
        // login type 1 also stores the conference login.
        if (m_values.bSales)
            m_dialogs.SaveServerHistory(m_values);
        else
            m_dialogs.SaveLogin(m_values);
        if (m_values.nLoginType == 1)
            m_dialogs.SaveConfLogin(m_values);
    }
    TraceLog("CTolvaneApp::Login 5\n");
    // The m_strLast* fields record the login that succeeded; the password is the one actually
    // sent, which may be a room password rather than the user password.
    m_strLastUser = m_values.strUser;
    m_strLastPassword = m_strUsedSecret;
    m_strLastServer = m_session.GetCurrentServer();
    m_nLastConfID = m_nConfID;
    m_bLastKind = m_bUsedKind;
    return 1;
}

void CLoginSequence::ClearRooms()
{
    m_rooms.reset();
    m_nRooms = 0;
}

void CLoginSequence::ShowLoginError(int nCode, int nExtra)
{
    m_dialogs.ShowPrompt(LoginErrorText(nCode, nExtra), PROMPT_OK);
}

// Tries the saved login without the dialog: a failed connect or empty room list goes to
// STEP_LOGIN, a result of -4 ends with UPGRADE_PROMPT, several rooms go to STEP_ROOM, one room is
// logged into directly.
int CLoginSequence::StepAuto()
{
    LoginValues saved;
    m_dialogs.LoadSavedLogin(saved);
    // History mode connects to the last server used; otherwise to the configured servers.
    CString strServers = saved.bSales ? saved.strServer
                                      : ComposeServerList(m_fields.m_strServer1, m_fields.m_strServer2,
                                                          m_fields.m_strServer3);
    CString strError;
    int nResult = m_session.ConnectBestServer(strServers, strError, 0);
    if (nResult == -4)
    {
        m_upgrade = UPGRADE_PROMPT;
        return STEP_END;
    }
    if (nResult < 0)
    {
        m_dialogs.ShowPrompt(strError, PROMPT_OK);
        return STEP_LOGIN;
    }
    RoomInfo* pRooms = NULL;
    int nRooms = 0;
    BOOL bListed = m_session.GetRoomList(m_session.GetCurrentServer(), saved.strUser, saved.strPassword, &pRooms,
                                         &nRooms, 0, NULL);
    // Owning the array at once frees it on every early return.
    std::unique_ptr<RoomInfo[]> rooms(pRooms);
    if (!bListed || nRooms <= 0)
        return STEP_LOGIN;
    // The saved login is the one the next steps use (the login dialog has not been shown).
    m_values = saved;
    // Several rooms move to m_rooms for the room page, and m_bLoadLoginAtConf makes the conference
    // login reload the saved login.
    if (nRooms > 1)
    {
        ClearRooms();
        m_rooms = std::move(rooms);
        m_nRooms = nRooms;
        m_bLoadLoginAtConf = TRUE;
        return STEP_ROOM;
    }
    const RoomInfo& room = rooms[0];
    if (room.wMaxUser == 0)
    {
        m_dialogs.ShowPrompt(GetLangString("IDS_MES0"), PROMPT_OK);
        return STEP_LOGIN;
    }
    m_fields.m_bRoomOpen = room.bNoPassword;
    m_nConfID = (int)room.ConfID;
    uint16_t wExtra = 0;
    // A single room is entered with kind 0 and the saved password; a refusal shows its text and
    // moves on to the room choice.
    nResult = ConfLogin(saved.strPassword, 0, &wExtra);
    if (nResult == 0)
        return STEP_SUCCESS;
    ShowLoginError(nResult, wExtra);
    return STEP_ROOM;
}

BOOL CLoginSequence::ListCommandLineRooms()
{
    RoomInfo* pRooms = NULL;
    int nRooms = 0;
    BOOL bListed;
    // The command-line kind picks the listing: 0 lists with the user login, 2 also passes the
    // conference ID and password, any other kind uses GetRoomListAlt.
    if (m_bCmdKind == 0)
        bListed = m_session.GetRoomList(m_strCmdServers, m_strCmdUser, m_strCmdPassword, &pRooms, &nRooms, 0, NULL);
    else if (m_bCmdKind == 2)
        bListed = m_session.GetRoomList(m_strCmdServers, m_strCmdUser, m_strCmdPassword, &pRooms, &nRooms,
                                        m_nCmdConfID, m_strCmdPassword);
    else
        bListed = m_session.GetRoomListAlt(m_strCmdServers, m_strCmdUser, m_strCmdPassword, &pRooms, &nRooms,
                                           m_nCmdConfID, m_strCmdPassword);
    // The array is owned even when the listing fails; the count is kept only for a successful list
    // that returned an array.
    m_rooms.reset(pRooms);
    m_nRooms = bListed && pRooms != NULL ? nRooms : 0;
    return bListed;
}

int CLoginSequence::StepLoginDialog()
{
    ClearRooms();
    // A command line never shows the login dialog: a failed listing stops the run.
    if (m_bCmdLine)
        return ListCommandLineRooms() ? STEP_ROOM : STEP_STOP;

    INT_PTR nAnswer = m_dialogs.RunLoginDialog(m_values);
    TraceLog("CTolvaneApp::Login 1\n");
    // Cancel stops the run unless a newer client is known; then the user is asked whether to check
    // for it, and the run ends either way.
    if (nAnswer == IDCANCEL)
    {
        if (!m_values.bNewerClient)
            return STEP_STOP;
        if (m_dialogs.ShowPrompt(GetLangString("IDS_MES84"), PROMPT_OKCANCEL) == IDOK)
            m_upgrade = UPGRADE_CHECK;
        return STEP_END;
    }
    RoomInfo* pRooms = NULL;
    int nRooms = 0;
    CString strServer = m_session.GetCurrentServer();
    // Guest login (m_bGuestLogin 1) lists the server's rooms without credentials, other logins the
    // user's rooms; a failed listing returns to the dialog.
    BOOL bListed = m_fields.m_bGuestLogin != 1
                       ? m_session.GetRoomList(strServer, m_values.strUser, m_values.strPassword, &pRooms, &nRooms,
                                               0, NULL)
                       : m_session.GetServerRoomList(strServer, 1, &pRooms, &nRooms);
    m_rooms.reset(pRooms);
    m_nRooms = bListed && pRooms != NULL ? nRooms : 0;
    return bListed ? STEP_ROOM : STEP_LOGIN;
}

// Exactly one room server is used without a page; otherwise the server page is shown (with zero
// entries for a NULL list), Back returns nBackStep and anything but Next stops the run.
int CLoginSequence::ChooseServer(RoomServerInfo* pServers, int nServers, int nBackStep)
{
    if (pServers != NULL && nServers == 1)
    {
        m_session.UseRoomServer(&pServers[0]);
        return STEP_CONF;
    }
    RoomServerInfo chosen;
    memset(&chosen, 0, sizeof(chosen));
    // A shown page decides, in StepConferenceLogin, where a wrong room password leads.
    m_bPageShown = TRUE;
    int nPage = m_dialogs.RunServerPage(pServers, pServers != NULL ? nServers : 0, chosen);
    if (nPage == ILoginDialogs::PAGE_BACK)
        return nBackStep;
    if (nPage != ILoginDialogs::PAGE_NEXT)
        return STEP_STOP;
    m_session.UseRoomServer(&chosen);
    return STEP_CONF;
}

int CLoginSequence::StepRoomChoice()
{
    // Only an interactive start needs rooms here; a command line looks for its own room below.
    if (m_nRooms <= 0 && !m_bCmdLine)
    {
        m_dialogs.ShowPrompt(GetLangString("IDS_MES37"), PROMPT_OK);
        return STEP_LOGIN;
    }
    // The dialog's login is saved once rooms are listed, before any room is entered; guests are
    // not saved.
    if (!m_bCmdLine && m_fields.m_bGuestLogin != 1)
        m_dialogs.SaveLogin(m_values);

    RoomServerInfo* pServers = NULL;
    int nServers = 0;
    m_bPageShown = FALSE;
    if (m_bCmdLine)
    {
        bool bFound = false;
        // Every entry with the command-line conference ID calls ConnectRoomServer, each time with
        // the same output pointers.
        for (int i = 0; i < m_nRooms; i++)
        {
            if (m_rooms[i].ConfID != (uint32_t)m_nCmdConfID)
                continue;
            bFound = true;
            m_session.ConnectRoomServer(m_strCmdServers, m_rooms[i].wServerPort, &pServers, &nServers,
                                        m_nCmdConfID, m_strCmdUser, m_strCmdPassword, m_bCmdKind);
        }
        // A room the list does not hold ends the start: no dialog may appear in a command-line start.
        if (!bFound)
        {
            TraceLog("CTolvaneApp::Login room %d not found\n", m_nCmdConfID);
            m_dialogs.ShowPrompt(GetLangString("IDS_ROOM_NOT_FOUND"), PROMPT_OK);
            return STEP_END;
        }
        m_nConfID = m_nCmdConfID;
        // The command-line kind becomes the guest-login field, so StepConferenceLogin takes its
        // command-line branch whenever the kind is nonzero.
        m_fields.m_bGuestLogin = m_bCmdKind;
        m_values.strUser = m_strCmdUser;
        m_values.strPassword = m_strCmdPassword;
        if (pServers == NULL || nServers <= 0)
        {
            m_dialogs.ShowPrompt(GetLangString("IDS_NOSVR"), PROMPT_OK);
            return STEP_END;
        }
        // Back from the server page goes to STEP_LOGIN, which for a command line lists the rooms
        // again.
        return ChooseServer(pServers, nServers, STEP_LOGIN);
    }
    // A single room skips the room page: conference-login type 1 sends the conference password
    // with kind 1, otherwise the user password with kind 0; guests always get the room page.
    if (m_nRooms == 1 && m_fields.m_bGuestLogin != 1)
    {
        const RoomInfo& room = m_rooms[0];
        BOOL bConfLogin = m_values.nLoginType == 1;
        m_session.ConnectRoomServer(room.szServerAddr, room.wServerPort, &pServers, &nServers, (int)room.ConfID,
                                    m_values.strUser, bConfLogin ? m_values.strConfPassword : m_values.strPassword,
                                    bConfLogin ? 1 : 0);
        m_nConfID = (int)room.ConfID;
        return ChooseServer(pServers, nServers, STEP_LOGIN);
    }

    RoomChoice choice;
    m_bPageShown = TRUE;
    // Back returns to the login dialog and anything but Next stops the run; Back from the later
    // server page returns here.
    int nPage = m_dialogs.RunRoomPage(m_rooms.get(), m_nRooms, choice);
    TraceLog("CTolvaneApp::Login 3\n");
    if (nPage == ILoginDialogs::PAGE_BACK)
        return STEP_LOGIN;
    if (nPage != ILoginDialogs::PAGE_NEXT)
        return STEP_STOP;
    BOOL bGuest = m_fields.m_bGuestLogin == 1;
    // Guests send the conference password with kind 1, others the user password with kind 0.
    m_session.ConnectRoomServer(choice.strServer, choice.nPort, &pServers, &nServers, choice.nConfID,
                                m_values.strUser, bGuest ? m_values.strConfPassword : m_values.strPassword,
                                bGuest ? 1 : 0);
    m_nConfID = choice.nConfID;
    return ChooseServer(pServers, nServers, STEP_ROOM);
}

INT_PTR CLoginSequence::AskRoomPassword()
{
    CString strText;
    INT_PTR nAnswer = m_dialogs.AskRoomPassword(strText);
    // The entry is kept only on OK and at most 31 characters; the local copy is wiped either way,
    // and the answer tells callers whether a password was just typed.
    if (nAnswer == IDOK && strText.GetLength() <= ROOM_PASSWORD_MAX)
        m_fields.m_strRoomPassword = strText;
    SecureZeroMemory(strText.GetBuffer(0), strText.GetLength());
    strText.ReleaseBuffer(0);
    return nAnswer;
}

int CLoginSequence::ConfLogin(const CString& strPassword, uint8_t bKind, uint16_t* pwExtra)
{
    // Records the secret and kind actually sent, so a success can store them as the last login.
    m_strUsedSecret = strPassword;
    m_bUsedKind = bKind;
    return m_session.Login((uint32_t)m_nConfID, m_values.strUser, strPassword, pwExtra, bKind);
}

int CLoginSequence::StepConferenceLogin()
{
    if (m_bLoadLoginAtConf)
    {
        m_bLoadLoginAtConf = FALSE;
        LoginValues saved;
        m_dialogs.LoadSavedLogin(saved);
        m_values = saved;
    }
    // Read from the config file on each conference login; when nonzero, a non-guest login sends a
    // room password with kind 4, asking for one if none is stored.
    int bUserConfPwd = (int)GetPrivateProfileIntA("OEMVersion", "bUserConfPwd", 0, g_strConfigIni);
    uint16_t wExtra = 0;
    INT_PTR nAnswer = 0;
    int nResult;
    if (m_fields.m_bGuestLogin == 0)
    {
        if (bUserConfPwd == 0)
            nResult = ConfLogin(m_values.strPassword, 0, &wExtra);
        else
        {
            if (m_fields.m_strRoomPassword.IsEmpty())
                nAnswer = AskRoomPassword();
            nResult = ConfLogin(m_fields.m_strRoomPassword, 4, &wExtra);
            m_fields.m_strRoomPassword.Empty();
        }
    }
    else if (m_bCmdLine)
    {
        // A command-line guest sends the command-line password with the command-line kind.
        m_fields.m_strRoomPassword = m_strCmdPassword;
        nResult = ConfLogin(m_fields.m_strRoomPassword, m_bCmdKind, &wExtra);
        m_fields.m_strRoomPassword.Empty();
    }
    else if (m_fields.m_bRoomOpen == 1)
        nResult = ConfLogin(m_values.strPassword, 1, &wExtra);
    else
    {
        if (m_fields.m_strRoomPassword.IsEmpty())
            nAnswer = AskRoomPassword();
        nResult = ConfLogin(m_fields.m_strRoomPassword, 2, &wExtra);
        m_fields.m_strRoomPassword.Empty();
        // A wrong room password the user has just typed gets one retry: the error text, a new
        // prompt and a second login.
        if (nResult == ROOM_PASSWORD_ERROR && nAnswer == IDOK)
        {
            ShowLoginError(nResult, wExtra);
            nAnswer = AskRoomPassword();
            nResult = ConfLogin(m_fields.m_strRoomPassword, 2, &wExtra);
            m_fields.m_strRoomPassword.Empty();
        }
    }
    TraceLog("CTolvaneApp::Login 4\n");
    if (nResult == 0)
        return STEP_SUCCESS;
    // A command line cannot answer again: every refusal ends the start with its message.
    if (m_bCmdLine)
    {
        ShowLoginError(nResult, wExtra);
        return STEP_END;
    }
    if (nResult == ROOM_PASSWORD_ERROR)
    {
        // A password from the server page: the room choice again. When the room was chosen without any page
        // the room choice would only repeat the same login: the text, then the login dialog.
        if (nAnswer != IDOK && m_bPageShown)
            return STEP_ROOM;
        ShowLoginError(nResult, wExtra);
        return STEP_LOGIN;
    }
    // Other refusals show text only for the codes ShowsItsText lists; each returns to the login
    // dialog.
    if (ShowsItsText(nResult))
        ShowLoginError(nResult, wExtra);
    return STEP_LOGIN;
}
