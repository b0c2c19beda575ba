// ConfLayoutBlock: the 96-byte layout block of the main window (also the payload of the layout message).
#pragma once

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)
struct ConfLayoutBlock
{
    uint8_t bMode;        // layout mode 0-13
    uint8_t bMainDisplay; // 2 video, 4 documents, 8 media, 16 screen broadcast, 18 co-browsing
    uint8_t bPanelFlags;  // bit 0 user-list panel, bit 1 document list
    uint8_t bReserved3;
    uint32_t dwFullScreen;
    uint8_t bChatHidden;
    uint8_t bChatChoice;
    uint16_t wRefHeight;
    uint16_t wSplitter;
    uint16_t wMediaIds[37];
    uint16_t wFullScreenMedia;
    uint16_t wAreaWidth;
    uint16_t wAreaHeight;
    uint16_t wReserved94;
};
#pragma pack(pop)
static_assert(sizeof(ConfLayoutBlock) == 96, "the layout block is 96 bytes");
static_assert(offsetof(ConfLayoutBlock, wMediaIds) == 14 && offsetof(ConfLayoutBlock, wFullScreenMedia) == 88,
              "layout block offsets");
