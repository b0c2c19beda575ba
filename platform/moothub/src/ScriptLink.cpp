// CScriptLink: the in-process scripted back end: queued events, recorded commands, scripted answers.
#include "ScriptLink.h"

#include <stdlib.h>
#include <string.h>
#include <sstream>
#include "MoothubWire.h"

namespace
{
// Base 0 accepts decimal, 0x-prefixed hex and 0-prefixed octal. The whole word must be consumed,
// so "12x" and an empty word both fail.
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
    // "-" stands for no bytes. Any other value must be an even number of hex digits, and "0aff"
    // gives {0x0a, 0xff}.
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
    // Skips nWords blank-separated words and the blanks after them, keeping the remaining text,
    // inner spacing included. RestAfter("room 1 2 3 0 Big  Hall", 5) is "Big  Hall". The result is
    // empty when the line has no more than nWords words.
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

// An event line whose arguments are all numbers: its command, how many numbers, and its message.
struct NumberEvent
{
    const char* pszCommand;
    size_t nArgs;
    std::vector<uint8_t> (*pfnMessage)(const long* a);
};

// RunEventLine takes each entry's word as the command and requires exactly nArgs numbers after it.
// Four is the largest count, which is the size of the array handed to each encoder. The casts keep
// only the low bits, so "on_lock 257" sends a lock byte of 1.
const NumberEvent kNumberEvents[] = {
    {"on_lock", 1, [](const long* a) { return MwEncode(MwLockEvent{uint8_t(a[0])}); }},
    {"on_video", 3,
     [](const long* a) {
         return MwEncode(MwVideoResult{uint16_t(a[0]), int32_t(a[1]), int32_t(a[2])});
     }},
    {"on_broadcast", 4,
     [](const long* a) {
         return MwEncode(MwBroadcastEvent{uint16_t(a[0]), int32_t(a[1]), uint8_t(a[2]), int32_t(a[3])});
     }},
    {"on_speak", 4,
     [](const long* a) {
         return MwEncode(MwSpeakState{uint16_t(a[0]), uint8_t(a[1]), uint8_t(a[2]), int32_t(a[3])});
     }},
    {"on_chairerror", 0, [](const long*) { return MwEncode(MwChairError()); }},
    {"on_mode", 1, [](const long* a) { return MwEncode(MwConfMode{int32_t(a[0])}); }},
    {"on_notice", 4,
     [](const long* a) {
         return MwEncode(MwConfNotice{{int32_t(a[0]), int32_t(a[1]), int32_t(a[2]), int32_t(a[3])}});
     }},
    {"on_password", 1, [](const long* a) { return MwEncode(MwPasswordChanged{int32_t(a[0])}); }},
    {"on_leave", 1, [](const long* a) { return MwEncode(MwUserLogout{uint16_t(a[0])}); }},
    {"on_lead", 3,
     [](const long* a) {
         return MwEncode(MwUserLead{uint16_t(a[0]), uint8_t(a[1]), uint8_t(a[2])});
     }},
    {"on_usertype", 2,
     [](const long* a) {
         return MwEncode(MwUserType{uint16_t(a[0]), uint8_t(a[1])});
     }},
};
} // namespace

// One script line split into words.
struct ScriptWords
{
    std::string line;
    std::vector<std::string> w;
    explicit ScriptWords(const std::string& strLine) : line(strLine)
    {
        // Words are split on any whitespace, so repeated blanks yield no empty words.
        std::istringstream in(line);
        std::string word;
        while (in >> word)
            w.push_back(word);
    }
    // Word i as a number; false when it is missing or no number.
    bool Int(size_t i, long& v) const { return i < w.size() && ParseInt(w[i], v); }
    // The rest of the line after the first n words.
    std::string Rest(int nWords) const { return RestAfter(line, nWords); }
};

