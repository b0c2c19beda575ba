// The file window's records: one row of either list, a receiver of the picker, the rows' states and the kinds
// of the two file messages.
#pragma once

#include <stddef.h>
#include <stdint.h>

// One list row; the texts are terminated.
struct FileTransferEntry
{
    char szFileId[37];   // the offer's GUID text, lower-case 8-4-4-4-12
    char szPeerName[64]; // the receiver (send list) or the sender (receive list)
    char szFile[259];    // send list: the full local path; receive list: the checked bare name
    uint32_t dwSize;     // bytes
    int32_t nTaskId;     // the file transfer library's task of the row, 0 when none
    uint8_t bState;      // FileReceiveState or FileSendState
    uint16_t wPeerId;    // the receiver's user id, or the sender value delivered with the offer
};
static_assert(sizeof(FileTransferEntry) == 372 && offsetof(FileTransferEntry, dwSize) == 360 &&
                  offsetof(FileTransferEntry, wPeerId) == 370,
              "FileTransferEntry layout");

// A row of the receiver picker.
struct ReceiverItem
{
    uint16_t wUserID;
    char szName[64];
};
static_assert(sizeof(ReceiverItem) == 66, "ReceiverItem layout");

enum FileReceiveState
{
    RECV_ENDED = 0,
    RECV_OFFERED = 1,
    RECV_WITHDRAWN = 2,
    RECV_STOPPED = 3,
    RECV_DOWNLOADING = 4,
    RECV_REFUSED = 5,
};

enum FileSendState
{
    SEND_ENDED = 0,
    SEND_OFFERED = 1,
    SEND_REFUSED = 2,
    SEND_UPLOADING = 3,
    SEND_STOPPED = 4,
    SEND_CANCELLED = 5,
};

// DM_FILE_SEND kinds (sender to receiver) and DM_FILE_RECV kinds (receiver to sender).
enum FileOfferKind
{
    FILE_OFFER = 0,
    FILE_WITHDRAWN = 1,
    FILE_READY = 2,
};
enum FileAnswerKind
{
    FILE_REFUSED = 0,
    FILE_ACCEPTED = 1,
    FILE_STOPPED = 2,
};
