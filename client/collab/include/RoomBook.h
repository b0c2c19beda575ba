// RoomBook: the address book of conference rooms kept in the client INI's [RoomConfig] section.
#pragma once

#include <afx.h>
#include <vector>

// One room: its name, server address, room id, and the user name, password and prompt to use there.
struct RoomEntry
{
    enum
    {
        COLUMNS = 6
    };
    CString astrText[COLUMNS];
};

// The rooms in file order. Load reads the section; Save writes count and rows back. The values are read
// whole (no 255-character cut), the count is bounded, and nothing read is ever logged (the rows hold
// passwords).
class RoomBook
{
public:
    enum
    {
        MAX_ROOMS = 1000, // a larger RoomCount reads as this many rooms
    };

    // Reads [RoomConfig] of the INI: RoomCount rooms (none when it is missing, 0 or negative), each key
    // missing reading as an empty text. Replaces the rows.
    void Load(LPCSTR pszIni);
    // Writes RoomCount and the six keys of every row; keys of rooms past the count stay as they are. Nothing
    // is written for an empty book.
    void Save(LPCSTR pszIni) const;

    const std::vector<RoomEntry>& Rows() const { return m_rows; }
    void SetRows(const std::vector<RoomEntry>& rows) { m_rows = rows; }
    // Whether both books hold the same rows with the same texts (exact, case-sensitive).
    bool SameRows(const RoomBook& other) const;
    // The INI key of a column for room nRow ("RoomName3", ...).
    static CString Key(int nColumn, int nRow);

private:
    std::vector<RoomEntry> m_rows;
};