CScriptLink::CScriptLink()
{
    InitializeCriticalSection(&m_csCalls);
    InitializeConditionVariable(&m_cvLet);
    // Zeroed so that fields no script line sets are zero in every login reply.
    memset(&m_login, 0, sizeof(m_login));
    memset(&m_options, 0, sizeof(m_options));
}

CScriptLink::~CScriptLink()
{
    DeleteCriticalSection(&m_csCalls);
}

// The whole line is kept as a command, but the call log gets only its first word: "kick 5 bye" is
// logged as "kick".
void CScriptLink::Record(const char* pszLine)
{
    m_commands.push_back(pszLine);
    const char* pszEnd = strchr(pszLine, ' ');
    NoteCall(std::string(pszLine, pszEnd ? size_t(pszEnd - pszLine) : strlen(pszLine)).c_str());
}

// Each call is logged with the calling thread's id under m_csCalls, so another thread can read the
// log through GetCall while calls are still arriving.
void CScriptLink::NoteCall(const char* pszName)
{
    EnterCriticalSection(&m_csCalls);
    m_calls.push_back(Call{pszName, GetCurrentThreadId()});
    LeaveCriticalSection(&m_csCalls);
}

int CScriptLink::GetCallCount()
{
    EnterCriticalSection(&m_csCalls);
    const int n = int(m_calls.size());
    LeaveCriticalSection(&m_csCalls);
    return n;
}

// Copies at most nNameSize-1 characters and always terminates the name. A null name or thread
// pointer is skipped. Returns 1 for an index in range, otherwise 0.
int CScriptLink::GetCall(int nIndex, char* pszName, int nNameSize, unsigned long* pdwThread)
{
    EnterCriticalSection(&m_csCalls);
    const bool bFound = nIndex >= 0 && nIndex < int(m_calls.size());
    if (bFound)
    {
        const Call& call = m_calls[size_t(nIndex)];
        if (pszName && nNameSize > 0)
        {
            strncpy(pszName, call.strName.c_str(), size_t(nNameSize - 1));
            pszName[nNameSize - 1] = 0;
        }
        if (pdwThread)
            *pdwThread = call.dwThread;
    }
    LeaveCriticalSection(&m_csCalls);
    return bFound ? 1 : 0;
}

int CScriptLink::Open(const char* pszAddress, int nPort)
{
    (void)pszAddress;
    (void)nPort;
    // Succeeds unless a "result Open n" line set a non-zero n. The address and port are not used.
    m_bOpen = Result("Open") == 0;
    return m_bOpen ? 0 : -1;
}

const char* CScriptLink::GetCommand(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_commands.size()))
        return nullptr;
    return m_commands[size_t(nIndex)].c_str();
}

// An operation with no "result" line answers 0.
int CScriptLink::Result(const char* pszOperation) const
{
    auto it = m_results.find(pszOperation);
    return it == m_results.end() ? 0 : it->second;
}

// Moves the scripted events into queue in order. At a disconnect marker it stops and marks the
// link closed. Events after the marker stay in m_events, and Pump keeps returning false until Open
// succeeds again.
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

// Builds the reply from the scripted data instead of a server. The queue is left untouched, so
// events reach the caller only through Pump.
bool CScriptLink::Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                          std::vector<uint8_t>& reply, MessageQueue& queue)
{
    (void)queue;
    if (!m_bOpen)
        return false;
    EnterCriticalSection(&m_csCalls);
    // Blocks while a "hold" line names this operation, until a "let" from another thread removes
    // it. The condition is checked again after each wake, because WakeAll wakes every waiter and
    // wakes can be spurious.
    while (m_held.count(pszOperation) != 0)
        SleepConditionVariableCS(&m_cvLet, &m_csCalls, INFINITE);
    LeaveCriticalSection(&m_csCalls);
    reply = Answer(wReplyType, msg, Result(pszOperation));
    return true;
}

