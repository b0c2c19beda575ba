// Data-message payloads between clients: readers that check each layout before reading, and builders.
#include "DataPayloads.h"

#include <string.h>

// Reads up to the first zero within min(nAvail, nField) bytes. For example, with nField 8, nAvail
// 5 and "abcde" with no zero, it returns "abcde". A null pointer gives an empty string.
std::string ReadBoundedText(const uint8_t* p, size_t nAvail, size_t nField)
{
    if (p == nullptr)
        return std::string();
    const size_t nMax = nAvail < nField ? nAvail : nField;
    const void* pZero = memchr(p, 0, nMax);
    const size_t n = pZero != nullptr ? (size_t)((const uint8_t*)pZero - p) : nMax;
    return std::string((const char*)p, n);
}

namespace
{
// Copies sizeof(T) bytes raw in memory order and ignores any extra bytes. A payload that is too
// short fails and leaves *pOut untouched.
template <class T> bool ReadFixed(const uint8_t* p, size_t nLen, T* pOut)
{
    if (p == nullptr || pOut == nullptr || nLen < sizeof(T))
        return false;
    memcpy(pOut, p, sizeof(T));
    return true;
}

// The caller must make sure 4 bytes are there. memcpy makes an unaligned offset readable.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
} // namespace

bool ReadPtzCommand(const uint8_t* p, size_t nLen, PtzCommand* pOut)
{
    return ReadFixed(p, nLen, pOut);
}

bool ReadScreenBroadcastNotice(const uint8_t* p, size_t nLen, ScreenBroadcastNotice* pOut)
{
    return ReadFixed(p, nLen, pOut);
}

bool ReadMediaShareNotice(const uint8_t* p, size_t nLen, MediaShareNotice* pOut)
{
    return ReadFixed(p, nLen, pOut);
}

bool ReadRemoteControlAnswer(const uint8_t* p, size_t nLen, RemoteControlAnswer* pOut)
{
    return ReadFixed(p, nLen, pOut);
}

bool ReadOneByte(const uint8_t* p, size_t nLen, uint8_t* pOut)
{
    return ReadFixed(p, nLen, pOut);
}

bool ReadFileNotice(const uint8_t* p, size_t nLen, uint8_t* pbKind, std::string* pstrFileID)
{
    // The whole FileNotice size is required even though only the kind byte and the id are read.
    // The id starts at byte 1 and ends at FILE_ID_BYTES or its first zero.
    if (p == nullptr || nLen < sizeof(FileNotice))
        return false;
    *pbKind = p[0];
    *pstrFileID = ReadBoundedText(p + 1, nLen - 1, FILE_ID_BYTES);
    return true;
}

bool ReadFileOffer(const uint8_t* p, size_t nLen, FileOffer* pOut)
{
    FileOfferHead head;
    // The head must fit, its kind must be 0, and bNameLen bytes of name must follow it. For
    // example, bNameLen 10 needs at least sizeof(FileOfferHead)+10 bytes.
    if (!ReadFixed(p, nLen, &head) || head.bKind != 0 || nLen < sizeof(FileOfferHead) + head.bNameLen)
        return false;
    const std::string strID = ReadBoundedText(p + 1, FILE_ID_BYTES, FILE_ID_BYTES);
    memcpy(pOut->szFileID, strID.c_str(), strID.size() + 1);
    pOut->dwFileSize = head.dwFileSize;
    pOut->strName = ReadBoundedText(p + sizeof(FileOfferHead), head.bNameLen, head.bNameLen);
    return true;
}

bool ReadPrivateSpeakLeave(const uint8_t* p, size_t nLen, uint16_t* pwUserID)
{
    // The payload must be exactly two bytes, the user id.
    if (p == nullptr || nLen != 2)
        return false;
    memcpy(pwUserID, p, 2);
    return true;
}

bool ReadCoBrowseText(const uint8_t* p, size_t nLen, std::string* pstrText)
{
    if (p == nullptr || nLen == 0)
        return false;
    *pstrText = ReadBoundedText(p, nLen, COBROWSE_BYTES);
    return true;
}

bool IsWebAddressAllowed(const std::string& strAddress)
{
    static const char* const s_schemes[] = {"http://", "https://"};
    for (const char* pszScheme : s_schemes)
    {
        const size_t n = strlen(pszScheme);
        if (strAddress.size() > n && _strnicmp(strAddress.c_str(), pszScheme, n) == 0)
            return true;
    }
    return false;
}

bool ReadSkinDigit(const uint8_t* p, size_t nLen, char* pcDigit)
{
    if (p == nullptr || nLen < 1 || p[0] < '0' || p[0] > '9')
        return false;
    *pcDigit = (char)p[0];
    return true;
}

bool CheckTVWallReport(const uint8_t* p, size_t nLen)
{
    // The first byte is a record count and the length must match it exactly. For example, 3
    // records need 1+3*TVWALL_RECORD_BYTES bytes.
    return p != nullptr && nLen >= 1 && nLen == 1 + (size_t)TVWALL_RECORD_BYTES * p[0];
}

bool CheckVoteStart(const uint8_t* p, size_t nLen)
{
    if (p == nullptr || nLen < VOTE_START_BASE)
        return false;
    const uint32_t n = ReadU32(p + VOTE_START_COUNT_AT);
    // The count is read from its header offset. It must not exceed the maximum, and the length
    // must equal the base plus one option record per counted option.
    return n <= VOTE_START_MAX_OPTIONS && nLen == VOTE_START_BASE + (size_t)VOTE_START_OPTION * n;
}

