// The conference layout: the 96-byte layout block and the 2688-byte layout record of a recording's command stream.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

enum
{
    CONF_LAYOUT_SLOTS = 37,        // video slots of the main window
    CONF_LAYOUT_BLOCK_BYTES = 96,  // a layout block alone (the layout message's payload)
    CONF_LAYOUT_TITLE_BYTES = 70,  // one video window's title, NUL-terminated
    CONF_LAYOUT_RECORD_BYTES = 2688,
    CONF_LAYOUT_RECORD_VERSION = 6, // the layout version a recording's file description carries
};

#pragma pack(push, 1)
// The state of the main window's layout; also the payload of the layout message.
struct ConfLayoutBlock
{
    uint8_t bMode;        // layout mode 0-13
    uint8_t bMainDisplay; // 2 video, 4 documents, 8 media, 16 screen broadcast, 18 co-browsing
    uint8_t bPanelFlags;  // bit 0 user-list panel, bit 1 document list
    uint8_t bReserved3;
    uint32_t dwFullScreen; // 1 while the layout is full screen
    uint8_t bChatHidden;   // 1: the chat panel is shrunk to its input strip
    uint8_t bChatChoice;   // the user's own chat-hidden choice
    uint16_t wRefHeight;   // the sender's screen height
    uint16_t wSplitter;    // top of the sender's chat panel (modes 2 and 7)
    uint16_t wMediaIds[CONF_LAYOUT_SLOTS]; // media id of each video slot, 0 empty
    uint16_t wFullScreenMedia;             // media id shown full screen, 0 none
    uint16_t wAreaWidth;
    uint16_t wAreaHeight;
    uint16_t wReserved94;
};

// The layout record (version 6): the block and the title of each video window. Readers tell it from a
// block alone by its size.
struct ConfLayoutRecord
{
    ConfLayoutBlock block;
    char szTitles[CONF_LAYOUT_SLOTS][CONF_LAYOUT_TITLE_BYTES];
    uint16_t wReserved;
};
#pragma pack(pop)

static_assert(sizeof(ConfLayoutBlock) == CONF_LAYOUT_BLOCK_BYTES, "the layout block is 96 bytes");
static_assert(offsetof(ConfLayoutBlock, wMediaIds) == 14 && offsetof(ConfLayoutBlock, wFullScreenMedia) == 88,
              "layout block offsets");
static_assert(sizeof(ConfLayoutRecord) == CONF_LAYOUT_RECORD_BYTES, "the layout record is 2688 bytes");
static_assert(offsetof(ConfLayoutRecord, szTitles) == 96 && offsetof(ConfLayoutRecord, wReserved) == 2686,
              "layout record offsets");

// Writes a window's title into its field: cut to 69 bytes, always NUL-terminated, the rest of the field 0.
inline void SetConfLayoutTitle(ConfLayoutRecord& record, int nSlot, const char* pszTitle)
{
    if (nSlot < 0 || nSlot >= CONF_LAYOUT_SLOTS)
        return;
    char* pField = record.szTitles[nSlot];
    memset(pField, 0, CONF_LAYOUT_TITLE_BYTES);
    if (pszTitle == NULL)
        return;
    size_t n = strlen(pszTitle);
    if (n > CONF_LAYOUT_TITLE_BYTES - 1)
        n = CONF_LAYOUT_TITLE_BYTES - 1;
    memcpy(pField, pszTitle, n);
}

// A record of the block and the titles (NULL titles, or a NULL entry, leave a field empty).
inline void BuildConfLayoutRecord(const ConfLayoutBlock& block, const char* const* ppszTitles,
                                  ConfLayoutRecord& record)
{
    memset(&record, 0, sizeof(record));
    record.block = block;
    for (int i = 0; i < CONF_LAYOUT_SLOTS; ++i)
        SetConfLayoutTitle(record, i, ppszTitles != NULL ? ppszTitles[i] : NULL);
}
