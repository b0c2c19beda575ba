// CConfSession: the client's side of the conference library: settings, server choice, room lists, login, commands.
#pragma once

#include <afx.h>
#include <stdint.h>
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
    };

    void LoadSettings(LPCSTR pszClientIni);

    // --- Servers, rooms (ConfSessionServers.cpp), login (ConfSessionLogin.cpp) -------------------------
    // 0 connected; -1, -2 or another negative value (strError gets the text); -4 when the server expects
    // another client version.  nPort 0 uses the configured port.
    int ConnectBestServer(const CString& strServers, CString& strError, int nPort);
    // 1 when connected to a server of the room (the room's servers in *ppServers, *pnCount), 0 otherwise.
    int ConnectRoomServer(const CString& strServers, int nPort, RoomServerInfo** ppServers, int* pnCount,
                          int nConfID, const char* pszUser, const char* pszPassword, uint8_t bKind);
    int UseRoomServer(const RoomServerInfo* pServer);
    int DismissConf(const char* pszUser, const char* pszDigest);
    // TRUE with a non-empty list in a new array (*ppRooms, freed by the caller with delete[]).
    BOOL GetRoomList(const char* pszServer, const char* pszUser, const char* pszPassword, RoomInfo** ppRooms,
                     int* pnCount, int nValue1, const char* pszValue2);
    BOOL GetRoomListAlt(const char* pszServer, const char* pszUser, const char* pszPassword, RoomInfo** ppRooms,
                        int* pnCount, int nValue1, const char* pszValue2);
    BOOL GetServerRoomList(const char* pszServer, int nValue, RoomInfo** ppRooms, int* pnCount);
    int GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort);
    int QueryUpgrade(UpgradeInfo* pInfo);
    // The library's result: 0, MH_ERR_KICKED (*pwLeftTime filled) or another code.
    int Login(uint32_t dwConfID, const char* pszUser, const char* pszPassword, uint16_t* pwLeftTime,
              uint8_t bKind);
    void LogOutConf();
    IConference* ConfInit();
    void ConfRelease();
    // Forgets the user list, the login record and the own record (before a relogin replaces them).
    void ForgetLogin();

    // --- IConfCommand (ConfSessionCommands.cpp) --------------------------------------------------------
    int RequestSpeek() override;
    int AwardSpeek(uint16_t wUserID, uint8_t bStatus) override;
    int ObtainLeading() override;
    int AbandonLeading() override;
    int AwardLeading(uint16_t wUserID, uint8_t bStatus) override;
    int BroadcastVideo(uint16_t wMediaID, uint8_t bStatus) override;
    int RecvVideo(uint16_t wMediaID, uint8_t bOn) override;
    int UpdateDevice(uint8_t bHasVideo, uint8_t bHasAudio, uint8_t bVideoDevicesCount, uint8_t bVideoDeviceIndex,
                     uint8_t bAudioDevicesCount, uint8_t bAudioDeviceIndex) override;
    int ObtainChair(const char* pszConfPassword) override;
    int AbandonChair() override;
    int KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason) override;
    int LockConf() override;
    int UnlockConf() override;
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override;
    int CopyUserList(ConfUserInfo** ppUsers) override;
    int GetOwnUserInfo(ConfUserInfo* pInfo) override;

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
    uint8_t GetOwnUserType() const;
    uint16_t GetOwnUserId() const;
    uint8_t IsConfLocked() const;
    ConfUserInfo* FindUser(uint16_t wUserID);
    PrivateSpeakBlock* GetOwnPrivateSpeak() const { return m_pOwnPrivateSpeak; }
    PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t wUserID);
    BOOL IsInPrivateSpeak() const;
    int SetUserPrivateSpeak(uint16_t wUserID, const PrivateSpeakBlock* pBlock);
    int ClearOwnUserData();
    BOOL IsRecordAllowed() const;
    uint8_t GetChatMode() const;
    int SetRecordAllowed(uint8_t bAllowed);
    int SetChatMode(uint8_t bMode);
    void InitConfParams();
    int SetSkinParam(uint8_t bSkin);
    int SetSkinLockParam(uint8_t bLock);
    int SetMarquee(const char* pszText, int nOn);
    int GetMarquee(char* pBuffer, int nMax) const;
    uint32_t NextRequestId();
    int ChangePassword(const char* pszOld, const char* pszNew, const char* pszRepeat);

    // --- TV-wall terminals (any thread) -----------------------------------------------------------------
    int RequestTVWallConfig(uint16_t wTerminal);
    void AddTVUser(uint16_t wUserID);
    BOOL HasTVUser(uint16_t wUserID);
    int GetTVUserCount();
    void CopyTVUsers(uint16_t* pIds);
    uint16_t GetFirstTVUser();

    // --- State the other parts of the client read -------------------------------------------------------
    IConference* GetConference() const { return m_pConference; }
    IConfUserList* GetUserList() const { return m_pUserList; }
    ConfLoginInfo* GetLoginInfo() const { return m_pLoginInfo; }
    ConfOptions* GetConfOptions() const { return m_pConfOptions; }
    uint8_t* GetConfParams() const { return m_pConfParams; }
    ConfUserInfo* GetOwnUser() const { return m_pOwnUser; }
    BOOL IsOwnChair() const { return m_bIsChair; }
    const ReloginData& GetReloginData() const { return m_relogin; }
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
    // The video cycle: the user list and interval at login, then every user's cameras.
    virtual void StartVideoCycle(IConfUserList* pList, int nIntervalMs) { (void)pList, (void)nIntervalMs; }
    virtual void AddCycleUser(const ConfUserInfo& user) { (void)user; }

private:
    typedef int (IConference::*ListRoomsFn)(const char*, int, const char*, const char*, RoomInfo**, int*, int,
                                            const char*);
    BOOL ListRoomsCommon(ListRoomsFn pfn, const char* pszServer, const char* pszUser, const char* pszPassword,
                         RoomInfo** ppRooms, int* pnCount, int nValue1, const char* pszValue2);
    BOOL TakeRoomList(int nResult, RoomInfo* pLibRooms, int nLibCount, bool bServerList, RoomInfo** ppRooms,
                      int* pnCount);
    void LoginTakeUsers();
    void LoginApplySkin();
    void LoginLogRecord();
    bool VersionMatches() const;
    int SetParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify);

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

    CConfSession(const CConfSession&) = delete;
    CConfSession& operator=(const CConfSession&) = delete;
};
