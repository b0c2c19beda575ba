// The Moothub client/server protocol: message types, field readers and writers, and every message's record.
#pragma once

// On the wire every message is a u32 little-endian length followed by that many bytes; the bytes start
// with a u16 message type.  Texts are a u16 length and the bytes (no terminator); records are copied whole.
// Requests (MW_C_*) that expect an answer get one MW_S_*_REPLY; everything else the server sends is an
// event of the room, delivered to the client's sinks by Poll in the order it arrived.
//
// Each message has one record below (MwHello, MwLoginReply, MwLockEvent, ...) whose Fields lists its fields
// in wire order; MwEncode and MwDecode read that one list, so the server, the client and the scripted back
// end cannot disagree on a layout.

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "Moothub.h"

enum MoothubWireType : uint16_t
{
    // Client to server.
    MW_C_HELLO = 1,      // text client version -> MW_S_HELLO_REPLY
    MW_C_LIST_ROOMS,     // u8 mode (0 user, 1 alt, 2 guest), text user, text digest, u32 conf id, text digest
    MW_C_ROOM_SERVERS,   // u32 conf id
    MW_C_LOGIN,          // u32 conf id, text user, text digest, u8 kind
    MW_C_LOGOUT,         // -
    MW_C_UPDATE_DEVICE,  // 6 bytes: audio, video mask, video count, video index, audio count, audio index
    MW_C_OBTAIN_LEADING, // -
    MW_C_ABANDON_LEADING, // -
    MW_C_AWARD_LEADING,   // u16 user, u8 status
    MW_C_OBTAIN_CHAIR,    // text digest of the chair password
    MW_C_ABANDON_CHAIR,   // -
    MW_C_LOCK,            // u8 lock
    MW_C_KICK,            // u16 user, u16 minutes, text reason
    MW_C_SEND_DATA,       // u16 target, u16 code, bytes
    MW_C_RECV_VIDEO,      // u16 media id
    MW_C_BROADCAST_VIDEO, // u16 media id, u8 on
    MW_C_REQUEST_SPEAK,   // u8 apply
    MW_C_AWARD_SPEAK,     // u16 user, u8 status
    MW_C_SET_PARAM,       // u16 id, u8 notify, bytes
    MW_C_SET_USER_DATA,   // u16 user, u16 offset, u8 notify, bytes
    MW_C_CHANGE_PASSWORD, // text user, text old, text new, text repeated
    MW_C_DISMISS,         // text user, text digest
    MW_C_ATTENDANCE,      // text user, text digest, u32 conf id
    MW_C_UPGRADE,         // 16-byte client GUID, text client version

    // Server to client: replies.
    MW_S_HELLO_REPLY = 100,  // i32 result, text client version the server expects
    MW_S_LIST_ROOMS_REPLY,   // i32 result, u32 n, n RoomInfo
    MW_S_ROOM_SERVERS_REPLY, // i32 result, u32 n, n RoomServerInfo
    MW_S_LOGIN_REPLY,        // i32 result, u16 seconds left; on 0: ConfLoginInfo, ConfOptions,
                             // u32 n OrgNode, u32 n ConfUserInfo
    MW_S_DISMISS_REPLY,      // i32 result (non-zero: dismissed)
    MW_S_ATTENDANCE_REPLY,   // i32 result, u32 n, n AttendanceRecord
    MW_S_UPGRADE_REPLY,      // i32 result, UpgradeInfo

    // Server to client: events.
    MW_S_LOCK = 200,       // u8 locked
    MW_S_KICKED,           // u16 left time, text reason
    MW_S_DATA,             // u16 target, u16 sender, u16 code, bytes
    MW_S_VIDEO_RESULT,     // u16 media, i32 result, i32 stream
    MW_S_BROADCAST_VIDEO,  // u16 media, i32 result, u8 on, i32 stream
    MW_S_SPEAK_STATE,      // u16 user, u8 new, u8 old, i32 stream
    MW_S_CHAIR_ERROR,      // -
    MW_S_CONF_MODE,        // i32 mode
    MW_S_CONF_PARAM,       // u16 id, bytes
    MW_S_CONF_NOTICE,      // 4 x i32
    MW_S_PASSWORD_CHANGED, // i32 result
    MW_S_USER_LOGIN,       // ConfUserInfo
    MW_S_USER_LOGOUT,      // u16 user
    MW_S_USER_UPDATE,      // ConfUserInfo
    MW_S_USER_LEAD,        // u16 user, u8 new, u8 old
    MW_S_USER_TYPE,        // u16 user, u8 type
    MW_S_DISCONNECT,       // never sent: the library queues it when the connection is lost
};

