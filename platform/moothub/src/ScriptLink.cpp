// CScriptLink: the in-process scripted back end: queued events, recorded commands, scripted answers.
#include "ScriptLink.h"

#include <stdlib.h>
#include <string.h>
#include <sstream>
#include "MoothubWire.h"

namespace
{
bool ParseInt(const std::string& s, long& v)
{
    if (s.empty())
        return false;
    char* pEnd = nullptr;
    v = strtol(s.c_str(), &pEnd, 0);
    return pEnd && *pEnd == 0;
}

bool ParseHex(const std::string& s, std::vector<uint8_t>& out)
{
    out.clear();
    if (s == "-")
        return true;
    if (s.empty() || s.size() % 2)
        return false;
    for (size_t i = 0; i < s.size(); i += 2)
    {
        char sz[3] = {s[i], s[i + 1], 0};
        char* pEnd = nullptr;
        unsigned long b = strtoul(sz, &pEnd, 16);
        if (!pEnd || *pEnd)
            return false;
        out.push_back(uint8_t(b));
    }
    return true;
}

void CopyText(char* pszDest, size_t nSize, const std::string& s)
{
    size_t n = s.size() < nSize - 1 ? s.size() : nSize - 1;
    memcpy(pszDest, s.data(), n);
    pszDest[n] = 0;
}

// Splits "address:port".
bool ParseEndpoint(const std::string& s, std::string& address, long& port)
{
    size_t colon = s.rfind(':');
    if (colon == std::string::npos)
        return false;
    address = s.substr(0, colon);
    return ParseInt(s.substr(colon + 1), port) && address.size() < 16;
}

// The rest of the line after the first n words.
std::string RestAfter(const std::string& line, int nWords)
{
    size_t pos = 0;
    for (int i = 0; i < nWords; ++i)
    {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos)
            return std::string();
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return std::string();
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : line.substr(pos);
}
} // namespace

CScriptLink::CScriptLink()
{
    memset(&m_login, 0, sizeof(m_login));
    memset(&m_options, 0, sizeof(m_options));
}

int CScriptLink::Open(const char* pszAddress, int nPort)
{
    (void)pszAddress;
    (void)nPort;
    m_bOpen = Result("Open") == 0;
    return m_bOpen ? 0 : -1;
}

const char* CScriptLink::GetCommand(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_commands.size()))
        return nullptr;
    return m_commands[size_t(nIndex)].c_str();
}

int CScriptLink::Result(const char* pszOperation) const
{
    auto it = m_results.find(pszOperation);
    return it == m_results.end() ? 0 : it->second;
}

bool CScriptLink::Pump(MessageQueue& queue)
{
    if (!m_bOpen)
        return false;
    while (!m_events.empty())
    {
        Event e = std::move(m_events.front());
        m_events.pop_front();
        if (e.bDisconnect)
        {
            m_bOpen = false;
            return false;
        }
        queue.push_back(std::move(e.msg));
    }
    return true;
}

bool CScriptLink::Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                          std::vector<uint8_t>& reply, MessageQueue& queue)
{
    (void)queue;
    if (!m_bOpen)
        return false;
    CWireReader in(msg);
    uint16_t wType = in.U16();
    int nResult = Result(pszOperation);
    CWireWriter w(wReplyType);
    w.I32(nResult);
    switch (wReplyType)
    {
    case MW_S_HELLO_REPLY: {
        std::string strClient = in.Text();
        w.Text(m_strVersion.empty() ? strClient.c_str() : m_strVersion.c_str());
        break;
    }
    case MW_S_LIST_ROOMS_REPLY:
        if (nResult == 0)
        {
            w.U32(uint32_t(m_rooms.size()));
            for (const RoomInfo& room : m_rooms)
                w.Record(room);
        }
        break;
    case MW_S_ROOM_SERVERS_REPLY:
        if (nResult == 0)
        {
            w.U32(uint32_t(m_servers.size()));
            for (const RoomServerInfo& server : m_servers)
                w.Record(server);
        }
        break;
    case MW_S_LOGIN_REPLY:
        w.U16(nResult == MH_ERR_KICKED ? m_wKickTime : 0);
        if (nResult == 0)
        {
            w.Record(m_login).Record(m_options).U32(uint32_t(m_orgs.size()));
            for (const OrgNode& org : m_orgs)
                w.Record(org);
            w.U32(uint32_t(m_members.size()));
            for (const ConfUserInfo& user : m_members)
                w.Record(user);
        }
        break;
    case MW_S_ATTENDANCE_REPLY:
        if (nResult == 0)
        {
            w.U32(uint32_t(m_attendance.size()));
            for (const AttendanceRecord& rec : m_attendance)
                w.Record(rec);
        }
        break;
    case MW_S_UPGRADE_REPLY: {
        UpgradeInfo info;
        memset(&info, 0, sizeof(info));
        w.Record(info);
        break;
    }
    default:
        break; // MW_S_DISMISS_REPLY carries the result only
    }
    (void)wType;
    reply = w.Data();
    return true;
}

