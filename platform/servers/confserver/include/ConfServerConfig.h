// CConfServerConfig: the conference server's rooms, users, organisation and server addresses, read from an
// INI.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>
#include "Moothub.h"

struct ConfServerEndpoint
{
    std::string strAddress;
    uint16_t wPort = 0;
    uint32_t dwPassword = 0;
};

struct ConfServerUser
{
    std::string strName;
    std::string strDigest; // MD5 text of the password
    uint16_t wUserID = 0;
    bool bChair = false; // chair from the moment of login
    int32_t nGroupID = 0;
};

struct ConfServerRoomServer
{
    std::string strName;
    std::string strAddress;
    uint16_t wPort = 0; // 0: the conference server's own port
};

enum
{
    CONF_MODE_FREE = 0,
    CONF_MODE_CHAIR = 1,
    CONF_MODE_AUTO = 2, // chair-controlled while a chair is in the room, free otherwise
};

struct ConfServerRoom
{
    uint32_t dwID = 0;
    std::string strName;
    uint16_t wMaxUser = 16;
    std::string strPasswordDigest; // empty: no room password
    std::string strChairDigest;    // empty: nobody can obtain the chair with a password
    bool bAllowGuests = false;
    int nMode = CONF_MODE_FREE;
    bool bLocked = false;
    std::vector<ConfServerRoomServer> servers;
    ConfOptions options;
};

class CConfServerConfig
{
public:
    CConfServerConfig();

    // Reads the file; false with a message when it cannot be read or a value is malformed.
    bool LoadFromIni(const char* pszPath, std::string& strError);
    // The digest a configured password stands for: "md5:<hex>" is the digest itself, any other text is
    // hashed.  Empty for an empty value.
    static std::string PasswordDigest(const std::string& strValue);

    std::string m_strAddress = "127.0.0.1"; // handed out in room lists and server lists
    uint16_t m_wPort = 8875;
    std::string m_strClientVersion; // empty: every client version is accepted
    ConfServerEndpoint m_av, m_wb, m_ftp, m_screen, m_media;
    std::string m_strFTPUser, m_strFTPPassword;
    std::vector<ConfServerUser> m_users;
    std::vector<OrgNode> m_orgs;
    std::vector<ConfServerRoom> m_rooms;
    UpgradeInfo m_upgrade;
};
