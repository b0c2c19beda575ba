// CConfServer: the stand-in conference server: rooms, users, chair rules and the relay of data messages.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <map>
#include <string>
#include <vector>
#include "ConfServerConfig.h"
#include "MoothubWire.h"

// Clients connect over loopback TCP and speak the Moothub protocol (MoothubWire.h).  One thread serves
// every connection; the room rules:
// - Data messages: target 0 goes to everyone in the room but the sender, 1 to every chair and the presenter
//   (not the sender), any other target to the user that owns that id (a media id reaches its user).  The
//   sender id attached is the one the server gave the sending connection, whatever the client claims.
// - Conference parameters are kept per room for later arrivals; with the notify flag every member, the
//   setter included, gets the change.
// - Chair actions (award speech or presenter, lock, kick) are refused with a chair error unless the
//   requester is a chair.  Speech and the presenter role are granted at once in free mode and to a chair,
//   otherwise the user waits for the chair.
// - A kicked user's name may not enter that room again for the minutes given.
class CConfServer
{
public:
    CConfServer();
    ~CConfServer();

    // Listens on 127.0.0.1:wPort (0: a free port) and starts serving; false when it cannot listen.
    bool Start(const CConfServerConfig& config, uint16_t wPort);
    uint16_t GetPort() const { return m_wPort; }
    // Closes every connection and stops the thread.
    void Stop();
    // Where the server writes its log lines (stdout by default, null for none).
    void SetLog(FILE* pLog) { m_pLog = pLog; }

private:
    struct Session
    {
        SOCKET sock = INVALID_SOCKET;
        std::vector<uint8_t> in;
        int nRoom = -1;      // index into m_rooms while in a room
        int nUser = -1;      // index into the configured users, -1 for a guest
        std::string strName; // name in the room
        std::string strLoginDigest;
        ConfUserInfo info;
        bool bClose = false;
    };
    struct RoomState
    {
        ConfServerRoom config;
        bool bLocked = false;
        int nMode = 0; // effective: 1 chair-controlled, 0 free
        uint8_t abyParams[CP_BLOCK_SIZE];
        std::map<std::string, DWORD> bans; // name -> tick count when the ban ends
        std::vector<std::string> guestsSeen;
    };

    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Run();
    void Accept();
    void ReadSession(Session* pSession);
    void Handle(Session* pSession, const std::vector<uint8_t>& msg);
    void Log(const char* pszFormat, ...);

    void Send(Session* pSession, const std::vector<uint8_t>& msg);
    // Sends to every member of the room, but pExcept.
    void SendRoom(int nRoom, const std::vector<uint8_t>& msg, Session* pExcept = nullptr);
    std::vector<Session*> Members(int nRoom);
    Session* FindMember(int nRoom, uint16_t wUserID);
    int FindRoom(uint32_t dwID) const;
    int FindUser(const std::string& strName) const;
    void FillRoomInfo(int nRoom, RoomInfo& info) const;
    uint16_t NewGuestID();

    void OnListRooms(Session* pSession, CWireReader& r);
    void OnLogin(Session* pSession, CWireReader& r);
    void LeaveRoom(Session* pSession, bool bNotify);
    void SetSpeak(Session* pTarget, uint8_t bState);
    void SetLead(Session* pTarget, uint8_t bState);
    void SetUserType(Session* pTarget, uint8_t bType);
    void UpdateMode(int nRoom);
    bool IsChair(const Session* pSession) const { return pSession->info.bUserType == 0; }
    bool IsFree(int nRoom) const { return m_rooms[size_t(nRoom)].nMode == 0; }

    CConfServerConfig m_config;
    std::vector<RoomState> m_rooms;
    std::vector<Session*> m_sessions;
    SOCKET m_listen = INVALID_SOCKET;
    uint16_t m_wPort = 0;
    HANDLE m_hThread = NULL;
    volatile LONG m_bStop = 0;
    bool m_bWsa = false;
    uint16_t m_wNextGuest = 0;
    FILE* m_pLog = stdout;
};
