// Public interface of the Moothub conference library: IConference, its user list, the sinks and the records.
#pragma once

#include <stddef.h>
#include <stdint.h>

// ---------------------------------------------------------------------------------------------------------
// How to use it
//
// Exports, by ordinal only (Moothub.def):
//   1 ConfInit()            -> IConference*, or null.  The object talks to a conference server over TCP
//                              (ConnectServer / SelectBestServer open the connection).  While
//                              ConfSetScripted(1) is in force it creates a scripted object instead (see
//                              below).
//   2 ConfRelease(p)        destroys the object.  Safe from inside an IConfEvent or IUserEvent call: the
//   object
//                              then closes its connection at once and is freed when the Poll that made the
//                              call returns (that Poll returns 0).  The caller must not call the object
//                              again.
//   3 ConfInitScripted()    -> IConference* of the in-process scripted back end, for unit tests of the
//   client. 4 ConfGetScript(p)      -> IConfScript* of a scripted object (null for a networked one). 5
//   ConfSetScripted(on)   process-wide switch: while on is non-zero ordinal 1 creates scripted objects, so
//                              that a client that always calls ordinal 1 can be tested without a server.
//
// Events: every IConfEvent and IUserEvent call is made inside Poll, on the thread that calls Poll.  Poll
// delivers at most one event per call and returns 1 when it delivered one, 0 when nothing was pending, and
// a negative value once the connection to the server is lost (after delivering OnDisconnect once).
//
// Passwords: Login, LoginNat, ListRooms*, DismissConf, GetAttendance and ChangePassword take the password
// as its MD5 digest text (32 lower-case hexadecimal characters), never the password itself.  ObtainChair
// takes the chair password text and sends only its digest.
//
// Data messages (SendData): target 0 = everyone in the room, 1 = every chair and the presenter, any other
// value = that user id.  The server attaches the sender's user id as it knows the connection; a message
// never returns to its sender (not even when the sender is addressed by target 0 or 1).
//
// Conference parameters (SetConfParam): the id is the byte offset in the parameter block (CP_*).  The
// server keeps the bytes for later arrivals (they find them in ConfLoginInfo::byParams).  With a non-zero
// notify flag every member of the room, the setter included, then gets OnConfParam; with flag 0 the value
// is only stored.  The setter's own block is updated at once either way.
//
// Result codes of Login / LoginNat (others of the client's table are not produced by this library):
//   0 ok; MH_ERR_KICKED (GetKickLeftTime gives the seconds left); MH_ERR_BAD_USER; MH_ERR_ROOM_LOCKED;
//   MH_ERR_ROOM_FULL; MH_ERR_NO_ROOM; MH_ERR_ROOM_PASSWORD; MH_ERR_NO_GUESTS; MH_ERR_NOT_CONNECTED.
// ListRooms*: 0 ok; -1 not connected; -2 no answer; MH_ERR_LIST_BAD_USER; MH_ERR_LIST_ROOM_PASSWORD.
// Login kinds: 0 registered user (user password digest); 1 guest, in a room that has a password the digest
// of the room password; 2 guest with the room password's digest; 4 registered user whose digest is the
// room password's (the user name must exist).
// ---------------------------------------------------------------------------------------------------------

#pragma pack(push, 1)

// ServerAddr: one entry of a server list handed to SelectBestServer / ConnectBestRoomServer.
struct ServerAddr
{
    char szAddress[16]; // address text, at most 15 characters
    uint16_t wPort;
    uint8_t reserved[34];
};
static_assert(sizeof(ServerAddr) == 52, "ServerAddr is 52 bytes");

// RoomInfo: one room of a room list.
struct RoomInfo
{
    uint32_t ConfID;
    char szConfName[64];
    uint16_t wMaxUser;
    uint16_t wCurCount;
    uint16_t wConfStatus; // 1 when the room is locked
    char szServerAddr[64];
    uint16_t wServerPort;
    uint8_t bNoPassword; // 0 = the room has a password, non-zero = open
};
static_assert(sizeof(RoomInfo) == 141, "RoomInfo is 141 bytes");

// RoomServerInfo: one server of a room (ConnectRoomServer).  The name and the address text are the
// fields the client reads; the port and the room id belong to this library.
struct RoomServerInfo
{
    char szName[64];
    char szAddress[64]; // speed-test target and connection address
    uint16_t wPort;
    uint32_t dwConfID;
    uint8_t reserved[62];
};
static_assert(sizeof(RoomServerInfo) == 196, "RoomServerInfo is 196 bytes");

