// Layout record forms: version detection, old numbering, conversions to the 96-byte block, chat mode.
#include "ReplayLayoutForms.h"

#include <string.h>

namespace
{
// Old 0 stays 0, old 1 becomes 11, and old 2 to 11 move down by one to 1 to 10.
const int g_oldToNew[12] = {0, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

struct SizeVersion
{
    int nSize;
    int nVersion;
};
// A record's byte size identifies its version.
const SizeVersion g_sizeVersions[] = {
    {CONF_LAYOUT_BLOCK_BYTES, 2}, {REPLAY_RECORD_V3_BYTES, 3}, {REPLAY_RECORD_V4_BYTES, 4},
    {REPLAY_RECORD_V5_BYTES, 5},  {REPLAY_RECORD_V6_BYTES, 6},
};

uint16_t U16(const BYTE* p, int nOffset)
{
    // Assembled little-endian from single bytes, whatever the host's byte order or the pointer's
    // alignment.
    return (uint16_t)(p[nOffset] | (p[nOffset + 1] << 8));
}

uint32_t U32(const BYTE* p, int nOffset)
{
    return (uint32_t)p[nOffset] | ((uint32_t)p[nOffset + 1] << 8) | ((uint32_t)p[nOffset + 2] << 16) |
           ((uint32_t)p[nOffset + 3] << 24);
}
} // namespace

int DetectLayoutVersion(int nSize)
{
    for (const SizeVersion& sv : g_sizeVersions)
        if (sv.nSize == nSize)
            return sv.nVersion;
    // Any unlisted size counts as version 1.
    return 1;
}

int OldToNewLayout(int nOld)
{
    // Numbers outside 0 to 11 become 0.
    return nOld >= 0 && nOld < 12 ? g_oldToNew[nOld] : 0;
}

void ConvertLayoutV3(const ConfLayoutBlock& current, const BYTE* p, ConfLayoutBlock* pOut)
{
    // Starts from the current block, so every field the record lacks keeps its value.
    ConfLayoutBlock b = current;
    b.bMode = (uint8_t)OldToNewLayout(p[0]);
    b.bMainDisplay = p[1];
    b.dwFullScreen = U32(p, 4);
    b.bChatHidden = p[8];
    b.wRefHeight = U16(p, 10);
    b.wSplitter = U16(p, 12);
    // Media ids are two bytes each, starting at offset 14, one per slot.
    for (int i = 0; i < CONF_LAYOUT_SLOTS; ++i)
        b.wMediaIds[i] = U16(p, 14 + 2 * i);
    b.wFullScreenMedia = U16(p, 88);
    b.wAreaWidth = U16(p, 90);
    b.wAreaHeight = U16(p, 92);
    *pOut = b;
}

void ConvertLayoutV4(const ConfLayoutBlock& current, const BYTE* p, ConfLayoutBlock* pOut)
{
    ConfLayoutBlock b = current;
    // Unlike version 3, the mode is at byte 1 and the main display at byte 3.
    b.bMode = (uint8_t)OldToNewLayout(p[1]);
    b.bMainDisplay = p[3];
    b.dwFullScreen = U32(p, 4);
    b.bChatHidden = p[8];
    b.wRefHeight = U16(p, 10);
    b.wSplitter = U16(p, 12);
    // Only 16 ids are read. The later slots keep the current block's ids, and bytes 46 to 127 are
    // not read.
    for (int i = 0; i < 16; ++i)
        b.wMediaIds[i] = U16(p, 14 + 2 * i);
    b.wFullScreenMedia = U16(p, 128);
    b.wAreaWidth = U16(p, 130);
    b.wAreaHeight = U16(p, 132);
    *pOut = b;
}

void ExpandLayoutBlock17(const ConfLayoutBlock& current, const ConfLayoutBlock17& s, ConfLayoutBlock* pOut)
{
    ConfLayoutBlock b = current;
    memcpy(&b, &s, 14); // the fields before the media ids sit at the same offsets
    // Only the short form's REPLAY_SHORT_SLOTS ids are copied; the other slots keep the current
    // ones.
    for (int i = 0; i < REPLAY_SHORT_SLOTS; ++i)
        b.wMediaIds[i] = s.wMediaIds[i];
    b.wFullScreenMedia = s.wFullScreenMedia;
    b.wAreaWidth = s.wAreaWidth;
    b.wAreaHeight = s.wAreaHeight;
    *pOut = b;
}

int ChatModeOf(int nChatHidden, int nLayout)
{
    // Only the value 1 hides the chat; any other value lets the layout choose.
    if (nChatHidden == 1)
        return REPLAY_CHAT_HIDDEN;
    // Layouts 2, 7 and 11 put the chat below; every other layout puts it to the left.
    return nLayout == 2 || nLayout == 7 || nLayout == 11 ? REPLAY_CHAT_BELOW : REPLAY_CHAT_LEFT;
}

void ReadCaptionField(const BYTE* pField, char szOut[REPLAY_CAPTION_BYTES])
{
    // Copies one byte less than the buffer, so the result always ends in a terminator, even when
    // the field uses all its bytes.
    memcpy(szOut, pField, REPLAY_CAPTION_BYTES - 1);
    szOut[REPLAY_CAPTION_BYTES - 1] = '\0';
}
