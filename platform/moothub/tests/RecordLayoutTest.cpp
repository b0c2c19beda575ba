// The records' sizes and field offsets, against the tables the client reads them by.
#include <gtest/gtest.h>

#include "Moothub.h"

namespace
{
// Pairs a field's name with its offsetof value and the offset the client expects.
struct FieldOffset
{
    const char* pszField;
    size_t nActual;
    size_t nExpected;
};

// Uses EXPECT rather than ASSERT, so every mismatching field is reported by name instead of
// stopping at the first one.
void CheckOffsets(const FieldOffset* pFields, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
        EXPECT_EQ(pFields[i].nExpected, pFields[i].nActual) << pFields[i].pszField;
}

// Builds one brace initializer: a stringized name such as "ConfLoginInfo::wUserID", the real
// offsetof, and the expected offset.
#define FIELD(T, f, off)                                                                                     \
    {                                                                                                        \
#T "::" #f, offsetof(T, f), off                                                                      \
    }
} // namespace

TEST(RecordLayout, Sizes)
{
    // Odd sizes such as 141, and a 4-byte field at offset 71 in ConfUserInfo, show the records are
    // packed with no padding.
    EXPECT_EQ(1578u, sizeof(ConfLoginInfo));
    EXPECT_EQ(124u, sizeof(ConfUserInfo));
    EXPECT_EQ(76u, sizeof(OrgNode));
    EXPECT_EQ(76u, sizeof(OrgRecord));
    EXPECT_EQ(141u, sizeof(RoomInfo));
    EXPECT_EQ(196u, sizeof(RoomServerInfo));
    EXPECT_EQ(52u, sizeof(ServerAddr));
    EXPECT_EQ(119u, sizeof(UpgradeInfo));
    EXPECT_EQ(70u, sizeof(AttendanceRecord));
    EXPECT_EQ(9u, sizeof(PrivateSpeakBlock));
    // Only a lower bound is checked: the client reads bytes 0 to 20, and bFlags20 at offset 20
    // ends at 21.
    EXPECT_GE(sizeof(ConfOptions), 21u);
}

TEST(RecordLayout, ConfLoginInfoFields)
{
    // For example, szConfName runs from byte 4 through 67 (64 bytes), so bConfMode lands at 68.
    const FieldOffset fields[] = {
        FIELD(ConfLoginInfo, dwConfeID, 0),          FIELD(ConfLoginInfo, szConfName, 4),
        FIELD(ConfLoginInfo, bConfMode, 68),         FIELD(ConfLoginInfo, bLocked, 69),
        FIELD(ConfLoginInfo, dwUserNumber, 70),      FIELD(ConfLoginInfo, wUserID, 74),
        FIELD(ConfLoginInfo, bUserType, 76),         FIELD(ConfLoginInfo, bLeadState, 77),
        FIELD(ConfLoginInfo, szAVServerIP, 78),      FIELD(ConfLoginInfo, wAVServerPort, 94),
        FIELD(ConfLoginInfo, dwAVPassword, 96),      FIELD(ConfLoginInfo, szWBServerIP, 100),
        FIELD(ConfLoginInfo, wWBServerPort, 116),    FIELD(ConfLoginInfo, dwWBPassword, 118),
        FIELD(ConfLoginInfo, szFTPServerIP, 122),    FIELD(ConfLoginInfo, wFTPServerPort, 138),
        FIELD(ConfLoginInfo, szFTPUserName, 140),    FIELD(ConfLoginInfo, szFTPPassword, 204),
        FIELD(ConfLoginInfo, szScreenServerIP, 236), FIELD(ConfLoginInfo, szScreenServerPort, 252),
        FIELD(ConfLoginInfo, dwScreenPassword, 254), FIELD(ConfLoginInfo, szMediaServerIP, 258),
        FIELD(ConfLoginInfo, wMediaServerPort, 274), FIELD(ConfLoginInfo, dwMediaPassword, 276),
        FIELD(ConfLoginInfo, byParams, 280),
    };
    CheckOffsets(fields, sizeof(fields) / sizeof(fields[0]));
}

TEST(RecordLayout, ParameterIdsAreOffsetsInTheBlock)
{
    // Each parameter id is the byte offset of that parameter inside byParams. CP_BLOCK_SIZE is the
    // block's total length: CP_SKIN_LOCK at 1297 is one byte and ends at 1298.
    EXPECT_EQ(0, CP_SCREEN_BROADCAST);
    EXPECT_EQ(6, CP_MEDIA_SHARE);
    EXPECT_EQ(13, CP_MARQUEE);
    EXPECT_EQ(270, CP_RECORD_ALLOWED);
    EXPECT_EQ(271, CP_CHAT_MODE);
    EXPECT_EQ(272, CP_COBROWSE_URL);
    EXPECT_EQ(1296, CP_SKIN);
    EXPECT_EQ(1297, CP_SKIN_LOCK);
    EXPECT_EQ(1298, CP_BLOCK_SIZE);
    // Each parameter ends where the next begins.
    EXPECT_EQ(CP_MEDIA_SHARE, CP_SCREEN_BROADCAST + 6);
    EXPECT_EQ(CP_MARQUEE, CP_MEDIA_SHARE + 7);
    // The cobrowse URL takes 1024 bytes: 272 + 1024 = 1296.
    EXPECT_EQ(CP_SKIN, CP_COBROWSE_URL + 1024);
}