// Largest message either side accepts; a longer length prefix is a protocol error.
const uint32_t MW_MAX_MESSAGE = 1u << 20;

// The rest of a message as raw bytes (data payloads, parameter values).
struct WireBytes : std::vector<uint8_t>
{
    using std::vector<uint8_t>::vector;
};

// Appends little-endian fields to a message.
class CWireWriter
{
public:
    explicit CWireWriter(uint16_t wType) { U16(wType); }
    CWireWriter& U8(uint8_t v)
    {
        m_data.push_back(v);
        return *this;
    }
    CWireWriter& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    CWireWriter& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    CWireWriter& I32(int32_t v) { return U32(uint32_t(v)); }
    CWireWriter& Bytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        if (n)
            m_data.insert(m_data.end(), b, b + n);
        return *this;
    }
    // A text ends at its first NUL and is cut to 65,535 bytes.
    CWireWriter& Text(const char* psz)
    {
        size_t n = psz ? strlen(psz) : 0;
        if (n > 0xFFFF)
            n = 0xFFFF;
        return U16(uint16_t(n)).Bytes(psz, n);
    }
    template <class T> CWireWriter& Record(const T& r) { return Bytes(&r, sizeof(T)); }
    const std::vector<uint8_t>& Data() const { return m_data; }

    // The field visitor of the message records.
    CWireWriter& Field(const uint8_t& v) { return U8(v); }
    CWireWriter& Field(const uint16_t& v) { return U16(v); }
    CWireWriter& Field(const uint32_t& v) { return U32(v); }
    CWireWriter& Field(const int32_t& v) { return I32(v); }
    CWireWriter& Field(const std::string& s) { return Text(s.c_str()); }
    CWireWriter& Field(const WireBytes& b) { return Bytes(b.data(), b.size()); }
    // A list: u32 count, then the records.
    template <class T> CWireWriter& Field(const std::vector<T>& v)
    {
        U32(uint32_t(v.size()));
        for (const T& r : v)
            Record(r);
        return *this;
    }

private:
    std::vector<uint8_t> m_data;
};