std::vector<uint8_t> CScriptLink::Answer(uint16_t wReplyType, const std::vector<uint8_t>& request,
                                         int nResult) const
{
    switch (wReplyType)
    {
    case MW_S_HELLO_REPLY: {
        MwHello hello;
        MwDecode(request, hello);
        // Echoes the client's own version unless a "version" line set one.
        return MwEncode(MwHelloReply{nResult, m_strVersion.empty() ? hello.strVersion : m_strVersion});
    }
    case MW_S_LIST_ROOMS_REPLY:
        return MwEncode(MwListRoomsReply{nResult, m_rooms});
    case MW_S_ROOM_SERVERS_REPLY:
        return MwEncode(MwRoomServersReply{nResult, m_servers});
    case MW_S_LOGIN_REPLY: {
        MwLoginReply reply;
        reply.nResult = nResult;
        // The kick time is sent only with the MH_ERR_KICKED result; any other result carries 0.
        reply.wLeftTime = nResult == MH_ERR_KICKED ? m_wKickTime : 0;
        reply.login = m_login;
        reply.options = m_options;
        reply.orgs = m_orgs;
        reply.users = m_members;
        return MwEncode(reply);
    }
    case MW_S_ATTENDANCE_REPLY:
        return MwEncode(MwAttendanceReply{nResult, m_attendance});
    case MW_S_UPGRADE_REPLY: {
        MwUpgradeReply reply; // nothing offered
        reply.nResult = nResult;
        return MwEncode(reply);
    }
    case MW_S_DISMISS_REPLY:
        return MwEncode(MwDismissReply{nResult});
    default:
        // Any other reply type gets just the type and the result code.
        return CWireWriter(wReplyType).I32(nResult).Data(); // a reply the script does not know: its result
    }
}

// Takes "key=value". "data" takes hex, at most the size of abyUserData: "data=0102" sets the first
// two bytes and zeroes the rest. Every other key takes a number cut to its field's width. An
// unknown key or a bad value fails the line.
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

