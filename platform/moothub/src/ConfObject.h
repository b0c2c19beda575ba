// CConfObject: the conference object behind IConference, over a network or a scripted link.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "ConfLink.h"
#include "ConfUserList.h"
#include "Moothub.h"
#include "MoothubWire.h"

class CConfObject : public IConference
{
public:
    // Takes ownership of the link; bLinkUp: the link is open already (the scripted one).
    CConfObject(CConfLink* pLink, bool bLinkUp);
    virtual ~CConfObject();

    // ConfRelease: deletes the object now, or when the Poll that is running returns.
    void Release();
    CConfLink* GetLink() const { return m_pLink; }

    void SetEventSink(IConfEvent* pSink) override { m_pSink = pSink; }
    IConfUserList* GetUserList() override { return &m_users; }
    ConfLoginInfo* GetLoginInfo() override { return &m_login; }
    ConfOptions* GetOptions() override { return &m_options; }
    OrgNode* GetOrgList(int* pnCount) override;
    int SelectBestServer(const ServerAddr* pServers, int nCount, const char* pszClientVersion,
                         char* pszServerVersion, int* pnChosen) override;
    int ConnectServer(const char* pszAddress, int nPort, const char* pszClientVersion, char* pszServerVersion,
                      int* pnReserved) override;
    int GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort, uint32_t dwGuid0,
                       uint32_t dwGuid1, uint32_t dwGuid2, uint32_t dwGuid3,
                       const char* pszClientVersion) override;
    int QueryUpgrade(UpgradeInfo* pInfo, uint32_t dwGuid0, uint32_t dwGuid1, uint32_t dwGuid2,
                     uint32_t dwGuid3, const char* pszClientVersion) override;
    int ListRooms(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                  RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword) override;
    int ListRoomsAlt(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                     RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword) override;
    int ConnectRoomServer(const char* pszAddress, int nPort, RoomServerInfo** ppServers, int* pnCount,
                          int nConfID, const char* pszUser, const char* pszPassword, uint8_t bKind) override;
    int ConnectBestRoomServer(const ServerAddr* pServers, int nCount, int* pnChosen,
                              RoomServerInfo** ppServers, int* pnCount, int nConfID, const char* pszUser,
                              const char* pszPassword, uint8_t bKind) override;
    int ListServerRooms(const char* pszServer, int nPort, int nValue, RoomInfo** ppRooms,
                        int* pnCount) override;
    int UseRoomServer(const RoomServerInfo* pServer) override;
    int DismissConf(const char* pszUser, const char* pszDigest) override;
    void FreeRoomList() override;
    void FreeServerRoomList() override;
    int Login(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind) override;
    int LoginNat(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind) override;
    uint16_t GetKickLeftTime() override { return m_wKickLeftTime; }
    int UpdateDevice(uint8_t bHasAudio, uint8_t bVideoMask, uint8_t bVideoCount, uint8_t bVideoIndex,
                     uint8_t bAudioCount, uint8_t bAudioIndex) override;
    int ObtainLeading() override;
    int AbandonLeading() override;
    int AwardLeading(uint16_t wUserID, uint8_t bStatus) override;
    int ObtainChair(const char* pszPassword) override;
    int AbandonChair() override;
    int LockConf(uint8_t bLock) override;
    int KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason) override;
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override;
    int RecvVideo(uint16_t wMediaID) override;
    int BroadcastVideo(uint16_t wMediaID, uint8_t bOn) override;
    int RequestSpeak(uint8_t bApply) override;
    int AwardSpeak(uint16_t wUserID, uint8_t bStatus) override;
    int SetConfParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify) override;
    int SetUserData(uint16_t wUserID, uint16_t wOffset, uint16_t wLen, const void* pData,
                    uint8_t bNotify) override;
    int LogOutConf() override;
    int Poll() override;
    int ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew,
                       const char* pszRepeat) override;
    int GetAttendance(const char* pszUser, const char* pszDigest, uint32_t dwConfID,
                      AttendanceRecord** ppRecords, int* pnCount) override;