// Reads little-endian fields; a read past the end sets the failed flag and yields zeros.
class CWireReader
{
public:
    CWireReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    explicit CWireReader(const std::vector<uint8_t>& v) : m_p(v.data()), m_n(v.size()) {}
    bool Ok() const { return !m_bFailed; }
    size_t Left() const { return m_n - m_pos; }
    const uint8_t* Here() const { return m_p + m_pos; }
    uint8_t U8()
    {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    uint16_t U16()
    {
        uint8_t b[2] = {0, 0};
        Bytes(b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    uint32_t U32()
    {
        uint32_t lo = U16();
        return lo | (uint32_t(U16()) << 16);
    }
    int32_t I32() { return int32_t(U32()); }
    bool Bytes(void* p, size_t n)
    {
        if (n > Left())
        {
            Fail();
            memset(p, 0, n);
            return false;
        }
        memcpy(p, m_p + m_pos, n);
        m_pos += n;
        return true;
    }
    std::string Text()
    {
        uint16_t n = U16();
        if (n > Left())
        {
            Fail();
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(m_p + m_pos), n);
        m_pos += n;
        return s;
    }
    template <class T> bool Record(T& r) { return Bytes(&r, sizeof(T)); }
    // The rest of the message.
    std::vector<uint8_t> Rest()
    {
        std::vector<uint8_t> v(m_p + m_pos, m_p + m_n);
        m_pos = m_n;
        return v;
    }

    // The field visitor of the message records.
    CWireReader& Field(uint8_t& v)
    {
        v = U8();
        return *this;
    }
    CWireReader& Field(uint16_t& v)
    {
        v = U16();
        return *this;
    }
    CWireReader& Field(uint32_t& v)
    {
        v = U32();
        return *this;
    }
    CWireReader& Field(int32_t& v)
    {
        v = I32();
        return *this;
    }
    CWireReader& Field(std::string& s)
    {
        s = Text();
        return *this;
    }
    CWireReader& Field(WireBytes& b)
    {
        b.assign(Here(), m_p + m_n);
        m_pos = m_n;
        return *this;
    }
    // A list: u32 count, then the records; a count beyond the bytes left fails without allocating.
    template <class T> CWireReader& Field(std::vector<T>& v)
    {
        uint32_t n = U32();
        v.clear();
        if (!Ok() || n > Left() / sizeof(T))
        {
            Fail();
            return *this;
        }
        v.resize(n);
        for (T& r : v)
            Record(r);
        return *this;
    }

private:
    void Fail()
    {
        m_bFailed = true;
        m_pos = m_n;
    }

    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    bool m_bFailed = false;
};

// The message records.  Each names its type (kType) and lists its fields in wire order in Fields, which
// serves both directions: io is a CWireWriter when encoding and a CWireReader when decoding.

// A message with no fields.
template <uint16_t wType> struct MwEmpty
{
    static const uint16_t kType = wType;
    template <class Io> void Fields(Io&) {}
};

// A message that carries one user record.
template <uint16_t wType> struct MwUserRecord
{
    static const uint16_t kType = wType;
    ConfUserInfo user;
    template <class Io> void Fields(Io& io) { io.Record(user); }
};

// A reply that carries only its result.
template <uint16_t wType> struct MwResult
{
    static const uint16_t kType = wType;
    int32_t nResult = 0;
    template <class Io> void Fields(Io& io) { io.Field(nResult); }
};

// A reply with a result and, on success, a list of records.
template <uint16_t wType, class T> struct MwListReply
{
    static const uint16_t kType = wType;
    int32_t nResult = 0;
    std::vector<T> records;
    template <class Io> void Fields(Io& io)
    {
        io.Field(nResult);
        if (nResult == 0)
            io.Field(records);
    }
};

// Client to server.
struct MwHello
{
    static const uint16_t kType = MW_C_HELLO;
    std::string strVersion;
    template <class Io> void Fields(Io& io) { io.Field(strVersion); }
};

struct MwListRooms
{
    static const uint16_t kType = MW_C_LIST_ROOMS;
    uint8_t bMode = 0; // 0 user, 1 alt, 2 guest
    std::string strUser;
    std::string strDigest;
    uint32_t dwConfID = 0; // 0: every room
    std::string strConfDigest;
    template <class Io> void Fields(Io& io)
    {
        io.Field(bMode).Field(strUser).Field(strDigest).Field(dwConfID).Field(strConfDigest);
    }
};

struct MwRoomServers
{
    static const uint16_t kType = MW_C_ROOM_SERVERS;
    uint32_t dwConfID = 0;
    template <class Io> void Fields(Io& io) { io.Field(dwConfID); }
};

struct MwLogin
{
    static const uint16_t kType = MW_C_LOGIN;
    uint32_t dwConfID = 0;
    std::string strUser;
    std::string strDigest;
    uint8_t bKind = 0;
    template <class Io> void Fields(Io& io)
    {
        io.Field(dwConfID).Field(strUser).Field(strDigest).Field(bKind);
    }
};

typedef MwEmpty<MW_C_LOGOUT> MwLogout;

struct MwUpdateDevice
{
    static const uint16_t kType = MW_C_UPDATE_DEVICE;
    uint8_t bAudio = 0;
    uint8_t bVideoMask = 0;
    uint8_t bVideoCount = 0;
    uint8_t bVideoIndex = 0;
    uint8_t bAudioCount = 0;
    uint8_t bAudioIndex = 0;
    template <class Io> void Fields(Io& io)
    {
        io.Field(bAudio).Field(bVideoMask).Field(bVideoCount).Field(bVideoIndex).Field(bAudioCount);
        io.Field(bAudioIndex);
    }
};

typedef MwEmpty<MW_C_OBTAIN_LEADING> MwObtainLeading;
typedef MwEmpty<MW_C_ABANDON_LEADING> MwAbandonLeading;

// A chair's award or withdrawal of a role (presenter, speech).
template <uint16_t wType> struct MwAward
{
    static const uint16_t kType = wType;
    uint16_t wUserID = 0;
    uint8_t bStatus = 0;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(bStatus); }
};
typedef MwAward<MW_C_AWARD_LEADING> MwAwardLeading; // status 1 grant, 0 withdraw
typedef MwAward<MW_C_AWARD_SPEAK> MwAwardSpeak;     // status 2 grant, 0 withdraw

struct MwObtainChair
{
    static const uint16_t kType = MW_C_OBTAIN_CHAIR;
    std::string strDigest; // of the chair password
    template <class Io> void Fields(Io& io) { io.Field(strDigest); }
};

typedef MwEmpty<MW_C_ABANDON_CHAIR> MwAbandonChair;

struct MwLock
{
    static const uint16_t kType = MW_C_LOCK;
    uint8_t bLock = 0;
    template <class Io> void Fields(Io& io) { io.Field(bLock); }
};

struct MwKick
{
    static const uint16_t kType = MW_C_KICK;
    uint16_t wUserID = 0;
    uint16_t wMinutes = 0;
    std::string strReason;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(wMinutes).Field(strReason); }
};

struct MwSendData
{
    static const uint16_t kType = MW_C_SEND_DATA;
    uint16_t wTarget = 0;
    uint16_t wCode = 0;
    WireBytes data;
    template <class Io> void Fields(Io& io) { io.Field(wTarget).Field(wCode).Field(data); }
};

struct MwRecvVideo
{
    static const uint16_t kType = MW_C_RECV_VIDEO;
    uint16_t wMediaID = 0;
    template <class Io> void Fields(Io& io) { io.Field(wMediaID); }
};

struct MwBroadcastVideo
{
    static const uint16_t kType = MW_C_BROADCAST_VIDEO;
    uint16_t wMediaID = 0;
    uint8_t bOn = 0;
    template <class Io> void Fields(Io& io) { io.Field(wMediaID).Field(bOn); }
};

struct MwRequestSpeak
{
    static const uint16_t kType = MW_C_REQUEST_SPEAK;
    uint8_t bApply = 0;
    template <class Io> void Fields(Io& io) { io.Field(bApply); }
};

struct MwSetParam
{
    static const uint16_t kType = MW_C_SET_PARAM;
    uint16_t wID = 0; // byte offset in the parameter block
    uint8_t bNotify = 0;
    WireBytes data;
    template <class Io> void Fields(Io& io) { io.Field(wID).Field(bNotify).Field(data); }
};

struct MwSetUserData
{
    static const uint16_t kType = MW_C_SET_USER_DATA;
    uint16_t wUserID = 0;
    uint16_t wOffset = 0;
    uint8_t bNotify = 0;
    WireBytes data;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(wOffset).Field(bNotify).Field(data); }
};

