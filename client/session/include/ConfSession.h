// CConfSession: the client's side of the conference library: settings, server choice, room lists, login, commands.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <atomic>
#include <vector>
#include "ConfCommand.h"
#include "Moothub.h"
#include "PasswordLimits.h"
#include "Sonoveil.h"

// Full path of the client INI (the program's path with the extension ".ini"), set by the session.
extern CString g_strClientIni;

// What the last successful login used, kept for a relogin and for dismissing the room.  The secret is the
// password as typed (a relogin hashes it again); the digest is kept apart for the commands that take it.
struct ReloginData
{
    BOOL bValid = FALSE;
    uint32_t dwConfID = 0;
    CString strUser;
    CString strPassword;
    CString strDigest;
    uint8_t bKind = 0; // the login kind (MH_KIND_*)
};

// Every command the session sends to the conference object, in one list: name, parameters, the same as
// arguments, and "override" for the slots of IConfCommand. The list declares each command; its definition
// (ConfSessionGate.cpp) is the relogin gate around the body, the private Do<name>; the session test calls
// every entry during a relogin. A command that sends belongs here; one with answers of its own for "not
// connected" (ConnectBestServer, the room lists, Login) reaches the object through its gated getter instead.
#define CONF_SESSION_COMMANDS(X)                                                                               \
    X(RequestSpeek, (), (), override)                                                                          \
    X(AwardSpeek, (uint16_t wUserID, uint8_t bStatus), (wUserID, bStatus), override)                          \
    X(ObtainLeading, (), (), override)                                                                         \
    X(AbandonLeading, (), (), override)                                                                        \
    X(AwardLeading, (uint16_t wUserID, uint8_t bStatus), (wUserID, bStatus), override)                        \
    X(BroadcastVideo, (uint16_t wMediaID, uint8_t bStatus), (wMediaID, bStatus), override)                    \
    X(RecvVideo, (uint16_t wMediaID, uint8_t bOn), (wMediaID, bOn), override)                                 \
    /* The windows' order (video first); the library gets audio first. */                                     \
    X(UpdateDevice,                                                                                            \
      (uint8_t bHasVideo, uint8_t bHasAudio, uint8_t bVideoDevicesCount, uint8_t bVideoDeviceIndex,            \
       uint8_t bAudioDevicesCount, uint8_t bAudioDeviceIndex),                                                 \
      (bHasVideo, bHasAudio, bVideoDevicesCount, bVideoDeviceIndex, bAudioDevicesCount, bAudioDeviceIndex),    \
      override)                                                                                                \
    X(ObtainChair, (const char* pszConfPassword), (pszConfPassword), override)                                \
    X(AbandonChair, (), (), override)                                                                          \
    X(KickUser, (uint16_t wUserID, uint16_t wLeftTime, const char* pszReason), (wUserID, wLeftTime, pszReason), \
      override)                                                                                                \
    X(LockConf, (), (), override)                                                                              \
    X(UnlockConf, (), (), override)                                                                            \
    X(SendData, (uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen),                         \
      (wTarget, wCode, pData, wLen), override)                                                                 \
    X(DismissConf, (const char* pszUser, const char* pszDigest), (pszUser, pszDigest), )                      \
    X(ChangePassword, (const char* pszOld, const char* pszNew, const char* pszRepeat),                        \
      (pszOld, pszNew, pszRepeat), )                                                                           \
    X(SetUserPrivateSpeak, (uint16_t wUserID, const PrivateSpeakBlock* pBlock), (wUserID, pBlock), )          \
    X(ClearOwnUserData, (), (), )                                                                              \
    X(SetRecordAllowed, (uint8_t bAllowed), (bAllowed), )                                                      \
    X(SetChatMode, (uint8_t bMode), (bMode), )                                                                 \
    X(SetSkinParam, (uint8_t bSkin), (bSkin), )                                                                \
    X(SetSkinLockParam, (uint8_t bLock), (bLock), )                                                            \
    X(SetMarquee, (const char* pszText, int nOn), (pszText, nOn), )                                           \
    X(RequestTVWallConfig, (uint16_t wTerminal), (wTerminal), )                                               \
    /* 1 when connected to a server of the room (its servers in *ppServers, *pnCount), 0 otherwise. */       \
    X(ConnectRoomServer,                                                                                       \
      (const CString& strServers, int nPort, RoomServerInfo** ppServers, int* pnCount, int nConfID,           \
       const char* pszUser, const char* pszPassword, uint8_t bKind),                                           \
      (strServers, nPort, ppServers, pnCount, nConfID, pszUser, pszPassword, bKind), )                         \
    X(UseRoomServer, (const RoomServerInfo* pServer), (pServer), )                                            \
    X(GetUpgradeInfo, (UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort), (pInfo, pszServer, wPort), ) \
    X(QueryUpgrade, (UpgradeInfo* pInfo), (pInfo), )