// Conference parameter ids: byte offsets in ConfLoginInfo::byParams.
enum
{
    CP_SCREEN_BROADCAST = 0, // 6 bytes: u16 user id, u32 dwScreenPassword
    CP_MEDIA_SHARE = 6,      // 7 bytes: u16 user id, u32 dwMediaPassword, byte on
    CP_MARQUEE = 13,         // 242 bytes: length byte (at most 241), then the text
    CP_RECORD_ALLOWED = 270, // 1 byte
    CP_CHAT_MODE = 271,      // 1 byte
    CP_COBROWSE_URL = 272,   // 1024 bytes
    CP_SKIN = 1296,          // 1 byte
    CP_SKIN_LOCK = 1297,     // 1 byte
    CP_BLOCK_SIZE = 1298
};

// ConfLoginInfo: the login record, filled at login and read in place.
struct ConfLoginInfo
{
    uint32_t dwConfeID;
    char szConfName[64];
    uint8_t bConfMode; // 1 chair-controlled, 0 free
    uint8_t bLocked;
    uint32_t dwUserNumber;
    uint16_t wUserID;
    uint8_t bUserType; // 0 chair
    uint8_t bLeadState;
    char szAVServerIP[16];
    uint16_t wAVServerPort;
    uint32_t dwAVPassword;
    char szWBServerIP[16];
    uint16_t wWBServerPort;
    uint32_t dwWBPassword;
    char szFTPServerIP[16];
    uint16_t wFTPServerPort;
    char szFTPUserName[64];
    char szFTPPassword[32];
    char szScreenServerIP[16];
    uint16_t szScreenServerPort; // the screen server's port, named as the client knows it
    uint32_t dwScreenPassword;
    char szMediaServerIP[16];
    uint16_t wMediaServerPort;
    uint32_t dwMediaPassword;
    uint8_t byParams[CP_BLOCK_SIZE];
};
static_assert(sizeof(ConfLoginInfo) == 1578, "ConfLoginInfo is 1578 bytes");
static_assert(offsetof(ConfLoginInfo, byParams) == 280, "parameter block at 280");

// PrivateSpeakBlock: the first 9 bytes of a user's data block.
struct PrivateSpeakBlock
{
    int32_t dwGroupID; // 0 = public
    int32_t dwPrevGroupID;
    uint8_t bSavedSpeakState;
};
static_assert(sizeof(PrivateSpeakBlock) == 9, "PrivateSpeakBlock is 9 bytes");

// ConfUserInfo: one user of the user list.
struct ConfUserInfo
{
    uint16_t wUserID; // multiple of 8; media ids are wUserID + camera 0..7
    uint8_t reserved1[4];
    char szUserName[64];
    uint8_t bUserType; // 0 chair, 1 attendee, 2 guest (listener)
    int32_t nGroupID;  // organisation group key
    int32_t nOrder;
    uint8_t bSpeakState; // 0 none, 1 waiting, 2 speaking
    uint8_t bLeadState;  // 0 none, 1 waiting, 2 presenter
    uint8_t bBroadcastMask;
    uint8_t bAudio;
    uint8_t bVideoMask;
    uint8_t bVideoCount;
    uint8_t bDevice; // video device index, copied into the user-list tree
    uint8_t reserved2[2];
    int32_t nAudioStream;
    uint8_t abyUserData[32]; // starts with the PrivateSpeakBlock
};
static_assert(sizeof(ConfUserInfo) == 124, "ConfUserInfo is 124 bytes");

// OrgNode: one organisation group.  The windows' Parts call the same record OrgRecord.
struct OrgNode
{
    int32_t nParentID; // -1 for a group at the root
    int32_t nOrder;
    char szName[64];
    int32_t nGroupID;
};
static_assert(sizeof(OrgNode) == 76, "OrgNode is 76 bytes");
typedef OrgNode OrgRecord;

