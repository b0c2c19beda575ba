// The Moothub client/server protocol: message types and little-endian field readers and writers.
#pragma once

// On the wire every message is a u32 little-endian length followed by that many bytes; the bytes start
// with a u16 message type.  Texts are a u16 length and the bytes (no terminator); records are copied whole.
// Requests (MW_C_*) that expect an answer get one MW_S_*_REPLY; everything else the server sends is an
// event of the room, delivered to the client's sinks by Poll in the order it arrived.

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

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
    CWireWriter& Text(const char* psz)
    {
        size_t n = psz ? strlen(psz) : 0;
        if (n > 0xFFFF)
            n = 0xFFFF;
        return U16(uint16_t(n)).Bytes(psz, n);
    }
    template <class T> CWireWriter& Record(const T& r) { return Bytes(&r, sizeof(T)); }
    const std::vector<uint8_t>& Data() const { return m_data; }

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
            m_bFailed = true;
            memset(p, 0, n);
            m_pos = m_n;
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
            m_bFailed = true;
            m_pos = m_n;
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

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    bool m_bFailed = false;
};