TEST(RecordLayout, ConfUserInfoFields)
{
    // Bytes 2 to 5 and bytes 86 to 87 are gaps that are not checked. abyUserData starts at 92 and
    // takes the remaining 32 bytes of the 124-byte record. PrivateSpeakBlock is two 4-byte words
    // and one byte, making 9 bytes.
    const FieldOffset fields[] = {
        FIELD(ConfUserInfo, wUserID, 0),
        FIELD(ConfUserInfo, szUserName, 6),
        FIELD(ConfUserInfo, bUserType, 70),
        FIELD(ConfUserInfo, nGroupID, 71),
        FIELD(ConfUserInfo, nOrder, 75),
        FIELD(ConfUserInfo, bSpeakState, 79),
        FIELD(ConfUserInfo, bLeadState, 80),
        FIELD(ConfUserInfo, bBroadcastMask, 81),
        FIELD(ConfUserInfo, bAudio, 82),
        FIELD(ConfUserInfo, bVideoMask, 83),
        FIELD(ConfUserInfo, bVideoCount, 84),
        FIELD(ConfUserInfo, bDevice, 85),
        FIELD(ConfUserInfo, nAudioStream, 88),
        FIELD(ConfUserInfo, abyUserData, 92),
        FIELD(PrivateSpeakBlock, dwGroupID, 0),
        FIELD(PrivateSpeakBlock, dwPrevGroupID, 4),
        FIELD(PrivateSpeakBlock, bSavedSpeakState, 8),
    };
    CheckOffsets(fields, sizeof(fields) / sizeof(fields[0]));
}

TEST(RecordLayout, RoomAndServerRecords)
{
    // RoomInfo's last field, bNoPassword at 140, ends at byte 141, which matches its size.
    // UpgradeInfo leaves bytes 1 to 76 unchecked, and FileID starts at 103 in its 119-byte record.
    const FieldOffset fields[] = {
        FIELD(RoomInfo, ConfID, 0),
        FIELD(RoomInfo, szConfName, 4),
        FIELD(RoomInfo, wMaxUser, 68),
        FIELD(RoomInfo, wCurCount, 70),
        FIELD(RoomInfo, wConfStatus, 72),
        FIELD(RoomInfo, szServerAddr, 74),
        FIELD(RoomInfo, wServerPort, 138),
        FIELD(RoomInfo, bNoPassword, 140),
        FIELD(RoomServerInfo, szName, 0),
        FIELD(RoomServerInfo, szAddress, 64),
        FIELD(ServerAddr, szAddress, 0),
        FIELD(ServerAddr, wPort, 16),
        FIELD(OrgNode, nParentID, 0),
        FIELD(OrgNode, nOrder, 4),
        FIELD(OrgNode, szName, 8),
        FIELD(OrgNode, nGroupID, 72),
        FIELD(AttendanceRecord, dwUserID, 0),
        FIELD(AttendanceRecord, szName, 4),
        FIELD(AttendanceRecord, bRole, 68),
        FIELD(AttendanceRecord, bPresent, 69),
        FIELD(UpgradeInfo, bOffered, 0),
        FIELD(UpgradeInfo, szFileServer, 77),
        FIELD(UpgradeInfo, wFilePort, 93),
        FIELD(UpgradeInfo, ConfiD, 95),
        FIELD(UpgradeInfo, dwFilepWd, 99),
        FIELD(UpgradeInfo, FileID, 103),
    };
    CheckOffsets(fields, sizeof(fields) / sizeof(fields[0]));
}

TEST(RecordLayout, ConfOptionsBytesTheClientReads)
{
    // Bytes 1 and 6 of ConfOptions are gaps the client does not read, so they are not listed.
    const FieldOffset fields[] = {
        FIELD(ConfOptions, bLayout, 0),        FIELD(ConfOptions, wMaxBitrate, 2),
        FIELD(ConfOptions, bMaxBroadcast, 4),  FIELD(ConfOptions, bMaxRecv, 5),
        FIELD(ConfOptions, wMaxVideoWidth, 7), FIELD(ConfOptions, bMaxFrameRate, 9),
        FIELD(ConfOptions, wMaxSpeakers, 10),  FIELD(ConfOptions, bDocShare, 12),
        FIELD(ConfOptions, wMaxOpenDocs, 13),  FIELD(ConfOptions, wMaxWBPages, 15),
        FIELD(ConfOptions, bFlags17, 17),      FIELD(ConfOptions, bFlags18, 18),
        FIELD(ConfOptions, bFlags19, 19),      FIELD(ConfOptions, bFlags20, 20),
    };
    CheckOffsets(fields, sizeof(fields) / sizeof(fields[0]));
}