// ConfOptions: the room options (GetOptions).
struct ConfOptions
{
    uint8_t bLayout; // default layout mode
    uint8_t reserved1;
    uint16_t wMaxBitrate;  // kbit/s
    uint8_t bMaxBroadcast; // maximum broadcast videos
    uint8_t bMaxRecv;      // maximum received videos
    uint8_t reserved6;
    uint16_t wMaxVideoWidth;
    uint8_t bMaxFrameRate;
    uint16_t wMaxSpeakers;
    uint8_t bDocShare;
    uint16_t wMaxOpenDocs;
    uint16_t wMaxWBPages;
    uint8_t bFlags17; // bits 0,1 screen broadcast, 3 remote control, 5 media, 6 co-browse, 7 chat control
    uint8_t bFlags18; // bit 0 public-chat control, bit 1 conference recording
    uint8_t bFlags19; // bit 1 file sending, 3 applause, 5 private groups, 7 apply for speech at media start
    uint8_t bFlags20; // bit 0 show the own video, bit 1 mark it broadcast at media start
    uint8_t reserved21[11];
};
static_assert(sizeof(ConfOptions) == 32, "ConfOptions is 32 bytes");
static_assert(offsetof(ConfOptions, wMaxSpeakers) == 10 && offsetof(ConfOptions, bFlags20) == 20,
              "ConfOptions");

// UpgradeInfo: the answer of GetUpgradeInfo / QueryUpgrade.
struct UpgradeInfo
{
    uint8_t bOffered; // 1 = an upgrade is offered
    uint8_t reserved1[76];
    char szFileServer[16];
    uint16_t wFilePort;
    uint32_t ConfiD;
    uint32_t dwFilepWd;
    uint8_t FileID[16]; // a GUID
};
static_assert(sizeof(UpgradeInfo) == 119, "UpgradeInfo is 119 bytes");

// AttendanceRecord: one member of the attendance list (GetAttendance).
struct AttendanceRecord
{
    uint32_t dwUserID;
    char szName[64];
    uint8_t bRole;    // 0 chair, 1 normal user, 2 listener
    uint8_t bPresent; // non-zero: in the room now
};
static_assert(sizeof(AttendanceRecord) == 70, "AttendanceRecord is 70 bytes");

#pragma pack(pop)

// Login results (see the table above).
enum
{
    MH_OK = 0,
    MH_ERR_KICKED = 0x1000,
    MH_ERR_BAD_USER = 0x1002,
    MH_ERR_ROOM_LOCKED = 0x1004,
    MH_ERR_ROOM_FULL = 0x1006,
    MH_ERR_NO_ROOM = 0x1008,
    MH_ERR_ROOM_PASSWORD = 0x100A,
    MH_ERR_NO_GUESTS = 0x1012,
    MH_ERR_NOT_CONNECTED = 0x1016,
    // Video results
    MH_ERR_NO_VIDEO = 0x100C,
    MH_ERR_NOT_ALLOWED = 0x1010,
    // Password change results
    MH_ERR_OLD_PASSWORD = 0x1022,
    MH_ERR_PASSWORD_MISMATCH = 0x1024,
    // Room list results
    MH_ERR_LIST_BAD_USER = 0x8003,
    MH_ERR_LIST_ROOM_PASSWORD = 0x8007,
};

// Login kinds.
enum
{
    MH_KIND_USER = 0,
    MH_KIND_GUEST = 1,
    MH_KIND_GUEST_ROOM_PASSWORD = 2,
    MH_KIND_USER_ROOM_PASSWORD = 4,
};

// Conference events, delivered inside Poll.
class IConfEvent
{
public:
    virtual void OnLockConf(int nLocked) = 0;
    virtual void OnKicked(uint16_t wLeftTime, const char* pszReason) = 0;
    virtual void OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData,
                            uint16_t wLen) = 0;
    virtual void OnVideoResult(uint16_t wMediaID, int nResult, int nStream) = 0;
    virtual void OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream) = 0;
    virtual void OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream) = 0;
    virtual void OnChairError() = 0;
    virtual void OnConfMode(int nMode) = 0;
    virtual void OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData) = 0;
    virtual void OnConfNotice(int n1, int n2, int n3, int n4) = 0;
    virtual void OnDisconnect() = 0;
    virtual void OnPasswordChanged(int nResult) = 0;
    // Last slot: the implementer's destructor.  The library never destroys a sink.
    virtual ~IConfEvent() {}
};

// User events, delivered inside Poll.  The records passed are copies: the client may change them.
class IUserEvent
{
public:
    virtual void OnUserLogin(ConfUserInfo* pUser) = 0;
    virtual void OnUserLogout(uint16_t wUserID, int nReserved) = 0;
    virtual void OnUserUpdate(ConfUserInfo* pUser) = 0;
    virtual void OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld) = 0;
    virtual void OnUserType(uint16_t wUserID, uint8_t bType) = 0;
};