bool CScriptLink::SetUserField(ConfUserInfo& user, const std::string& field)
{
    size_t eq = field.find('=');
    if (eq == std::string::npos)
        return false;
    std::string key = field.substr(0, eq), value = field.substr(eq + 1);
    if (key == "data")
    {
        std::vector<uint8_t> data;
        if (!ParseHex(value, data) || data.size() > sizeof(user.abyUserData))
            return false;
        memset(user.abyUserData, 0, sizeof(user.abyUserData));
        if (!data.empty())
            memcpy(user.abyUserData, data.data(), data.size());
        return true;
    }
    long v = 0;
    if (!ParseInt(value, v))
        return false;
    if (key == "type")
        user.bUserType = uint8_t(v);
    else if (key == "group")
        user.nGroupID = int32_t(v);
    else if (key == "order")
        user.nOrder = int32_t(v);
    else if (key == "speak")
        user.bSpeakState = uint8_t(v);
    else if (key == "lead")
        user.bLeadState = uint8_t(v);
    else if (key == "bcast")
        user.bBroadcastMask = uint8_t(v);
    else if (key == "audio")
        user.bAudio = uint8_t(v);
    else if (key == "video")
        user.bVideoMask = uint8_t(v);
    else if (key == "count")
        user.bVideoCount = uint8_t(v);
    else if (key == "device")
        user.bDevice = uint8_t(v);
    else
        return false;
    return true;
}

bool CScriptLink::SetLoginField(const std::string& key, const std::string& value)
{
    long v = 0;
    std::string address;
    struct Endpoint
    {
        const char* pszKey;
        char* pszAddress;
        uint16_t* pwPort;
    };
    const Endpoint endpoints[] = {
        {"av", m_login.szAVServerIP, &m_login.wAVServerPort},
        {"wb", m_login.szWBServerIP, &m_login.wWBServerPort},
        {"ftp", m_login.szFTPServerIP, &m_login.wFTPServerPort},
        {"screen", m_login.szScreenServerIP, &m_login.szScreenServerPort},
        {"media", m_login.szMediaServerIP, &m_login.wMediaServerPort},
    };
    for (const Endpoint& e : endpoints)
    {
        if (key == e.pszKey)
        {
            if (!ParseEndpoint(value, address, v))
                return false;
            CopyText(e.pszAddress, 16, address);
            *e.pwPort = uint16_t(v);
            return true;
        }
    }
    if (key == "name")
    {
        CopyText(m_login.szConfName, sizeof(m_login.szConfName), value);
        return true;
    }
    if (key == "ftpuser")
    {
        CopyText(m_login.szFTPUserName, sizeof(m_login.szFTPUserName), value);
        return true;
    }
    if (key == "ftppwd")
    {
        CopyText(m_login.szFTPPassword, sizeof(m_login.szFTPPassword), value);
        return true;
    }
    if (!ParseInt(value, v))
        return false;
    if (key == "confid")
        m_login.dwConfeID = uint32_t(v);
    else if (key == "mode")
        m_login.bConfMode = uint8_t(v);
    else if (key == "locked")
        m_login.bLocked = uint8_t(v);
    else if (key == "user")
    {
        m_login.wUserID = uint16_t(v);
        m_login.dwUserNumber = uint32_t(v);
    }
    else if (key == "type")
        m_login.bUserType = uint8_t(v);
    else if (key == "lead")
        m_login.bLeadState = uint8_t(v);
    else if (key == "avpwd")
        m_login.dwAVPassword = uint32_t(v);
    else if (key == "wbpwd")
        m_login.dwWBPassword = uint32_t(v);
    else if (key == "screenpwd")
        m_login.dwScreenPassword = uint32_t(v);
    else if (key == "mediapwd")
        m_login.dwMediaPassword = uint32_t(v);
    else
        return false;
    return true;
}

