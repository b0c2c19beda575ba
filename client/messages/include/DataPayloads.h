// Data-message payloads between clients: their packed layouts and the small functions that build and read them.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>

// Message types; the code on the wire is DM_TYPE_BASE + type (the codes themselves are in DataMessage.h).
enum
{
    DM_TYPE_BASE = 257,
    DM_TYPE_COUNT = 40,
};

// Bounds of the variable payloads.
enum
{
    CHAT_COLOR_BYTES = 4,
    LAYOUT_BYTES = 96,
    DEVICE_RESPPARAM_BYTES = 14065,
    DEVICE_SETPARAM_BYTES = 719,
    SWITCH_CONF_BYTES = 768,
    TVWALL_RECORD_BYTES = 202,
    COBROWSE_BYTES = 1024,
    VOTE_START_BASE = 337,
    VOTE_START_OPTION = 260,
    VOTE_START_COUNT_AT = 333,
    VOTE_START_MAX_OPTIONS = 250, // (65535 - 337) / 260: more cannot travel in a 16-bit length
    VOTE_CAST_BASE = 200,
    VOTE_CAST_COUNT_AT = 196,
    VOTE_NOTE_BASE = 268,
    VOTE_NOTE_OPTION = 264,
    VOTE_NOTE_COUNT_AT = 256,
    VOTE_NOTE_MAX_OPTIONS = 247, // (65535 - 268) / 264
    FILE_ID_BYTES = 37,
};

#pragma pack(push, 1)
struct PtzCommand
{
    uint8_t bChannel;
    uint8_t bCommand;
};

// DM_SCREEN_BROADCAST: state 1 started, 0 stopped.
struct ScreenBroadcastNotice
{
    uint8_t bState;
    uint8_t bPad;
    uint16_t wUserID;
    uint32_t dwScreenPassword;
};

// DM_MEDIA_SHARE: kind 1 start, 0 stop, 2 restart after a media-server reconnection.
struct MediaShareNotice
{
    uint8_t bKind;
    uint8_t bPad;
    uint16_t wUserID;
    uint32_t dwMediaPassword;
};

// DM_REMOTE_CONTROL_ANSWER: answer 0 refused, 1 accepted, 2 stopped.
struct RemoteControlAnswer
{
    uint8_t bAnswer;
    uint32_t dwScreenPassword;
};

// DM_FILE_RECV and DM_FILE_SEND kinds 1 and 2.
struct FileNotice
{
    uint8_t bKind;
    char szFileID[FILE_ID_BYTES];
};

// DM_FILE_SEND kind 0: this head, then the name's bytes and one zero byte.
struct FileOfferHead
{
    uint8_t bKind;
    char szFileID[FILE_ID_BYTES];
    uint32_t dwFileSize;
    uint8_t bNameLen;
};
#pragma pack(pop)

static_assert(sizeof(PtzCommand) == 2, "PtzCommand is 2 bytes");
static_assert(sizeof(ScreenBroadcastNotice) == 8, "ScreenBroadcastNotice is 8 bytes");
static_assert(offsetof(ScreenBroadcastNotice, dwScreenPassword) == 4, "ScreenBroadcastNotice layout");
static_assert(sizeof(MediaShareNotice) == 8, "MediaShareNotice is 8 bytes");
static_assert(sizeof(RemoteControlAnswer) == 5, "RemoteControlAnswer is 5 bytes");
static_assert(sizeof(FileNotice) == 38, "FileNotice is 38 bytes");
static_assert(sizeof(FileOfferHead) == 43 && offsetof(FileOfferHead, dwFileSize) == 38, "FileOfferHead layout");

// A file offer as read: texts terminated in the copy.
struct FileOffer
{
    char szFileID[FILE_ID_BYTES + 1];
    uint32_t dwFileSize;
    std::string strName;
};