struct MwChangePassword
{
    static const uint16_t kType = MW_C_CHANGE_PASSWORD;
    std::string strUser;
    std::string strOld;
    std::string strNew;
    std::string strRepeat;
    template <class Io> void Fields(Io& io)
    {
        io.Field(strUser).Field(strOld).Field(strNew).Field(strRepeat);
    }
};

struct MwDismiss
{
    static const uint16_t kType = MW_C_DISMISS;
    std::string strUser;
    std::string strDigest;
    template <class Io> void Fields(Io& io) { io.Field(strUser).Field(strDigest); }
};

struct MwAttendance
{
    static const uint16_t kType = MW_C_ATTENDANCE;
    std::string strUser;
    std::string strDigest;
    uint32_t dwConfID = 0;
    template <class Io> void Fields(Io& io) { io.Field(strUser).Field(strDigest).Field(dwConfID); }
};

struct MwUpgrade
{
    static const uint16_t kType = MW_C_UPGRADE;
    uint32_t adwGuid[4] = {0, 0, 0, 0}; // the client GUID
    std::string strVersion;
    template <class Io> void Fields(Io& io)
    {
        for (uint32_t& dw : adwGuid)
            io.Field(dw);
        io.Field(strVersion);
    }
};

// Server to client: replies.
struct MwHelloReply
{
    static const uint16_t kType = MW_S_HELLO_REPLY;
    int32_t nResult = 0;
    std::string strVersion; // the client version the server expects
    template <class Io> void Fields(Io& io) { io.Field(nResult).Field(strVersion); }
};

