// The older and shorter layout record forms a recording may carry, and their conversion to the 96-byte block.
#pragma once

#include <windows.h>

#include "ConfLayoutRecord.h"

enum
{
    REPLAY_RECORD_V3_BYTES = 100,   // a block with the old layout numbering and 4 bytes more
    REPLAY_RECORD_V4_BYTES = 144,   // 16 slots, old numbering, fields at other offsets
    REPLAY_RECORD_V5_BYTES = 1264,  // a version 4 record and 16 captions
    REPLAY_RECORD_V6_BYTES = 2688,  // a block and 37 captions
    REPLAY_RECORD_V6S_BYTES = 1248, // a 17-slot block and 17 captions
    REPLAY_SHORT_SLOTS = 17,
    REPLAY_CAPTION_BYTES = 70,
};

#pragma pack(push, 1)
// The 17-slot block: the fields of the 96-byte block with 17 media ids.
struct ConfLayoutBlock17
{
    uint8_t bMode;
    uint8_t bMainDisplay;
    uint8_t bPanelFlags;
    uint8_t bReserved3;
    uint32_t dwFullScreen;
    uint8_t bChatHidden;
    uint8_t bChatChoice;
    uint16_t wRefHeight;
    uint16_t wSplitter;
    uint16_t wMediaIds[REPLAY_SHORT_SLOTS];
    uint16_t wFullScreenMedia;
    uint16_t wAreaWidth;
    uint16_t wAreaHeight;
    uint16_t wReserved54;
};
#pragma pack(pop)
static_assert(sizeof(ConfLayoutBlock17) == 56, "the 17-slot block is 56 bytes");

// Chat modes: where the chat pane goes.
enum
{
    REPLAY_CHAT_NONE = 0,
    REPLAY_CHAT_HIDDEN = 1,
    REPLAY_CHAT_LEFT = 2,
    REPLAY_CHAT_BELOW = 3,
};

// Layout version by record size (2 to 6), 1 when the size is none of the known forms.
int DetectLayoutVersion(int nSize);
// Old layout numbering (versions 3 and 4) to the current one; unknown numbers give 0.
int OldToNewLayout(int nOld);
// A 100-byte record onto a copy of the current block.
void ConvertLayoutV3(const ConfLayoutBlock& current, const BYTE* pRecord, ConfLayoutBlock* pOut);
// A 144-byte record onto a copy of the current block (slots 16 to 36 keep their ids).
void ConvertLayoutV4(const ConfLayoutBlock& current, const BYTE* pRecord, ConfLayoutBlock* pOut);
// The 17-slot block onto a copy of the current block (slots 17 to 36 keep their ids).
void ExpandLayoutBlock17(const ConfLayoutBlock& current, const ConfLayoutBlock17& shortBlock, ConfLayoutBlock* pOut);
// Where a version 6 record puts the chat pane.
int ChatModeOf(int nChatHidden, int nLayout);
// One 70-byte caption field as text: whatever it holds, it ends at its 70th byte.
void ReadCaptionField(const BYTE* pField, char szOut[REPLAY_CAPTION_BYTES]);
