// CServerHistory: the servers used before, with their last user and password, in the client INI.
#pragma once

#include <afx.h>
#include <vector>

// A history entry whose stored text is an address, ":" and a label: the combo box shows the label.
struct ServerHistoryEntry
{
    int nIndex;
    CString strAddress;
};

class CServerHistory
{
public:
    enum
    {
        MAX_ENTRIES = 20,
        SLOT_TEXT_MAX = 255,
    };
    // Reads serverCount (at most 20 are used) and serverip%d of the client INI's login section.
    void Load(LPCSTR pszIni);

    // The texts the combo box lists, in slot order.
    std::vector<CString> m_shown;
    std::vector<ServerHistoryEntry> m_addresses;

    // The address to connect to for entry nIndex: its stored address, else its shown text.
    CString AddressOf(int nIndex) const;
    // The text kept for entry nIndex: address ":" label when it has a stored address, else the shown text.
    CString StoredTextOf(int nIndex) const;

    // The user and stored password of slot nIndex ("" when none; the password unprotected).
    static void ReadSlotLogin(LPCSTR pszIni, int nIndex, CString& strUser, CString& strPassword);
    // Moves the server just used to slot 0 with its user and password (protected, or "" when not
    // remembered); the others move down one place and an older entry of the same server is dropped.
    static void Save(LPCSTR pszIni, const CString& strServer, const CString& strUser, const CString& strPassword,
                     BOOL bRemember, int bAutoLogin);
};
