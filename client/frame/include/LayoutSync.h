// LayoutSync: the presenter's layout as plain functions: the steps a received layout block takes, how the
// video windows follow the presenter's media-id list, where a new video goes, the splitter's scaling, and
// what the presenter sends.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>
#include <functional>
#include "ConfLayoutBlock.h"

namespace LayoutSync
{
enum
{
    SLOTS = 37,
    BLOCK_BYTES = 96,
};

// What applying a received block does to the windows, one operation per step. Each runs after the step
// has copied its fields into the current block.
class ILayoutTarget
{
public:
    virtual ~ILayoutTarget() {}
    // Mode, panel flags or full-screen flag changed: the full-screen flag and the layout follow.
    virtual void ApplyFullScreenFlag() = 0;
    // Main display or chat-hidden flag changed: a layout without repaint, the chat area, repaints.
    virtual void ApplyMainDisplay() = 0;
    // The media-id list changed (the block is the received block by now).
    virtual void ApplyVideos() = 0;
    // The splitter changed.
    virtual void ApplySplitter() = 0;
    // The full-screen video changed: shows it (non-zero) or leaves video full screen (0).
    virtual void ApplyFullScreenVideo(uint16_t wMediaID) = 0;
};

// Applies a presenter's block: only 96 bytes that differ from the current block are taken. Copies each
// step's fields into the current block, makes the block the received one when its media ids differ, and
// runs the target's operations in order. TRUE when the block was taken.
bool ApplyBlock(ConfLayoutBlock& current, ConfLayoutBlock& received, const uint8_t* pBlock, size_t nLength,
                ILayoutTarget& target);

// The video windows as the reconciliation sees them. Swap and Receive keep the current media-id list
// in step, as the main window's own operations do: a swap exchanges the two entries, a stopped video
// leaves its window and its entry 0; a started one arrives later.
class IVideoSlots
{
public:
    virtual ~IVideoSlots() {}
    // The media id the window of the slot shows (0: none).
    virtual uint16_t ShownId(int nSlot) = 0;
    virtual void Swap(int nSlotA, int nSlotB) = 0;
    virtual void Receive(uint16_t wMediaID, bool bOn) = 0;
};

// The first slot from nStart whose window shows the media id, or -1 (also for id 0).
int FindVideoSlot(IVideoSlots& slots, int nStart, uint16_t wMediaID);
// The index of the media id in the received list, or -1 (also for id 0).
int FindReceivedSlot(const uint16_t received[SLOTS], uint16_t wMediaID);
// Brings the presenter's id to the slot: the window that shows it swaps in, else the own id stops and the
// presenter's is asked for; for an empty presenter slot the own id moves to where the presenter has it,
// else it stops.
void ReconcileVideoSlot(IVideoSlots& slots, const uint16_t received[SLOTS], int nSlot, uint16_t wOwn,
                        uint16_t wPresenter);
// Every slot whose current id differs from the presenter's is reconciled and takes the presenter's id;
// then a window still showing a video in a slot the presenter leaves empty stops it.
void ApplyPresenterVideos(IVideoSlots& slots, uint16_t current[SLOTS], const uint16_t presenter[SLOTS]);

// The slot a new video goes to: the one that shows it already, else the slot the preferred list (the
// presenter's, or NULL) gives it when that window is free, else the first free one; -1 when none.
int ChooseAttachSlot(const uint16_t shown[SLOTS], const uint16_t* pPreferred, uint16_t wMediaID);

// Where the presenter's splitter puts the chat panel's top and the data area's bottom on a screen of the
// given height (client coordinates). A reference height of 0 stands for the own screen's height. FALSE
// (nothing to move) for a splitter of 0.
struct SplitterPlace
{
    int nChatTop;
    int nDataBottom;
};
bool ScaleSplitter(int nSplitter, int nRefHeight, int nScreenHeight, SplitterPlace& out);

// Clears every media id for which isReceived is false.
void ClearUnreceivedIds(uint16_t ids[SLOTS], const std::function<bool(uint16_t)>& isReceived);

// What a resize repaints where the chat panel lies below the data area (modes 2 and 7): from the chat's
// top to its bottom across the data area's width; empty in the other modes (chat in the left column).
RECT ChatAreaBelowData(int nMode, const RECT& rcData, const RECT& rcChat);
} // namespace LayoutSync