private:
    // Connects to that server unless the open link already goes there; 0 or -1.
    int EnsureServer(const char* pszAddress, int nPort);
    int ListRoomsCommon(const char* pszOperation, uint8_t bMode, const char* pszServer, int nPort,
                        const char* pszUser, const char* pszDigest, int nConfID, const char* pszConfPassword,
                        std::vector<RoomInfo>& rooms, RoomInfo** ppRooms, int* pnCount);
    int RoomServers(int nConfID, RoomServerInfo** ppServers, int* pnCount);
    int LoginCommon(const char* pszOperation, uint32_t dwConfID, const char* pszUser, const char* pszDigest,
                    uint8_t bKind);
    int Upgrade(const char* pszOperation, UpgradeInfo* pInfo, uint32_t dwGuid0, uint32_t dwGuid1,
                uint32_t dwGuid2, uint32_t dwGuid3, const char* pszClientVersion);
    // Sends a command of the room; 0, or -1 when there is no connection.
    int Command(const std::vector<uint8_t>& msg);
    bool Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                 std::vector<uint8_t>& reply);
    void Record(const char* pszFormat, ...);
    // Applies one server message to the state and calls the sink it concerns, through the table below.
    void Dispatch(const std::vector<uint8_t>& msg);

    // The events: each updates the state it concerns and calls pSink (the room's sink as Dispatch began)
    // or the user list's sink.  A message cut short is dropped.
    static const TMwHandler<CConfObject, IConfEvent*> s_events[];
    void OnLockEvent(IConfEvent* pSink, const MwLockEvent& m, bool bOk);
    void OnKicked(IConfEvent* pSink, const MwKicked& m, bool bOk);
    void OnData(IConfEvent* pSink, const MwData& m, bool bOk);
    void OnVideoResult(IConfEvent* pSink, const MwVideoResult& m, bool bOk);
    void OnBroadcastEvent(IConfEvent* pSink, const MwBroadcastEvent& m, bool bOk);
    void OnSpeakState(IConfEvent* pSink, const MwSpeakState& m, bool bOk);
    void OnChairError(IConfEvent* pSink, const MwChairError& m, bool bOk);
    void OnConfMode(IConfEvent* pSink, const MwConfMode& m, bool bOk);
    void OnConfParam(IConfEvent* pSink, const MwConfParam& m, bool bOk);
    void OnConfNotice(IConfEvent* pSink, const MwConfNotice& m, bool bOk);
    void OnPasswordChanged(IConfEvent* pSink, const MwPasswordChanged& m, bool bOk);
    void OnUserLogin(IConfEvent* pSink, const MwUserLogin& m, bool bOk);
    void OnUserUpdate(IConfEvent* pSink, const MwUserUpdate& m, bool bOk);
    void OnUserLogout(IConfEvent* pSink, const MwUserLogout& m, bool bOk);
    void OnUserLead(IConfEvent* pSink, const MwUserLead& m, bool bOk);
    void OnUserType(IConfEvent* pSink, const MwUserType& m, bool bOk);
    void OnDisconnect(IConfEvent* pSink, const MwDisconnect& m, bool bOk);
    // A user record that arrived (login or update): kept in the list, and the own role follows it.
    void PutUser(const ConfUserInfo& user);

    CConfLink* m_pLink;
    CRITICAL_SECTION m_csLink; // the link and the queue: Login may run on another thread than Poll
    IConfEvent* m_pSink = nullptr;
    CConfUserList m_users;
    ConfLoginInfo m_login;
    ConfOptions m_options;
    std::vector<OrgNode> m_orgs;
    std::vector<RoomInfo> m_rooms, m_serverRooms;
    std::vector<RoomServerInfo> m_roomServers;
    std::vector<AttendanceRecord> m_attendance;
    MessageQueue m_queue;
    std::string m_strAddress;
    int m_nPort = 0;
    uint16_t m_wKickLeftTime = 0;
    bool m_bLinkUp = false; // a connection was opened and has not been reported lost
    bool m_bLost = false;   // the loss was queued; Poll is negative once the queue is empty
    int m_nPollDepth = 0;
    bool m_bReleasePending = false;
};