// What the login leaves in the session and the session's way to the conference object, in one list: type,
// getter, member. Each getter answers null to a caller the relogin gate stops; every other read of the login
// record, the user list or the own record (the own id, state and blocks, FindUser, CopyUserList, ...) goes
// through these getters, so it answers nothing then too.
#define CONF_SESSION_RECORDS(X)                                                                                \
    X(IConference*, GetConference, m_pConference)                                                             \
    X(IConfUserList*, GetUserList, m_pUserList)                                                               \
    X(ConfLoginInfo*, GetLoginInfo, m_pLoginInfo)                                                             \
    X(ConfOptions*, GetConfOptions, m_pConfOptions)                                                           \
    X(uint8_t*, GetConfParams, m_pConfParams)                                                                 \
    X(ConfUserInfo*, GetOwnUser, m_pOwnUser)                                                                  \
    X(PrivateSpeakBlock*, GetOwnPrivateSpeak, m_pOwnPrivateSpeak)

// The main frame derives from the session and implements the sinks (IConfEvent, IUserEvent, the media
// engine's timer request).  The virtual services below are the main frame's and main dialog's part of the
// login; their defaults keep the session usable alone.
class CConfSession : public IConfEvent, public IUserEvent, public IMediaEvent, public IConfCommand
{
public:
    // Reads the client INI (null: the program's own path with ".ini") and creates the conference object.
    explicit CConfSession(LPCSTR pszClientIni = NULL);
    ~CConfSession() override;

    enum
    {
        VERSION_SIZE = 20,   // own and server client version texts
        MAX_CAMERAS = 8,
        MARQUEE_MAX = 241,
        OWN_VIDEO_STREAM = 123, // stream value of a reception of an own camera
        USER_TYPE_CHAIR = 0,
        USER_TYPE_NONE = 0xFF, // the own user type without a login record: no role at all
    };

    void LoadSettings(LPCSTR pszClientIni);

    // --- Servers, rooms (ConfSessionServers.cpp), login (ConfSessionLogin.cpp) -------------------------
    // 0 connected; -1, -2 or another negative value (strError gets the text); -4 when the server expects
    // another client version.  nPort 0 uses the configured port.
    int ConnectBestServer(const CString& strServers, CString& strError, int nPort);
    // TRUE with a non-empty list in a new array (*ppRooms, freed by the caller with delete[]).
    BOOL GetRoomList(const char* pszServer, const char* pszUser, const char* pszPassword, RoomInfo** ppRooms,
                     int* pnCount, int nValue1, const char* pszValue2);
    BOOL GetRoomListAlt(const char* pszServer, const char* pszUser, const char* pszPassword, RoomInfo** ppRooms,
                        int* pnCount, int nValue1, const char* pszValue2);
    BOOL GetServerRoomList(const char* pszServer, int nValue, RoomInfo** ppRooms, int* pnCount);
    // The library's result: 0, MH_ERR_KICKED (*pwLeftTime filled) or another code.
    int Login(uint32_t dwConfID, const char* pszUser, const char* pszPassword, uint16_t* pwLeftTime,
              uint8_t bKind);
    // The logout passes the relogin gate: the teardown of a lost conference and the exit use it.
    void LogOutConf();
    IConference* ConfInit();
    void ConfRelease();
    // Forgets the user list, the login record and the own record (before a relogin replaces them).
    void ForgetLogin();

    // --- The commands of the list above (ConfSessionCommands.cpp, ConfSessionState.cpp, ...) ----------------
#define CONF_SESSION_DECLARE_COMMAND(name, params, args, tail) int name params tail;
    CONF_SESSION_COMMANDS(CONF_SESSION_DECLARE_COMMAND)
#undef CONF_SESSION_DECLARE_COMMAND
    int CopyUserList(ConfUserInfo** ppUsers) override;
    int GetOwnUserInfo(ConfUserInfo* pInfo) override;