bool CheckVoteCast(const uint8_t* p, size_t nLen)
{
    if (p == nullptr || nLen < VOTE_CAST_BASE)
        return false;
    const uint32_t n = ReadU32(p + VOTE_CAST_COUNT_AT);
    // Each choice is one byte, so 4 choices need VOTE_CAST_BASE+4 bytes.
    return n <= nLen - VOTE_CAST_BASE && nLen == VOTE_CAST_BASE + (size_t)n;
}

bool IsVoteResult(const uint8_t* p, size_t nLen)
{
    if (p == nullptr || nLen < VOTE_NOTE_BASE)
        return false;
    const uint32_t n = ReadU32(p + VOTE_NOTE_COUNT_AT);
    // When this fails, the router hands the note on as text instead of as a result.
    return n <= VOTE_NOTE_MAX_OPTIONS && nLen == VOTE_NOTE_BASE + (size_t)VOTE_NOTE_OPTION * n;
}

size_t BuildScreenBroadcastNotice(uint8_t bState, uint16_t wUserID, uint32_t dwPassword, uint8_t* pOut)
{
    // The byte after the state is written as zero.
    const ScreenBroadcastNotice n = {bState, 0, wUserID, dwPassword};
    memcpy(pOut, &n, sizeof(n));
    return sizeof(n);
}

size_t BuildMediaShareNotice(uint8_t bKind, uint16_t wUserID, uint32_t dwPassword, uint8_t* pOut)
{
    const MediaShareNotice n = {bKind, 0, wUserID, dwPassword};
    memcpy(pOut, &n, sizeof(n));
    return sizeof(n);
}

size_t BuildRemoteControlAnswer(uint8_t bAnswer, uint32_t dwPassword, uint8_t* pOut)
{
    const RemoteControlAnswer a = {bAnswer, dwPassword};
    memcpy(pOut, &a, sizeof(a));
    return sizeof(a);
}

size_t BuildPtzCommand(uint8_t bChannel, uint8_t bCommand, uint8_t* pOut)
{
    // Always writes two bytes, so pOut must hold at least two.
    pOut[0] = bChannel;
    pOut[1] = bCommand;
    return 2;
}

size_t BuildFileNotice(uint8_t bKind, const char* pszFileID, uint8_t* pOut)
{
    FileNotice n;
    memset(&n, 0, sizeof(n));
    n.bKind = bKind;
    if (pszFileID != nullptr)
        strncpy(n.szFileID, pszFileID, FILE_ID_BYTES - 1);
    memcpy(pOut, &n, sizeof(n));
    return sizeof(n);
}

size_t BuildFileOffer(const char* pszFileID, uint32_t dwSize, const char* pszName, uint8_t* pOut)
{
    FileOfferHead head;
    memset(&head, 0, sizeof(head));
    if (pszFileID != nullptr)
        strncpy(head.szFileID, pszFileID, FILE_ID_BYTES - 1);
    head.dwFileSize = dwSize;
    // The name is cut to 255 bytes to fit bNameLen, and a zero follows it. pOut must hold
    // sizeof(head)+nName+1 bytes; "a.txt" needs sizeof(head)+6.
    size_t nName = pszName != nullptr ? strlen(pszName) : 0;
    if (nName > 255)
        nName = 255;
    head.bNameLen = (uint8_t)nName;
    memcpy(pOut, &head, sizeof(head));
    if (nName > 0)
        memcpy(pOut + sizeof(head), pszName, nName);
    pOut[sizeof(head) + nName] = 0;
    return sizeof(head) + nName + 1;
}

size_t BuildCoBrowseText(const char* pszText, uint8_t* pOut)
{
    // Always fills all COBROWSE_BYTES, with the text cut so at least one zero byte ends it.
    memset(pOut, 0, COBROWSE_BYTES);
    if (pszText != nullptr)
        memcpy(pOut, pszText, strnlen(pszText, COBROWSE_BYTES - 1));
    return COBROWSE_BYTES;
}

bool ReadChatMessage(const uint8_t* p, size_t nLen, uint32_t* pcrText, std::wstring* pstrText)
{
    if (p == nullptr || nLen <= CHAT_COLOR_BYTES)
        return false;
    *pcrText = ReadU32(p);
    // After the colour, the text is 16-bit units. An odd last byte is ignored and reading stops at
    // the first zero unit. For example, CHAT_COLOR_BYTES+7 bytes give at most 3 units.
    const size_t nUnits = (nLen - CHAT_COLOR_BYTES) / 2;
    std::wstring str;
    str.reserve(nUnits);
    for (size_t i = 0; i < nUnits; i++)
    {
        uint16_t u;
        memcpy(&u, p + CHAT_COLOR_BYTES + 2 * i, 2);
        if (u == 0)
            break;
        str.push_back((wchar_t)u);
    }
    pstrText->swap(str);
    return true;
}

size_t BuildChatMessage(uint32_t crText, const wchar_t* pUnits, size_t nUnits, uint8_t* pOut, size_t nCap)
{
    // The size counts a closing zero unit, so 5 units need CHAT_COLOR_BYTES+12 bytes. It returns 0
    // when the message would not fit nCap or would exceed a 16-bit length.
    const size_t nBytes = CHAT_COLOR_BYTES + 2 * (nUnits + 1);
    if (pOut == nullptr || nBytes > nCap || nBytes > 0xFFFF)
        return 0;
    memcpy(pOut, &crText, 4);
    for (size_t i = 0; i < nUnits; i++)
    {
        // Each wchar_t is cut to its low 16 bits.
        const uint16_t u = (uint16_t)pUnits[i];
        memcpy(pOut + CHAT_COLOR_BYTES + 2 * i, &u, 2);
    }
    memset(pOut + CHAT_COLOR_BYTES + 2 * nUnits, 0, 2);
    return nBytes;
}
