// CConfServerConfig: the conference server's rooms, users, organisation and server addresses, read from an
// INI.
#include "ConfServerConfig.h"

#include <windows.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include "MoothubMd5.h"

namespace
{
// Only spaces and tabs are stripped, not other whitespace, and a string that is all blanks gives
// an empty string; for example "  a b\t" becomes "a b".
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Always returns at least one part, each one trimmed, and empty fields are kept: "a,,b" gives "a",
// "" and "b", and "" gives a single empty part. Callers can therefore read parts[0] without
// checking the size.
std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t pos = s.find(c, start);
        // With no separator left, the substring runs to npos and takes the rest of the string.
        parts.push_back(Trim(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start)));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    return parts;
}

// Base 0 lets strtol accept decimal, 0x hexadecimal and also octal for a leading 0, so "010" reads
// as 8. The whole trimmed text must be used up, so " 12 " gives 12 but "12abc" fails.
bool ParseLong(const std::string& s, long& v)
{
    std::string t = Trim(s);
    if (t.empty())
        return false;
    char* pEnd = nullptr;
    v = strtol(t.c_str(), &pEnd, 0);
    return pEnd && *pEnd == 0;
}

// Wraps the Win32 private-profile functions for one file path; each lookup goes through the API
// with the stored path and nothing is cached here.
class CIni
{
public:
    explicit CIni(const char* pszPath) : m_strPath(pszPath) {}
    std::string Text(const char* pszSection, const char* pszKey, const char* pszDefault = "") const
    {
        char sz[4096];
        // A value longer than the buffer is cut by the API to 4095 characters. Trimming afterwards
        // means blanks around a value never count.
        GetPrivateProfileStringA(pszSection, pszKey, pszDefault, sz, sizeof(sz), m_strPath.c_str());
        return Trim(sz);
    }
    // A number (decimal or 0x hexadecimal); false when the value is there but not a number.
    bool Number(const char* pszSection, const char* pszKey, long nDefault, long& v,
                std::string& strError) const
    {
        std::string s = Text(pszSection, pszKey);
        // A missing key and an empty value ("Port=") both give the default.
        if (s.empty())
        {
            v = nDefault;
            return true;
        }
        if (ParseLong(s, v))
            return true;
        // For example: "[Conference] Port: not a number: 88a".
        strError = std::string("[") + pszSection + "] " + pszKey + ": not a number: " + s;
        return false;
    }
    // "name=value" lines of a section, in file order.
    std::vector<std::pair<std::string, std::string>> Section(const char* pszSection) const
    {
        std::vector<char> buf(65536);
        // The API returns the lines as null-separated strings, and n counts their characters
        // without the final null. The loop steps over each line by its length plus one.
        DWORD n = GetPrivateProfileSectionA(pszSection, buf.data(), DWORD(buf.size()), m_strPath.c_str());
        std::vector<std::pair<std::string, std::string>> lines;
        for (DWORD i = 0; i < n;)
        {
            std::string line(&buf[i]);
            i += DWORD(line.size() + 1);
            size_t eq = line.find('=');
            // Empty lines, lines starting with ';' and lines without '=' are skipped. The key ends
            // at the first '=', so a value may itself contain '='.
            if (line.empty() || line[0] == ';' || eq == std::string::npos)
                continue;
            lines.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
        }
        return lines;
    }
    std::vector<std::string> SectionNames() const
    {
        std::vector<char> buf(65536);
        // Names also come back null-separated; the loop stops at the count or at an empty string.
        DWORD n = GetPrivateProfileSectionNamesA(buf.data(), DWORD(buf.size()), m_strPath.c_str());
        std::vector<std::string> names;
        for (DWORD i = 0; i < n && buf[i];)
        {
            names.emplace_back(&buf[i]);
            i += DWORD(names.back().size() + 1);
        }
        return names;
    }

private:
    std::string m_strPath;
};