typedef MwListReply<MW_S_LIST_ROOMS_REPLY, RoomInfo> MwListRoomsReply;
typedef MwListReply<MW_S_ROOM_SERVERS_REPLY, RoomServerInfo> MwRoomServersReply;

struct MwLoginReply
{
    static const uint16_t kType = MW_S_LOGIN_REPLY;
    int32_t nResult = 0;
    uint16_t wLeftTime = 0; // seconds of a ban left (MH_ERR_KICKED)
    // On success only:
    ConfLoginInfo login;
    ConfOptions options;
    std::vector<OrgNode> orgs;
    std::vector<ConfUserInfo> users;
    MwLoginReply()
    {
        memset(&login, 0, sizeof(login));
        memset(&options, 0, sizeof(options));
    }
    template <class Io> void Fields(Io& io)
    {
        io.Field(nResult).Field(wLeftTime);
        if (nResult == 0)
        {
            io.Record(login);
            io.Record(options);
            io.Field(orgs).Field(users);
        }
    }
};

typedef MwResult<MW_S_DISMISS_REPLY> MwDismissReply; // non-zero: dismissed
typedef MwListReply<MW_S_ATTENDANCE_REPLY, AttendanceRecord> MwAttendanceReply;

struct MwUpgradeReply
{
    static const uint16_t kType = MW_S_UPGRADE_REPLY;
    int32_t nResult = 0;
    UpgradeInfo info;
    MwUpgradeReply() { memset(&info, 0, sizeof(info)); }
    template <class Io> void Fields(Io& io) { io.Field(nResult).Record(info); }
};

// Server to client: events.
struct MwLockEvent
{
    static const uint16_t kType = MW_S_LOCK;
    uint8_t bLocked = 0;
    template <class Io> void Fields(Io& io) { io.Field(bLocked); }
};

struct MwKicked
{
    static const uint16_t kType = MW_S_KICKED;
    uint16_t wLeftTime = 0;
    std::string strReason;
    template <class Io> void Fields(Io& io) { io.Field(wLeftTime).Field(strReason); }
};

struct MwData
{
    static const uint16_t kType = MW_S_DATA;
    uint16_t wTarget = 0;
    uint16_t wSender = 0;
    uint16_t wCode = 0;
    WireBytes data;
    template <class Io> void Fields(Io& io) { io.Field(wTarget).Field(wSender).Field(wCode).Field(data); }
};

struct MwVideoResult
{
    static const uint16_t kType = MW_S_VIDEO_RESULT;
    uint16_t wMediaID = 0;
    int32_t nResult = 0;
    int32_t nStream = 0;
    template <class Io> void Fields(Io& io) { io.Field(wMediaID).Field(nResult).Field(nStream); }
};

struct MwBroadcastEvent
{
    static const uint16_t kType = MW_S_BROADCAST_VIDEO;
    uint16_t wMediaID = 0;
    int32_t nResult = 0;
    uint8_t bOn = 0;
    int32_t nStream = 0;
    template <class Io> void Fields(Io& io) { io.Field(wMediaID).Field(nResult).Field(bOn).Field(nStream); }
};

struct MwSpeakState
{
    static const uint16_t kType = MW_S_SPEAK_STATE;
    uint16_t wUserID = 0;
    uint8_t bNew = 0;
    uint8_t bOld = 0;
    int32_t nStream = 0;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(bNew).Field(bOld).Field(nStream); }
};

typedef MwEmpty<MW_S_CHAIR_ERROR> MwChairError;

struct MwConfMode
{
    static const uint16_t kType = MW_S_CONF_MODE;
    int32_t nMode = 0;
    template <class Io> void Fields(Io& io) { io.Field(nMode); }
};

struct MwConfParam
{
    static const uint16_t kType = MW_S_CONF_PARAM;
    uint16_t wID = 0;
    WireBytes data;
    template <class Io> void Fields(Io& io) { io.Field(wID).Field(data); }
};