    // --- The relogin gate (ConfSessionGate.cpp) ----------------------------------------------------------
    // From the loss of the conference until the relogin's login is over, the conference object, the login
    // record, the user list and the own record belong to the relogin: a relogin thread logs in on the object,
    // and its success frees the record the windows read. Meanwhile every command of the list answers 0 and
    // reaches nothing, and the getters of CONF_SESSION_RECORDS answer null, for every caller but one that
    // holds a CReloginPass on its own thread: the relogin's steps (the teardown, each login attempt, the
    // release after the relogin thread ended). Passes may overlap: each lets its holder in until its own end.
    // The logout and the release of the object always pass.
    // Begin and end on the window's thread: the loss found, and the rebuild (the login over) or no relogin.
    void BeginRelogin();
    void EndRelogin();
    // TRUE from BeginRelogin to EndRelogin, on every thread (a pass holder's too).
    BOOL IsReconnecting() override;
    class CReloginPass
    {
    public:
        explicit CReloginPass(CConfSession& session);
        ~CReloginPass();
        CReloginPass(const CReloginPass&) = delete;
        CReloginPass& operator=(const CReloginPass&) = delete;

    private:
        CConfSession& m_session;
        DWORD m_dwThread;
    };
    // Whether the calling thread may use the conference object and the login's records now.
    bool Admits() const;
    // The conference user list as the gate lets the caller see it: each call reads the list through
    // GetUserList, so a caller the gate stops finds no user and locks nothing. What keeps the list beyond a
    // call (the video cycle) keeps this view, never the list a relogin replaces. A Lock and its Unlock see
    // the same list: the gate's answer to a thread does not change within one call of that thread.
    class CGatedUserList : public IConfUserList
    {
    public:
        explicit CGatedUserList(const CConfSession& session) : m_session(session) {}
        void SetUserSink(IUserEvent*) override {}
        void Lock() override;
        void Unlock() override;
        ConfUserInfo* FindUser(uint16_t wUserID) override;
        int GetCount() override;
        int CopyUsers(ConfUserInfo* pBuffer, int nMax) override;
        int GetUserName(uint16_t wUserID, char* pszBuffer, int nSize) override;

    private:
        const CConfSession& m_session;
    };

    // --- IMediaEvent defaults (the timer request has none) ----------------------------------------------
    void OnAVCLogin(int) override {}
    void OnAVSLogin(int) override {}
    void OnVideoSendStarted(int, int) override {}
    void OnVideoSendStopped(int, int) override {}
    void OnAudioSendStarted(int) override {}
    void OnAudioSendStopped(int) override {}

    // --- Own state, parameters, private speech (ConfSessionState.cpp) ----------------------------------
    uint8_t GetOwnSpeakState();
    uint8_t GetOwnLeadState();
    // The login record's user type (0 chair, other values attendee); USER_TYPE_NONE without one (before the
    // login, during a relogin), which no check of a role takes for the chair's.
    uint8_t GetOwnUserType() const;
    uint16_t GetOwnUserId() const;
    uint8_t IsConfLocked() const;
    ConfUserInfo* FindUser(uint16_t wUserID);
    PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t wUserID);
    BOOL IsInPrivateSpeak() const;
    BOOL IsRecordAllowed() const;
    uint8_t GetChatMode() const;
    void InitConfParams();
    int GetMarquee(char* pBuffer, int nMax) const;
    uint32_t NextRequestId();

    // --- TV-wall terminals (any thread) -----------------------------------------------------------------
    void AddTVUser(uint16_t wUserID);
    BOOL HasTVUser(uint16_t wUserID);
    int GetTVUserCount();
    void CopyTVUsers(uint16_t* pIds);
    uint16_t GetFirstTVUser();

    // --- State the other parts of the client read -------------------------------------------------------
    // The getters of CONF_SESSION_RECORDS: null to a caller the relogin gate stops.
#define CONF_SESSION_DEFINE_GETTER(type, name, member) \
    type name() const { return Admits() ? member : nullptr; }
    CONF_SESSION_RECORDS(CONF_SESSION_DEFINE_GETTER)