bool CScriptLink::RunLine(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string word;
    while (in >> word)
        w.push_back(word);
    if (w.empty() || w[0][0] == '#')
        return true;
    const std::string& cmd = w[0];
    long a = 0, b = 0, c = 0, d = 0;
    auto Int = [&](size_t i, long& v) { return i < w.size() && ParseInt(w[i], v); };
    auto Queue = [&](const CWireWriter& msg) { m_events.push_back(Event{false, msg.Data()}); };

    // Data the synchronous calls return.
    if (cmd == "result")
    {
        if (w.size() != 3 || !Int(2, a))
            return false;
        m_results[w[1]] = int(a);
        return true;
    }
    if (cmd == "kicktime")
    {
        if (!Int(1, a))
            return false;
        m_wKickTime = uint16_t(a);
        return true;
    }
    if (cmd == "version")
    {
        m_strVersion = RestAfter(line, 1);
        return true;
    }
    if (cmd == "room")
    {
        long open = 0;
        if (!Int(1, a) || !Int(2, b) || !Int(3, c) || !Int(4, open) || w.size() < 6)
            return false;
        RoomInfo room;
        memset(&room, 0, sizeof(room));
        room.ConfID = uint32_t(a);
        room.wMaxUser = uint16_t(b);
        room.wCurCount = uint16_t(c);
        room.bNoPassword = uint8_t(open);
        CopyText(room.szConfName, sizeof(room.szConfName), RestAfter(line, 5));
        CopyText(room.szServerAddr, sizeof(room.szServerAddr), "127.0.0.1");
        m_rooms.push_back(room);
        return true;
    }
    if (cmd == "server")
    {
        if (!Int(1, a) || w.size() < 4)
            return false;
        RoomServerInfo server;
        memset(&server, 0, sizeof(server));
        server.wPort = uint16_t(a);
        CopyText(server.szAddress, sizeof(server.szAddress), w[2]);
        CopyText(server.szName, sizeof(server.szName), RestAfter(line, 3));
        m_servers.push_back(server);
        return true;
    }
    if (cmd == "org")
    {
        if (!Int(1, a) || !Int(2, b) || w.size() < 4)
            return false;
        OrgNode org;
        memset(&org, 0, sizeof(org));
        org.nGroupID = int32_t(a);
        org.nParentID = int32_t(b);
        org.nOrder = int32_t(m_orgs.size());
        CopyText(org.szName, sizeof(org.szName), RestAfter(line, 3));
        m_orgs.push_back(org);
        return true;
    }
    if (cmd == "login")
        return w.size() >= 3 && SetLoginField(w[1], RestAfter(line, 2));
    if (cmd == "option" || cmd == "param")
    {
        std::vector<uint8_t> bytes;
        if (!Int(1, a) || w.size() != 3 || !ParseHex(w[2], bytes))
            return false;
        if (cmd == "option")
        {
            if (a < 0 || size_t(a) + bytes.size() > sizeof(m_options))
                return false;
            memcpy(reinterpret_cast<uint8_t*>(&m_options) + a, bytes.data(), bytes.size());
        }
        else
        {
            if (a < 0 || size_t(a) + bytes.size() > CP_BLOCK_SIZE)
                return false;
            memcpy(m_login.byParams + a, bytes.data(), bytes.size());
        }
        return true;
    }
    if (cmd == "attend")
    {
        long present = 0;
        if (!Int(1, a) || !Int(2, b) || !Int(3, present) || w.size() < 5)
            return false;
        AttendanceRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.dwUserID = uint32_t(a);
        rec.bRole = uint8_t(b);
        rec.bPresent = uint8_t(present);
        CopyText(rec.szName, sizeof(rec.szName), RestAfter(line, 4));
        m_attendance.push_back(rec);
        return true;
    }
    if (cmd == "member" || cmd == "on_join" || cmd == "on_update")
    {
        bool bUpdate = cmd == "on_update";
        size_t nFirstField = bUpdate ? 2 : 3;
        if (!Int(1, a) || w.size() < nFirstField)
            return false;
        ConfUserInfo user;
        memset(&user, 0, sizeof(user));
        user.bUserType = 1;
        auto known = m_known.find(uint16_t(a));
        if (bUpdate && known != m_known.end())
            user = known->second;
        user.wUserID = uint16_t(a);
        if (!bUpdate)
            CopyText(user.szUserName, sizeof(user.szUserName), w[2]);
        for (size_t i = nFirstField; i < w.size(); ++i)
            if (!SetUserField(user, w[i]))
                return false;
        m_known[user.wUserID] = user;
        if (cmd == "member")
            m_members.push_back(user);
        else
            Queue(CWireWriter(bUpdate ? MW_S_USER_UPDATE : MW_S_USER_LOGIN).Record(user));
        return true;
    }

    // Events.
    if (cmd == "on_lock" && Int(1, a) && w.size() == 2)
        Queue(CWireWriter(MW_S_LOCK).U8(uint8_t(a)));
    else if (cmd == "on_kicked" && Int(1, a))
        Queue(CWireWriter(MW_S_KICKED).U16(uint16_t(a)).Text(RestAfter(line, 2).c_str()));
    else if (cmd == "on_data" && w.size() == 5 && Int(1, a) && Int(2, b) && Int(3, c))
    {
        std::vector<uint8_t> data;
        if (!ParseHex(w[4], data))
            return false;
        CWireWriter msg(MW_S_DATA);
        msg.U16(uint16_t(a)).U16(uint16_t(b)).U16(uint16_t(c)).Bytes(data.data(), data.size());
        Queue(msg);
    }
    else if (cmd == "on_video" && w.size() == 4 && Int(1, a) && Int(2, b) && Int(3, c))
        Queue(CWireWriter(MW_S_VIDEO_RESULT).U16(uint16_t(a)).I32(int32_t(b)).I32(int32_t(c)));
    else if (cmd == "on_broadcast" && w.size() == 5 && Int(1, a) && Int(2, b) && Int(3, c) && Int(4, d))
        Queue(CWireWriter(MW_S_BROADCAST_VIDEO)
                  .U16(uint16_t(a))
                  .I32(int32_t(b))
                  .U8(uint8_t(c))
                  .I32(int32_t(d)));
    else if (cmd == "on_speak" && w.size() == 5 && Int(1, a) && Int(2, b) && Int(3, c) && Int(4, d))
        Queue(CWireWriter(MW_S_SPEAK_STATE).U16(uint16_t(a)).U8(uint8_t(b)).U8(uint8_t(c)).I32(int32_t(d)));
    else if (cmd == "on_chairerror" && w.size() == 1)
        Queue(CWireWriter(MW_S_CHAIR_ERROR));
    else if (cmd == "on_mode" && w.size() == 2 && Int(1, a))
        Queue(CWireWriter(MW_S_CONF_MODE).I32(int32_t(a)));
    else if (cmd == "on_param" && w.size() == 3 && Int(1, a))
    {
        std::vector<uint8_t> data;
        if (!ParseHex(w[2], data))
            return false;
        Queue(CWireWriter(MW_S_CONF_PARAM).U16(uint16_t(a)).Bytes(data.data(), data.size()));
    }
    else if (cmd == "on_notice" && w.size() == 5 && Int(1, a) && Int(2, b) && Int(3, c) && Int(4, d))
        Queue(CWireWriter(MW_S_CONF_NOTICE).I32(int32_t(a)).I32(int32_t(b)).I32(int32_t(c)).I32(int32_t(d)));
    else if (cmd == "on_password" && w.size() == 2 && Int(1, a))
        Queue(CWireWriter(MW_S_PASSWORD_CHANGED).I32(int32_t(a)));
    else if (cmd == "on_disconnect" && w.size() == 1)
        m_events.push_back(Event{true, std::vector<uint8_t>()});
    else if (cmd == "on_leave" && w.size() == 2 && Int(1, a))
        Queue(CWireWriter(MW_S_USER_LOGOUT).U16(uint16_t(a)));
    else if (cmd == "on_lead" && w.size() == 4 && Int(1, a) && Int(2, b) && Int(3, c))
        Queue(CWireWriter(MW_S_USER_LEAD).U16(uint16_t(a)).U8(uint8_t(b)).U8(uint8_t(c)));
    else if (cmd == "on_usertype" && w.size() == 3 && Int(1, a) && Int(2, b))
        Queue(CWireWriter(MW_S_USER_TYPE).U16(uint16_t(a)).U8(uint8_t(b)));
    else
        return false;
    return true;
}

int CScriptLink::RunScript(const char* pszScript)
{
    if (!pszScript)
        return 0;
    std::istringstream in(pszScript);
    std::string line;
    int nLine = 0;
    while (std::getline(in, line))
    {
        ++nLine;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!RunLine(line))
            return nLine;
    }
    return 0;
}