struct MwConfNotice
{
    static const uint16_t kType = MW_S_CONF_NOTICE;
    int32_t an[4] = {0, 0, 0, 0};
    template <class Io> void Fields(Io& io)
    {
        for (int32_t& n : an)
            io.Field(n);
    }
};

typedef MwResult<MW_S_PASSWORD_CHANGED> MwPasswordChanged;
typedef MwUserRecord<MW_S_USER_LOGIN> MwUserLogin;

struct MwUserLogout
{
    static const uint16_t kType = MW_S_USER_LOGOUT;
    uint16_t wUserID = 0;
    template <class Io> void Fields(Io& io) { io.Field(wUserID); }
};

typedef MwUserRecord<MW_S_USER_UPDATE> MwUserUpdate;

struct MwUserLead
{
    static const uint16_t kType = MW_S_USER_LEAD;
    uint16_t wUserID = 0;
    uint8_t bNew = 0;
    uint8_t bOld = 0;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(bNew).Field(bOld); }
};

struct MwUserType
{
    static const uint16_t kType = MW_S_USER_TYPE;
    uint16_t wUserID = 0;
    uint8_t bType = 0;
    template <class Io> void Fields(Io& io) { io.Field(wUserID).Field(bType); }
};

typedef MwEmpty<MW_S_DISCONNECT> MwDisconnect;

// The message's bytes (type first, no length prefix).
template <class Msg> std::vector<uint8_t> MwEncode(const Msg& msg)
{
    CWireWriter w(Msg::kType);
    const_cast<Msg&>(msg).Fields(w); // the writer only reads the fields
    return w.Data();
}

// The message type of a message's bytes (0 when there are none).
inline uint16_t MwTypeOf(const std::vector<uint8_t>& bytes)
{
    return CWireReader(bytes).U16();
}

// Reads a message of Msg's type into msg; false when the type differs or the message is too short
// (the fields read so far are filled, the rest are zero or empty).
template <class Msg> bool MwDecode(const std::vector<uint8_t>& bytes, Msg& msg)
{
    CWireReader r(bytes);
    if (r.U16() != Msg::kType)
        return false;
    msg.Fields(r);
    return r.Ok();
}

// Dispatch tables.  A handler is a member function of its target taking a context (the connection, the
// sink...), the decoded message and whether it was whole; MwHandler<&CTarget::OnX>() makes its table entry,
// which decodes the bytes as the handler's message type before calling it.
template <class Target, class Context> struct TMwHandler
{
    uint16_t wType;
    void (*pfnCall)(Target& target, Context context, const std::vector<uint8_t>& bytes);
};

template <class Fn> struct MwHandlerOf;
template <class Target, class Context, class Msg>
struct MwHandlerOf<void (Target::*)(Context, const Msg&, bool)>
{
    typedef TMwHandler<Target, Context> Entry;
    template <void (Target::*Fn)(Context, const Msg&, bool)>
    static void Call(Target& target, Context context, const std::vector<uint8_t>& bytes)
    {
        Msg msg;
        bool bWhole = MwDecode(bytes, msg);
        (target.*Fn)(context, msg, bWhole);
    }
    template <void (Target::*Fn)(Context, const Msg&, bool)> static Entry Make()
    {
        return Entry{Msg::kType, &Call<Fn>};
    }
};

template <auto Fn> typename MwHandlerOf<decltype(Fn)>::Entry MwHandler()
{
    return MwHandlerOf<decltype(Fn)>::template Make<Fn>();
}

// A message framed for the stream: u32 little-endian length, then the bytes.
inline std::vector<uint8_t> MwFrame(const std::vector<uint8_t>& msg)
{
    uint32_t n = uint32_t(msg.size());
    std::vector<uint8_t> frame = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    frame.insert(frame.end(), msg.begin(), msg.end());
    return frame;
}

// The length a frame's 4-byte prefix gives; valid from 2 (a type alone) to MW_MAX_MESSAGE.
inline uint32_t MwFrameLength(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Copies a text into a fixed field of a record, cut to fit, always terminated.
inline void MwCopyText(char* pszDest, size_t nSize, const std::string& s)
{
    size_t n = s.size() < nSize - 1 ? s.size() : nSize - 1;
    memcpy(pszDest, s.data(), n);
    pszDest[n] = 0;
}