#undef CONF_SESSION_DEFINE_GETTER
    BOOL IsOwnChair() const { return Admits() && m_bIsChair; }
    // The relogin's copy of the last login; an empty one to a caller the relogin gate stops (a relogin's
    // success rewrites it on the relogin thread).
    const ReloginData& GetReloginData() const;
    // The server the last ConnectBestServer tried (the configured list itself is never changed).
    const CString& GetCurrentServer() const { return m_strCurrentServer; }
    const char* GetClientVersion() const { return m_szClientVersion; }
    const char* GetServerVersion() const { return m_szServerVersion; }
    const CString& GetMessageText() const { return m_strMessage; }
    int GetServerPort() const { return m_nServerPort; }
    int GetConfigPort() const { return m_nConfigPort; }
    const GUID& GetClientGuid() const { return m_guidClient; }

    // Settings of the client INI.
    int m_nMainDisplay;
    BOOL m_bHideChat;
    BOOL m_bUseTcp;
    int m_nCycleInterval; // seconds
    BOOL m_bUseFileSend;
    BOOL m_bUseMp;
    BOOL m_bUseCall;
    BOOL m_bShowPopDlg;
    BOOL m_bShowSound;
    CString m_strClientVersionShown; // "clientversion", shown in the About box
    CString m_strClientName;
    CString m_strRecordPath;
    CString m_strReceivePath;
    CString m_strSoundFile;
    CString m_strPhotoPath;
    CString m_strVotePath;
    CString m_strClapSound;

    // Media objects (filled by the main frame) and what the media login reports.
    ISonoveilMedia* m_pMedia[MAX_CAMERAS];
    ISonoveilMedia* m_pRecvMedia;
    void* m_pAudioEngine;
    void* m_pVideoEngine;
    BOOL m_bAVCLogin;
    BOOL m_bAVSLogin;

protected:
    // --- The main frame's and main dialog's services (defaults: nothing, or the plain value) -----------
    // An OK prompt titled with the program's name.
    virtual void ShowPrompt(const CString& strText);
    // Speakers the user-list tree counts now.
    virtual int GetSpeakerCount() { return 0; }
    virtual int GetSkinIndex();
    virtual void SetSkinIndex(int nSkin) { (void)nSkin; }
    virtual void SetSkinLock(uint8_t bLock) { (void)bLock; }
    virtual void SetDefaultLayout(uint8_t bLayout) { (void)bLayout; }
    virtual void SetWebStartAddress(const char* pAddress128) { (void)pAddress128; }
    // The video cycle: the user list (the gated view) and interval at login, then every user's cameras.
    virtual void StartVideoCycle(IConfUserList* pList, int nIntervalMs) { (void)pList, (void)nIntervalMs; }
    virtual void AddCycleUser(const ConfUserInfo& user) { (void)user; }
    // A command of the list that its own relogin gate answered 0, by its name there (a test tells by it which
    // gate answered); nothing by default.
    virtual void CommandHeldBack(const char* pszCommand) { (void)pszCommand; }

private:
    typedef int (IConference::*ListRoomsFn)(const char*, int, const char*, const char*, RoomInfo**, int*, int,
                                            const char*);
    BOOL ListRoomsCommon(ListRoomsFn pfn, const char* pszServer, const char* pszUser, const char* pszPassword,
                         RoomInfo** ppRooms, int* pnCount, int nValue1, const char* pszValue2);
    BOOL TakeRoomList(int nResult, RoomInfo* pLibRooms, int nLibCount, bool bServerList, RoomInfo** ppRooms,
                      int* pnCount);
    void LoginTakeUsers(IConference* pConf);
    void LoginApplySkin();
    void LoginLogRecord();
    bool VersionMatches() const;
    int SetParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify);
    // The bodies of the listed commands, run once the gate let the call in.
#define CONF_SESSION_DECLARE_BODY(name, params, args, tail) int Do##name params;
    CONF_SESSION_COMMANDS(CONF_SESSION_DECLARE_BODY)
#undef CONF_SESSION_DECLARE_BODY

    ConfOptions* m_pConfOptions;
    ConfLoginInfo* m_pLoginInfo;
    IConfUserList* m_pUserList;
    IConference* m_pConference;
    uint8_t* m_pConfParams;
    PrivateSpeakBlock* m_pOwnPrivateSpeak;
    GUID m_guidClient;
    char m_szServerVersion[VERSION_SIZE];
    char m_szClientVersion[VERSION_SIZE];
    int m_nServerPort;
    int m_nConfigPort;
    CString m_strMessage;
    ConfUserInfo* m_pOwnUser;
    BOOL m_bIsChair;
    std::vector<uint16_t> m_tvUsers;
    CRITICAL_SECTION m_csTV;

    uint16_t m_wRequestCounter;
    CString m_strCurrentServer;
    ReloginData m_relogin;
    // The relogin gate: whether a relogin runs, and the thread of each pass held, once per pass (passes of
    // two steps may overlap; each ends only its own).
    std::atomic<bool> m_bReloginGate{false};
    CGatedUserList m_gatedUsers{*this};
    std::vector<DWORD> m_passThreads;
    mutable CRITICAL_SECTION m_csPass;

    CConfSession(const CConfSession&) = delete;
    CConfSession& operator=(const CConfSession&) = delete;
};