// Copies a text field: at most nField bytes and never beyond nAvail bytes from p, up to its first zero byte;
// the copy is always terminated (a text that fills its field is kept whole).
std::string ReadBoundedText(const uint8_t* p, size_t nAvail, size_t nField);

// Each reader returns false, and leaves the output alone, when the payload does not hold its layout.
bool ReadPtzCommand(const uint8_t* p, size_t nLen, PtzCommand* pOut);
bool ReadScreenBroadcastNotice(const uint8_t* p, size_t nLen, ScreenBroadcastNotice* pOut);
bool ReadMediaShareNotice(const uint8_t* p, size_t nLen, MediaShareNotice* pOut);
bool ReadRemoteControlAnswer(const uint8_t* p, size_t nLen, RemoteControlAnswer* pOut);
bool ReadOneByte(const uint8_t* p, size_t nLen, uint8_t* pOut);
// A file notice; its id is cut to the 37-byte field and terminated.
bool ReadFileNotice(const uint8_t* p, size_t nLen, uint8_t* pbKind, std::string* pstrFileID);
// A file offer: kind 0, the head and the name's bytes must be there (the closing zero may be missing).
bool ReadFileOffer(const uint8_t* p, size_t nLen, FileOffer* pOut);
// The leaving user's id: exactly 2 bytes.
bool ReadPrivateSpeakLeave(const uint8_t* p, size_t nLen, uint16_t* pwUserID);
// The co-browse address or "stop": up to the first zero byte, within the payload and its 1024 bytes.
bool ReadCoBrowseText(const uint8_t* p, size_t nLen, std::string* pstrText);
// True for an address that may be opened by a follower: http:// or https:// (any letter case).
bool IsWebAddressAllowed(const std::string& strAddress);
// The skin digit: '0' to '9' only.
bool ReadSkinDigit(const uint8_t* p, size_t nLen, char* pcDigit);
// Exact computed lengths; counts beyond what a 16-bit length can carry are refused before any product.
bool CheckTVWallReport(const uint8_t* p, size_t nLen);
bool CheckVoteStart(const uint8_t* p, size_t nLen);
bool CheckVoteCast(const uint8_t* p, size_t nLen);
// A vote result (268 + 264 n) or, failing that, a note text (bounded, terminated).
bool IsVoteResult(const uint8_t* p, size_t nLen);

// Builders; each returns the payload's byte count.
size_t BuildScreenBroadcastNotice(uint8_t bState, uint16_t wUserID, uint32_t dwPassword, uint8_t* pOut);
size_t BuildMediaShareNotice(uint8_t bKind, uint16_t wUserID, uint32_t dwPassword, uint8_t* pOut);
size_t BuildRemoteControlAnswer(uint8_t bAnswer, uint32_t dwPassword, uint8_t* pOut);
size_t BuildPtzCommand(uint8_t bChannel, uint8_t bCommand, uint8_t* pOut);
size_t BuildFileNotice(uint8_t bKind, const char* pszFileID, uint8_t* pOut);
// pOut holds at least 44 + 255 bytes; a longer name is cut to 255 bytes.
size_t BuildFileOffer(const char* pszFileID, uint32_t dwSize, const char* pszName, uint8_t* pOut);
// pOut holds COBROWSE_BYTES; the text is cut to 1023 bytes, zero-padded.
size_t BuildCoBrowseText(const char* pszText, uint8_t* pOut);

// DM_CHAT: 4-byte colour, then UTF-16 units with their terminating zero. The reader converts exactly the units
// the length holds ((length - 4) / 2, an odd last byte ignored), stopping at an earlier zero unit; false for a
// payload of 4 bytes or less.
bool ReadChatMessage(const uint8_t* p, size_t nLen, uint32_t* pcrText, std::wstring* pstrText);
// Builds colour + units + one zero unit into pOut (nCap bytes); 0 when it does not fit.
size_t BuildChatMessage(uint32_t crText, const wchar_t* pUnits, size_t nUnits, uint8_t* pOut, size_t nCap);