// "address:port" into an endpoint; an empty value leaves it empty.
bool ParseEndpoint(const std::string& s, ConfServerEndpoint& e, std::string& strError)
{
    // An empty value returns success and leaves the endpoint untouched.
    if (s.empty())
        return true;
    size_t colon = s.rfind(':');
    long port = 0;
    if (colon == std::string::npos || !ParseLong(s.substr(colon + 1), port) || port <= 0 || port > 65535 ||
        colon == 0 || colon > 15)
    {
        strError = "bad server address: " + s;
        return false;
    }
    e.strAddress = s.substr(0, colon);
    e.wPort = uint16_t(port);
    return true;
}

void SetDefaultOptions(ConfOptions& o)
{
    // Zeroing first leaves every field not named below at 0. The values set here are the ones an
    // INI key in a room section overrides.
    memset(&o, 0, sizeof(o));
    o.bLayout = 1;
    o.wMaxBitrate = 512;
    o.bMaxBroadcast = 4;
    o.bMaxRecv = 16;
    o.wMaxVideoWidth = 704;
    o.bMaxFrameRate = 25;
    o.wMaxSpeakers = 4;
    o.bDocShare = 1;
    o.wMaxOpenDocs = 10;
    o.wMaxWBPages = 100;
    o.bFlags17 = 0xFF;
    o.bFlags18 = 0x03;
    o.bFlags19 = 0x2A;
    o.bFlags20 = 0x01;
}
} // namespace

CConfServerConfig::CConfServerConfig()
{
    // The upgrade record has defined contents even before any load.
    memset(&m_upgrade, 0, sizeof(m_upgrade));
}

// Configured passwords become lowercase hex digests. "md5:" followed by text is taken as a ready
// digest and only lowercased; any other text is hashed. An empty value, or a hash that fails,
// gives an empty digest, which the rules' DigestMatches never accepts.
std::string CConfServerConfig::PasswordDigest(const std::string& strValue)
{
    if (strValue.empty())
        return std::string();
    if (strValue.compare(0, 4, "md5:") == 0)
    {
        std::string hex = strValue.substr(4);
        for (char& c : hex)
            c = char(tolower(static_cast<unsigned char>(c)));
        return hex;
    }
    char szHex[33];
    if (!MoothubMd5Hex(strValue.c_str(), szHex))
        return std::string();
    return szHex;
}