// The room's user list.  The records stay in place until their user leaves; Lock/Unlock guard them
// against the thread that runs Poll.
class IConfUserList
{
public:
    virtual void SetUserSink(IUserEvent* pSink) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ConfUserInfo* FindUser(uint16_t wUserID) = 0;
    virtual int GetCount() = 0;
    virtual int CopyUsers(ConfUserInfo* pBuffer, int nMax) = 0;
    virtual int GetUserName(uint16_t wUserID, char* pszBuffer, int nSize) = 0;
};

// The conference object.  Slots 0 to 38 in this order; slot 39 (GetAttendance) is the roll call's.
class IConference
{
public:
    virtual void SetEventSink(IConfEvent* pSink) = 0;
    virtual IConfUserList* GetUserList() = 0;
    virtual ConfLoginInfo* GetLoginInfo() = 0;
    virtual ConfOptions* GetOptions() = 0;
    virtual OrgNode* GetOrgList(int* pnCount) = 0;
    // Connects to the first entry that answers; pnChosen receives its index.
    virtual int SelectBestServer(const ServerAddr* pServers, int nCount, const char* pszClientVersion,
                                 char* pszServerVersion, int* pnChosen) = 0;
    // 0 when connected; -1 no connection, -2 no answer.  pszServerVersion: 12 bytes, the client version
    // the server expects (the client's own when the server names none).
    virtual int ConnectServer(const char* pszAddress, int nPort, const char* pszClientVersion,
                              char* pszServerVersion, int* pnReserved) = 0;
    // Upgrade queries: > 0 when answered (UpgradeInfo filled), 0 or negative otherwise.
    virtual int GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort, uint32_t dwGuid0,
                               uint32_t dwGuid1, uint32_t dwGuid2, uint32_t dwGuid3,
                               const char* pszClientVersion) = 0;
    virtual int QueryUpgrade(UpgradeInfo* pInfo, uint32_t dwGuid0, uint32_t dwGuid1, uint32_t dwGuid2,
                             uint32_t dwGuid3, const char* pszClientVersion) = 0;
    // Room lists: the buffer stays the library's until FreeRoomList / FreeServerRoomList.  With a non-zero
    // nConfID only that room is listed (pszConfPassword: its password digest when it has one).
    virtual int ListRooms(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                          RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword) = 0;
    virtual int ListRoomsAlt(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                             RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword) = 0;
    // The servers of a room; the list stays the library's until the next call.  0 on success.
    virtual int ConnectRoomServer(const char* pszAddress, int nPort, RoomServerInfo** ppServers, int* pnCount,
                                  int nConfID, const char* pszUser, const char* pszPassword,
                                  uint8_t bKind) = 0;
    virtual int ConnectBestRoomServer(const ServerAddr* pServers, int nCount, int* pnChosen,
                                      RoomServerInfo** ppServers, int* pnCount, int nConfID,
                                      const char* pszUser, const char* pszPassword, uint8_t bKind) = 0;
    // Rooms open to guests.
    virtual int ListServerRooms(const char* pszServer, int nPort, int nValue, RoomInfo** ppRooms,
                                int* pnCount) = 0;
    // Connects to that server unless already connected to it; 0 on success.
    virtual int UseRoomServer(const RoomServerInfo* pServer) = 0;
    // Closes the room (chair only): non-zero when the server closed it, 0 otherwise.
    virtual int DismissConf(const char* pszUser, const char* pszDigest) = 0;
    virtual void FreeRoomList() = 0;
    virtual void FreeServerRoomList() = 0;
    virtual int Login(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind) = 0;
    virtual int LoginNat(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind) = 0;
    virtual uint16_t GetKickLeftTime() = 0; // seconds
    virtual int UpdateDevice(uint8_t bHasAudio, uint8_t bVideoMask, uint8_t bVideoCount, uint8_t bVideoIndex,
                             uint8_t bAudioCount, uint8_t bAudioIndex) = 0;
    virtual int ObtainLeading() = 0;
    virtual int AbandonLeading() = 0;
    virtual int AwardLeading(uint16_t wUserID, uint8_t bStatus) = 0; // 1 grant, 0 withdraw
    virtual int ObtainChair(const char* pszPassword) = 0;
    virtual int AbandonChair() = 0;
    virtual int LockConf(uint8_t bLock) = 0;
    virtual int KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason) = 0; // minutes
    // 1 when sent, 0 when not in a room.
    virtual int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) = 0;
    virtual int RecvVideo(uint16_t wMediaID) = 0;
    virtual int BroadcastVideo(uint16_t wMediaID, uint8_t bOn) = 0;
    virtual int RequestSpeak(uint8_t bApply) = 0;                  // 1 apply, 0 withdraw or give up
    virtual int AwardSpeak(uint16_t wUserID, uint8_t bStatus) = 0; // 2 grant, 0 withdraw
    virtual int SetConfParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify) = 0;
    virtual int SetUserData(uint16_t wUserID, uint16_t wOffset, uint16_t wLen, const void* pData,
                            uint8_t bNotify) = 0;
    virtual int LogOutConf() = 0;
    virtual int Poll() = 0;
    virtual int ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew,
                               const char* pszRepeat) = 0;
    // Attendance of a room for the roll call: 0 on success; the array stays the library's.
    virtual int GetAttendance(const char* pszUser, const char* pszDigest, uint32_t dwConfID,
                              AttendanceRecord** ppRecords, int* pnCount) = 0;
};

