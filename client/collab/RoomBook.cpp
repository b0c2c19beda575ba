// RoomBook: reading and writing the rooms of the client INI's [RoomConfig] section.
#include "RoomBook.h"

#include <stdio.h>
#include <windows.h>

namespace
{
const char kSection[] = "RoomConfig";
// Keys are indexed by column and followed by the row number, so column 1 of row 3 gives "RoomIP3".
const char* const kKeys[RoomEntry::COLUMNS] = {"RoomName", "RoomIP", "RoomID", "UserName", "UserPassw",
                                               "PromptMsg"};

// The whole value of a key: the buffer grows until the text fits.
CString ReadWhole(LPCSTR pszKey, LPCSTR pszIni)
{
    // The buffer grows 512, 2048, 8192 and so on. A return of dwSize - 1 means the text was cut,
    // so anything less means it fit. Once dwSize reaches 8388608, the first size at or above 1 <<
    // 22, the text is returned as read, even if it was cut.
    for (DWORD dwSize = 512;; dwSize *= 4)
    {
        std::vector<char> buffer(dwSize, 0);
        const DWORD dwGot = GetPrivateProfileStringA(kSection, pszKey, "", buffer.data(), dwSize, pszIni);
        if (dwGot < dwSize - 1 || dwSize >= (1u << 22))
            return CString(buffer.data());
    }
}
} // namespace

CString RoomBook::Key(int nColumn, int nRow)
{
    CString str;
    str.Format("%s%d", kKeys[nColumn], nRow);
    return str;
}

void RoomBook::Load(LPCSTR pszIni)
{
    m_rows.clear();
    // A missing or non-positive RoomCount leaves the book empty, and a count above MAX_ROOMS is
    // cut to MAX_ROOMS.
    int nCount = (int)GetPrivateProfileIntA(kSection, "RoomCount", 0, pszIni);
    if (nCount <= 0)
        return;
    if (nCount > MAX_ROOMS)
        nCount = MAX_ROOMS;
    m_rows.resize((size_t)nCount);
    for (int i = 0; i < nCount; i++)
        for (int c = 0; c < RoomEntry::COLUMNS; c++)
            m_rows[(size_t)i].astrText[c] = ReadWhole(Key(c, i), pszIni);
}

void RoomBook::Save(LPCSTR pszIni) const
{
    // An empty book writes nothing, not even a count of 0, so the rooms already in the INI stay
    // there.
    if (m_rows.empty())
        return;
    char szCount[16];
    snprintf(szCount, sizeof(szCount), "%d", (int)m_rows.size());
    WritePrivateProfileStringA(kSection, "RoomCount", szCount, pszIni);
    for (size_t i = 0; i < m_rows.size(); i++)
        for (int c = 0; c < RoomEntry::COLUMNS; c++)
            WritePrivateProfileStringA(kSection, Key(c, (int)i), m_rows[i].astrText[c], pszIni);
}

// Books are equal only with the same number of rows and identical text, case included, in every
// column of every row.
bool RoomBook::SameRows(const RoomBook& other) const
{
    if (m_rows.size() != other.m_rows.size())
        return false;
    for (size_t i = 0; i < m_rows.size(); i++)
        for (int c = 0; c < RoomEntry::COLUMNS; c++)
            if (m_rows[i].astrText[c] != other.m_rows[i].astrText[c])
                return false;
    return true;
}