bool CConfServerConfig::LoadFromIni(const char* pszPath, std::string& strError)
{
    DWORD dwAttr = GetFileAttributesA(pszPath);
    // The profile API quietly returns defaults for a file it cannot read, so without this check a
    // wrong path would load as an empty configuration.
    if (dwAttr == INVALID_FILE_ATTRIBUTES || (dwAttr & FILE_ATTRIBUTE_DIRECTORY))
    {
        strError = std::string("cannot read ") + pszPath;
        return false;
    }
    // The private-profile functions look for a bare name in the Windows folder: make the path absolute.
    char szFull[MAX_PATH];
    if (!GetFullPathNameA(pszPath, MAX_PATH, szFull, NULL))
    {
        strError = std::string("cannot read ") + pszPath;
        return false;
    }
    CIni ini(szFull);
    const char* S = "Conference";
    long v = 0;
    if (!ini.Number(S, "Port", 8875, v, strError))
        return false;
    // Port may be 0 here; only negative values and values above 16 bits are refused.
    if (v < 0 || v > 65535)
    {
        strError = "[Conference] Port out of range";
        return false;
    }
    m_wPort = uint16_t(v);
    m_strAddress = ini.Text(S, "Address", "127.0.0.1");
    m_strClientVersion = ini.Text(S, "ClientVersion");
    struct
    {
        const char* pszKey;
        const char* pszPasswordKey;
        ConfServerEndpoint* pEndpoint;
    } endpoints[] = {{"AVServer", "AVPassword", &m_av},
                     {"WBServer", "WBPassword", &m_wb},
                     {"FileServer", nullptr, &m_ftp},
                     {"ScreenServer", "ScreenPassword", &m_screen},
                     {"MediaServer", "MediaPassword", &m_media}};
    // Every server key goes through the same endpoint parse. FileServer has no password key, so
    // its dwPassword is not touched.
    for (auto& e : endpoints)
    {
        if (!ParseEndpoint(ini.Text(S, e.pszKey), *e.pEndpoint, strError))
            return false;
        if (e.pszPasswordKey)
        {
            if (!ini.Number(S, e.pszPasswordKey, 0, v, strError))
                return false;
            // The number is kept as 32 bits, so a value such as 0xFFFFFFFF fits, and -1 wraps to
            // the same bits.
            e.pEndpoint->dwPassword = uint32_t(v);
        }
    }
    m_strFTPUser = ini.Text(S, "FTPUser");
    m_strFTPPassword = ini.Text(S, "FTPPassword");

    // [Orgs] id=parent,name
    m_orgs.clear();
    // Orgs are read before Users because the default group of a user is the first org's id.
    for (auto& line : ini.Section("Orgs"))
    {
        long id = 0, parent = 0;
        size_t comma = line.second.find(',');
        if (!ParseLong(line.first, id) || comma == std::string::npos ||
            !ParseLong(line.second.substr(0, comma), parent))
        {
            strError = "[Orgs] bad line: " + line.first + "=" + line.second;
            return false;
        }
        OrgNode org;
        memset(&org, 0, sizeof(org));
        org.nGroupID = int32_t(id);
        org.nParentID = int32_t(parent);
        // nOrder is the line's position in the file.
        org.nOrder = int32_t(m_orgs.size());
        // The name is everything after the first comma, so it may contain further commas.
        std::string name = Trim(line.second.substr(comma + 1));
        // The size minus one together with the earlier memset keeps szName null-terminated, and a
        // longer name is cut.
        strncpy(org.szName, name.c_str(), sizeof(org.szName) - 1);
        m_orgs.push_back(org);
    }

    // [Users] name=password[,chair][,group=N]
    m_users.clear();
    for (auto& line : ini.Section("Users"))
    {
        // Split always yields parts[0], which is the password even when the value is empty.
        std::vector<std::string> parts = Split(line.second, ',');
        ConfServerUser user;
        user.strName = line.first;
        user.strDigest = PasswordDigest(parts[0]);
        // Ids are 8, 16, 24 and so on in file order, so the third user gets 24. The low three bits
        // stay free because the rules mask media and target ids with ~7. With at most 2000 users
        // the highest id is 16000, below the 0x4000 (16384) where guest ids start.
        user.wUserID = uint16_t(8 * (m_users.size() + 1));
        user.nGroupID = m_orgs.empty() ? 0 : m_orgs[0].nGroupID;
        for (size_t i = 1; i < parts.size(); ++i)
        {
            // Only "chair" and "group=N" are accepted; any other option fails the whole load.
            if (parts[i] == "chair")
                user.bChair = true;
            else if (parts[i].compare(0, 6, "group=") == 0 && ParseLong(parts[i].substr(6), v))
                user.nGroupID = int32_t(v);
            else
            {
                strError = "[Users] bad option for " + line.first + ": " + parts[i];
                return false;
            }
        }
        // The 2000 check runs before the push, so at most 2000 users are kept.
        if (user.strName.empty() || user.strName.size() >= 64 || m_users.size() >= 2000)
        {
            strError = "[Users] bad user name: " + line.first;
            return false;
        }
        m_users.push_back(user);
    }

    // [Room...] sections.
    m_rooms.clear();
    for (const std::string& section : ini.SectionNames())
    {
        // Sections such as "Room1" or "RoomLobby" count as rooms; a bare "[Room]" is skipped.
        if (section.compare(0, 4, "Room") != 0 || section.size() == 4)
            continue;
        const char* R = section.c_str();
        ConfServerRoom room;
        SetDefaultOptions(room.options);
        // Without an ID the room gets its position plus one, so the second room read gets 2.
        if (!ini.Number(R, "ID", long(m_rooms.size() + 1), v, strError))
            return false;
        room.dwID = uint32_t(v);
        // The name defaults to the section name.
        room.strName = ini.Text(R, "Name", R);
        if (!ini.Number(R, "MaxUsers", 16, v, strError))
            return false;
        room.wMaxUser = uint16_t(v);
        room.strPasswordDigest = PasswordDigest(ini.Text(R, "Password"));
        room.strChairDigest = PasswordDigest(ini.Text(R, "ChairPassword"));
        if (!ini.Number(R, "Guests", 0, v, strError))
            return false;
        room.bAllowGuests = v != 0;
        if (!ini.Number(R, "Locked", 0, v, strError))
            return false;
        room.bLocked = v != 0;
        std::string mode = ini.Text(R, "Mode", "chair");
        if (mode == "chair")
            room.nMode = CONF_MODE_CHAIR;
        else if (mode == "free")
            room.nMode = CONF_MODE_FREE;
        else if (mode == "auto")
            room.nMode = CONF_MODE_AUTO;
        else
        {
            strError = "[" + section + "] Mode must be chair, free or auto";
            return false;
        }
        // Servers=name@address[:port];...
        std::string servers = ini.Text(R, "Servers");
        if (!servers.empty())
        {
            for (const std::string& item : Split(servers, ';'))
            {
                if (item.empty())
                    continue;
                size_t at = item.find('@');
                ConfServerRoomServer server;
                server.strName = at == std::string::npos ? item : item.substr(0, at);
                std::string address = at == std::string::npos ? m_strAddress : item.substr(at + 1);
                size_t colon = address.rfind(':');
                if (colon != std::string::npos)
                {
                    if (!ParseLong(address.substr(colon + 1), v) || v <= 0 || v > 65535)
                    {
                        strError = "[" + section + "] bad server: " + item;
                        return false;
                    }
                    server.wPort = uint16_t(v);
                    address = address.substr(0, colon);
                }
                server.strAddress = address;
                room.servers.push_back(server);
            }
        }
        struct
        {
            const char* pszKey;
            void* p;
            int nBytes;
        } options[] = {
            {"Layout", &room.options.bLayout, 1},
            {"MaxBitrate", &room.options.wMaxBitrate, 2},
            {"MaxBroadcast", &room.options.bMaxBroadcast, 1},
            {"MaxRecv", &room.options.bMaxRecv, 1},
            {"MaxVideoWidth", &room.options.wMaxVideoWidth, 2},
            {"MaxFrameRate", &room.options.bMaxFrameRate, 1},
            {"MaxSpeakers", &room.options.wMaxSpeakers, 2},
            {"DocShare", &room.options.bDocShare, 1},
            {"MaxOpenDocs", &room.options.wMaxOpenDocs, 2},
            {"MaxWBPages", &room.options.wMaxWBPages, 2},
            {"Flags17", &room.options.bFlags17, 1},
            {"Flags18", &room.options.bFlags18, 1},
            {"Flags19", &room.options.bFlags19, 1},
            {"Flags20", &room.options.bFlags20, 1},
        };
        // Each option's current default is passed as the default, so a missing key keeps the
        // SetDefaultOptions value.
        for (auto& o : options)
        {
            long current = o.nBytes == 1 ? *static_cast<uint8_t*>(o.p) : *static_cast<uint16_t*>(o.p);
            if (!ini.Number(R, o.pszKey, current, v, strError))
                return false;
            // Values are cut to the field width: MaxBitrate=70000 is stored as 4464 (70000 −
            // 65536), and Layout=300 as 44.
            if (o.nBytes == 1)
                *static_cast<uint8_t*>(o.p) = uint8_t(v);
            else
                *static_cast<uint16_t*>(o.p) = uint16_t(v);
        }
        m_rooms.push_back(room);
    }

    // [Upgrade]
    memset(&m_upgrade, 0, sizeof(m_upgrade));
    if (!ini.Number("Upgrade", "Offer", 0, v, strError))
        return false;
    m_upgrade.bOffered = uint8_t(v);
    ConfServerEndpoint file;
    // The same address:port parse as the server keys; an empty value leaves the address empty and
    // the port 0.
    if (!ParseEndpoint(ini.Text("Upgrade", "FileServer"), file, strError))
        return false;
    strncpy(m_upgrade.szFileServer, file.strAddress.c_str(), sizeof(m_upgrade.szFileServer) - 1);
    m_upgrade.wFilePort = file.wPort;
    if (!ini.Number("Upgrade", "ConfID", 0, v, strError))
        return false;
    m_upgrade.ConfiD = uint32_t(v);
    if (!ini.Number("Upgrade", "FilePassword", 0, v, strError))
        return false;
    m_upgrade.dwFilepWd = uint32_t(v);
    return true;
}