// Endpoint keys take "address:port". name, ftpuser and ftppwd take the rest of the line as it
// stands, spaces included. Every other key takes a number.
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
            // The width 16 matches ParseEndpoint's limit of 15 characters plus the terminator.
            MwCopyText(e.pszAddress, 16, address);
            *e.pwPort = uint16_t(v);
            return true;
        }
    }
    if (key == "name")
    {
        MwCopyText(m_login.szConfName, sizeof(m_login.szConfName), value);
        return true;
    }
    if (key == "ftpuser")
    {
        MwCopyText(m_login.szFTPUserName, sizeof(m_login.szFTPUserName), value);
        return true;
    }
    if (key == "ftppwd")
    {
        MwCopyText(m_login.szFTPPassword, sizeof(m_login.szFTPPassword), value);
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
        // One number sets both the user id and the user number.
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

// Blank lines and lines starting with '#' always succeed. Otherwise the data, user and event
// families are tried in that order. A line fails if no family knows its first word or its
// arguments do not parse.
bool CScriptLink::RunLine(const std::string& line)
{
    ScriptWords words(line);
    if (words.w.empty() || words.w[0][0] == '#')
        return true;
    bool bKnown = false;
    bool bOk = RunDataLine(words, bKnown);
    if (!bKnown)
        bOk = RunUserLine(words, bKnown);
    if (!bKnown)
        bOk = RunEventLine(words, bKnown);
    return bKnown && bOk;
}

bool CScriptLink::RunDataLine(const ScriptWords& words, bool& bKnown)
{
    const std::vector<std::string>& w = words.w;
    const std::string& cmd = w[0];
    long a = 0, b = 0, c = 0, d = 0;
    // bKnown stays true for every command handled below, even when its arguments are bad. It is
    // cleared only at the end, for a word this family does not know.
    bKnown = true;
    if (cmd == "result")
    {
        if (w.size() != 3 || !words.Int(2, a))
            return false;
        m_results[w[1]] = int(a);
        return true;
    }
    // The set changes under m_csCalls, and then every waiting Request is woken to check whether
    // its operation is still held.
    if (cmd == "hold" || cmd == "let")
    {
        if (w.size() != 2)
            return false;
        EnterCriticalSection(&m_csCalls);
        if (cmd == "hold")
            m_held.insert(w[1]);
        else
            m_held.erase(w[1]);
        LeaveCriticalSection(&m_csCalls);
        WakeAllConditionVariable(&m_cvLet);
        return true;
    }
    if (cmd == "kicktime")
    {
        if (!words.Int(1, a))
            return false;
        m_wKickTime = uint16_t(a);
        return true;
    }
    if (cmd == "version")
    {
        m_strVersion = words.Rest(1);
        return true;
    }
    if (cmd == "room")
    {
        // Needs four numbers and at least one word of name. The server address is fixed.
        if (!words.Int(1, a) || !words.Int(2, b) || !words.Int(3, c) || !words.Int(4, d) || w.size() < 6)
            return false;
        RoomInfo room;
        memset(&room, 0, sizeof(room));
        room.ConfID = uint32_t(a);
        room.wMaxUser = uint16_t(b);
        room.wCurCount = uint16_t(c);
        room.bNoPassword = uint8_t(d);
        MwCopyText(room.szConfName, sizeof(room.szConfName), words.Rest(5));
        MwCopyText(room.szServerAddr, sizeof(room.szServerAddr), "127.0.0.1");
        m_rooms.push_back(room);
        return true;
    }
    if (cmd == "server")
    {
        if (!words.Int(1, a) || w.size() < 4)
            return false;
        RoomServerInfo server;
        memset(&server, 0, sizeof(server));
        server.wPort = uint16_t(a);
        MwCopyText(server.szAddress, sizeof(server.szAddress), w[2]);
        MwCopyText(server.szName, sizeof(server.szName), words.Rest(3));
        m_servers.push_back(server);
        return true;
    }
    if (cmd == "org")
    {
        if (!words.Int(1, a) || !words.Int(2, b) || w.size() < 4)
            return false;
        OrgNode org;
        memset(&org, 0, sizeof(org));
        org.nGroupID = int32_t(a);
        org.nParentID = int32_t(b);
        // The order is the org's position in the script, so the third "org" line gets 2.
        org.nOrder = int32_t(m_orgs.size());
        MwCopyText(org.szName, sizeof(org.szName), words.Rest(3));
        m_orgs.push_back(org);
        return true;
    }
    if (cmd == "login")
        return w.size() >= 3 && SetLoginField(w[1], words.Rest(2));
    // Writes hex bytes at an offset into the options block or the login parameter block. The write
    // must fit: offset 4 with 3 bytes needs a block of at least 7 bytes, and negative offsets
    // fail.
    if (cmd == "option" || cmd == "param")
    {
        std::vector<uint8_t> bytes;
        if (!words.Int(1, a) || w.size() != 3 || !ParseHex(w[2], bytes))
            return false;
        uint8_t* pBlock = cmd == "option" ? reinterpret_cast<uint8_t*>(&m_options) : m_login.byParams;
        size_t nBlock = cmd == "option" ? sizeof(m_options) : size_t(CP_BLOCK_SIZE);
        if (a < 0 || size_t(a) + bytes.size() > nBlock)
            return false;
        memcpy(pBlock + a, bytes.data(), bytes.size());
        return true;
    }
    if (cmd == "attend")
    {
        if (!words.Int(1, a) || !words.Int(2, b) || !words.Int(3, c) || w.size() < 5)
            return false;
        AttendanceRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.dwUserID = uint32_t(a);
        rec.bRole = uint8_t(b);
        rec.bPresent = uint8_t(c);
        MwCopyText(rec.szName, sizeof(rec.szName), words.Rest(4));
        m_attendance.push_back(rec);
        return true;
    }
    bKnown = false;
    return false;
}

bool CScriptLink::RunUserLine(const ScriptWords& words, bool& bKnown)
{
    const std::vector<std::string>& w = words.w;
    const std::string& cmd = w[0];
    // "member" and "on_join" take an id, a name and fields; "on_update" takes an id and fields.
    bKnown = cmd == "member" || cmd == "on_join" || cmd == "on_update";
    if (!bKnown)
        return false;
    bool bUpdate = cmd == "on_update";
    size_t nFirstField = bUpdate ? 2 : 3;
    long a = 0;
    if (!words.Int(1, a) || w.size() < nFirstField)
        return false;
    ConfUserInfo user;
    memset(&user, 0, sizeof(user));
    // A new record starts with user type 1. "on_update" starts from the last record seen for the
    // id, so only the fields given change. An id not seen before starts from the defaults with no
    // name.
    user.bUserType = 1;
    auto known = m_known.find(uint16_t(a));
    if (bUpdate && known != m_known.end())
        user = known->second;
    user.wUserID = uint16_t(a);
    if (!bUpdate)
        MwCopyText(user.szUserName, sizeof(user.szUserName), w[2]);
    for (size_t i = nFirstField; i < w.size(); ++i)
        if (!SetUserField(user, w[i]))
            return false;
    // Remembered so that later "on_update" lines build on this state.
    m_known[user.wUserID] = user;
    // A member appears in the login reply's user list; on_join and on_update become queued events
    // for Pump.
    if (cmd == "member")
        m_members.push_back(user);
    else if (bUpdate)
        Queue(MwEncode(MwUserUpdate{user}));
    else
        Queue(MwEncode(MwUserLogin{user}));
    return true;
}

bool CScriptLink::RunEventLine(const ScriptWords& words, bool& bKnown)
{
    const std::vector<std::string>& w = words.w;
    const std::string& cmd = w[0];
    bKnown = true;
    for (const NumberEvent& e : kNumberEvents)
    {
        if (cmd != e.pszCommand)
            continue;
        long a[4] = {0, 0, 0, 0};
        // The count must be exact: "on_lead 5 1" fails because on_lead needs three numbers.
        if (w.size() != e.nArgs + 1)
            return false;
        for (size_t i = 0; i < e.nArgs; ++i)
            if (!words.Int(i + 1, a[i]))
                return false;
        Queue(e.pfnMessage(a));
        return true;
    }
    long a = 0, b = 0, c = 0;
    WireBytes data;
    if (cmd == "on_kicked")
    {
        if (!words.Int(1, a))
            return false;
        // The reason is the rest of the line after the id, and may be empty.
        Queue(MwEncode(MwKicked{uint16_t(a), words.Rest(2)}));
        return true;
    }
    if (cmd == "on_data")
    {
        if (w.size() != 5 || !words.Int(1, a) || !words.Int(2, b) || !words.Int(3, c) ||
            !ParseHex(w[4], data))
            return false;
        Queue(MwEncode(MwData{uint16_t(a), uint16_t(b), uint16_t(c), data}));
        return true;
    }
    if (cmd == "on_param")
    {
        if (w.size() != 3 || !words.Int(1, a) || !ParseHex(w[2], data))
            return false;
        Queue(MwEncode(MwConfParam{uint16_t(a), data}));
        return true;
    }
    if (cmd == "on_disconnect")
    {
        if (w.size() != 1)
            return false;
        // A marker rather than a message: Pump stops at it and reports the link lost.
        m_events.push_back(Event{true, std::vector<uint8_t>()});
        return true;
    }
    bKnown = false;
    return false;
}

// Runs the script line by line and returns 0 when every line succeeds. Otherwise it returns the
// 1-based number of the first failing line, keeping the effects of the lines before it. A null
// script returns 0.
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
        // Removes the carriage return of CRLF line ends so it does not stick to the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!RunLine(line))
            return nLine;
    }
    return 0;
}