// The scripted back end (ordinals 3 to 5): events are queued by a script and delivered by Poll, every
// command is recorded as one text line, and the synchronous calls answer from the script's data.
//
// Script lines (blank lines and lines starting with '#' are skipped; numbers decimal or 0x hexadecimal;
// <hex> is a run of hexadecimal byte pairs or "-" for none; key=value fields of a user: type, group,
// order, speak, lead, bcast, audio, video, count, device, data (<hex>)):
//   Data the synchronous calls return:
//     result <Operation> <value>         result of that operation (default 0), e.g. "result Login 0x1002"
//     hold <Operation>                   that operation's requests wait (on their caller's thread) until
//     let <Operation>                    "let" runs, from any thread, e.g. "hold Login"
//     kicktime <seconds>                 GetKickLeftTime
//     room <id> <max> <cur> <open> <name>
//     server <port> <address> <name>     a server of ConnectRoomServer
//     org <id> <parent> <name>
//     member <id> <name> [key=value...]  a user already in the room at login
//     login <field> <value>              a field of ConfLoginInfo: confid, name, mode, locked, user, type,
//                                        lead, av, wb, ftp, screen, media (address:port) and their passwords
//                                        avpwd, wbpwd, screenpwd, mediapwd
//     option <offset> <hex>              bytes of ConfOptions
//     param <id> <hex>                   bytes of the parameter block at login
//     attend <id> <role> <present> <name>
//     version <text>                     the server's client version
//   Events, delivered by Poll in script order:
//     on_lock <locked>          on_kicked <lefttime> [reason]     on_data <target> <sender> <code> <hex>
//     on_video <media> <result> <stream>                          on_broadcast <media> <result> <on> <stream>
//     on_speak <user> <new> <old> <stream>                        on_chairerror
//     on_mode <mode>            on_param <id> <hex>               on_notice <a> <b> <c> <d>
//     on_password <result>      on_disconnect (Poll is negative afterwards)
//     on_join <id> <name> [key=value...]   on_leave <id>          on_update <id> [key=value...]
//     on_lead <user> <new> <old>           on_usertype <user> <type>
// Recorded commands look like "SendData target=0 code=257 data=0102" or "Login conf=1 user=alice kind=0".
class IConfScript
{
public:
    // Runs script lines (may be called again to append); 0 when all lines were understood, else the
    // 1-based number of the first line that was not (the lines before it took effect).
    virtual int RunScript(const char* pszScript) = 0;
    virtual int GetCommandCount() = 0;
    // The i-th recorded command, or null; valid until the next command or ClearCommands.
    virtual const char* GetCommand(int nIndex) = 0;
    virtual void ClearCommands() = 0;
    virtual int GetPendingEvents() = 0;
    // Every call that recorded a command (by its first word) and every Poll, in order, each with the id of
    // the thread that made it; ClearCommands leaves this journal alone.
    virtual int GetCallCount() = 0;
    // 1 with the i-th call's name (cut to the buffer) and thread, 0 when there is none.
    virtual int GetCall(int nIndex, char* pszName, int nNameSize, unsigned long* pdwThread) = 0;
};

typedef IConference* (*PFN_ConfInit)();
typedef void (*PFN_ConfRelease)(IConference* pConf);
typedef IConference* (*PFN_ConfInitScripted)();
typedef IConfScript* (*PFN_ConfGetScript)(IConference* pConf);
typedef void (*PFN_ConfSetScripted)(int bOn);

enum
{
    MOOTHUB_ORD_CONFINIT = 1,
    MOOTHUB_ORD_CONFRELEASE = 2,
    MOOTHUB_ORD_CONFINITSCRIPTED = 3,
    MOOTHUB_ORD_CONFGETSCRIPT = 4,
    MOOTHUB_ORD_CONFSETSCRIPTED = 5,
};
