// CServerHistory: load, selection and save of the server history of the login dialog.
#include "ServerHistory.h"

#include <stdio.h>
#include "PasswordStore.h"

namespace
{
const char s_szSection[] = "login";
const int TEXT_SIZE = 1024;

// Keys are built from the format and the index: "serverip%d" and 2 give serverip2. A missing key
// reads as empty, and values longer than 1023 characters are cut.
CString ReadText(LPCSTR pszIni, const char* pszFormat, int nIndex)
{
    char szKey[32];
    snprintf(szKey, sizeof(szKey), pszFormat, nIndex);
    char szValue[TEXT_SIZE] = {0};
    GetPrivateProfileStringA(s_szSection, szKey, "", szValue, TEXT_SIZE, pszIni);
    return szValue;
}

void WriteText(LPCSTR pszIni, const char* pszFormat, int nIndex, const CString& strValue)
{
    char szKey[32];
    snprintf(szKey, sizeof(szKey), pszFormat, nIndex);
    WritePrivateProfileStringA(s_szSection, szKey, strValue, pszIni);
}

struct Slot
{
    CString strServer, strUser, strPassword;
};

void WriteSlot(LPCSTR pszIni, int nIndex, const Slot& slot)
{
    WriteText(pszIni, "serverip%d", nIndex, slot.strServer);
    WriteText(pszIni, "username%d", nIndex, slot.strUser);
    WriteText(pszIni, "userpws%d", nIndex, slot.strPassword);
}

// A negative count reads as 0, and a count above MAX_ENTRIES is cut to it.
int ReadCount(LPCSTR pszIni)
{
    int nCount = (int)GetPrivateProfileIntA(s_szSection, "serverCount", 0, pszIni);
    if (nCount < 0)
        return 0;
    return nCount > CServerHistory::MAX_ENTRIES ? CServerHistory::MAX_ENTRIES : nCount;
}
} // namespace

void CServerHistory::Load(LPCSTR pszIni)
{
    // Each Load replaces the earlier lists.
    m_shown.clear();
    m_addresses.clear();
    int nCount = ReadCount(pszIni);
    for (int i = 0; i < nCount; i++)
    {
        CString strText = ReadText(pszIni, "serverip%d", i);
        // The stored text is split at its first colon, so "host:Main" shows "Main" with the
        // address "host". Text without a colon is shown as it is and gets no entry in m_addresses.
        int nColon = strText.Find(':');
        if (nColon >= 0)
        {
            m_shown.push_back(strText.Mid(nColon + 1));
            // The slot index is kept because m_addresses holds only the colon entries, so its
            // positions differ from m_shown's.
            m_addresses.push_back(ServerHistoryEntry{i, strText.Left(nColon)});
        }
        else
            m_shown.push_back(strText);
    }
}

CString CServerHistory::AddressOf(int nIndex) const
{
    for (const ServerHistoryEntry& entry : m_addresses)
        if (entry.nIndex == nIndex)
            return entry.strAddress;
    // Without a stored address, the shown text serves as the address; an index out of range gives
    // empty.
    return nIndex >= 0 && nIndex < (int)m_shown.size() ? m_shown[nIndex] : CString();
}

// This rebuilds the text as stored, "host" + ":" + "Main".
CString CServerHistory::StoredTextOf(int nIndex) const
{
    if (nIndex < 0 || nIndex >= (int)m_shown.size())
        return CString();
    for (const ServerHistoryEntry& entry : m_addresses)
        if (entry.nIndex == nIndex)
            return entry.strAddress + ":" + m_shown[nIndex];
    return m_shown[nIndex];
}

void CServerHistory::ReadSlotLogin(LPCSTR pszIni, int nIndex, CString& strUser, CString& strPassword)
{
    strUser = ReadText(pszIni, "username%d", nIndex);
    strPassword.Empty();
    // A slot with no user name gives an empty password without reading the stored one.
    if (strUser.IsEmpty())
        return;
    char szKey[32];
    snprintf(szKey, sizeof(szKey), "userpws%d", nIndex);
    strPassword = CPasswordStore::Read(pszIni, s_szSection, szKey);
}

void CServerHistory::Save(LPCSTR pszIni, const CString& strServer, const CString& strUser,
                          const CString& strPassword, BOOL bRemember, int bAutoLogin)
{
    CString strAuto;
    strAuto.Format("%d", bAutoLogin);
    // AutoLogin is written first, whatever the walk below finds.
    WritePrivateProfileStringA(s_szSection, "AutoLogin", strAuto, pszIni);

    // A slot holds at most 255 characters.
    const CString strSlotServer = strServer.Left(SLOT_TEXT_MAX);
    Slot pending{strSlotServer, strUser,
                 bRemember ? CPasswordStore::Protect(strPassword) : CString()};
    int nCount = ReadCount(pszIni);
    bool bFound = false;
    int i = 0;
    // The new entry goes into slot 0 and each old entry moves down one slot. The walk stops at the
    // first slot that already holds the same server, which the moving entry overwrites, so the
    // server appears only once. For example, slots a, b, c plus a save of c give c, a, b with the
    // count unchanged; slots a, b plus a save of c give c, a, b with count 3.
    for (; i <= nCount + 1; i++)
    {
        Slot old{ReadText(pszIni, "serverip%d", i), ReadText(pszIni, "username%d", i),
                 ReadText(pszIni, "userpws%d", i)};
        // A server text of 4 characters or fewer, or longer than SLOT_TEXT_MAX, counts as an empty
        // slot below.
        int n = old.strServer.GetLength();
        if (old.strServer == strSlotServer)
        {
            // At slot 0 the server text already matches, so only the user and password change.
            if (i == 0)
            {
                WriteText(pszIni, "username%d", 0, pending.strUser);
                WriteText(pszIni, "userpws%d", 0, pending.strPassword);
            }
            else
                WriteSlot(pszIni, i, pending);
            bFound = true;
            break;
        }
        // The slot is written before the end check, so the last moved entry lands in the empty
        // slot that ends the walk.
        WriteSlot(pszIni, i, pending);
        // An empty (or impossible) slot ends the walk: the pending entry found its place.
        if (n <= 4 || n > SLOT_TEXT_MAX)
            break;
        pending = old;
    }
    if (!bFound)
    {
        CString strCount;
        // The new count is the index of the slot that ended the walk, plus one.
        strCount.Format("%d", i + 1);
        WritePrivateProfileStringA(s_szSection, "serverCount", strCount, pszIni);
    }
    CString strRemember;
    strRemember.Format("%d", bRemember ? 1 : 0);
    // ReservePWS records whether the password was remembered, as 1 or 0.
    WritePrivateProfileStringA(s_szSection, "ReservePWS", strRemember, pszIni);
}
