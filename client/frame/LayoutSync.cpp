// LayoutSync: the presenter's layout as plain functions.
#include "LayoutSync.h"

#include <string.h>
#include "VideoLayout.h"

namespace LayoutSync
{
bool ApplyBlock(ConfLayoutBlock& current, ConfLayoutBlock& received, const uint8_t* pBlock, size_t nLength,
                ILayoutTarget& target)
{
    // Only a block of exactly BLOCK_BYTES is taken. It is copied into a local before any field is
    // read or compared.
    if (pBlock == NULL || nLength != BLOCK_BYTES)
        return false;
    ConfLayoutBlock in;
    memcpy(&in, pBlock, sizeof(in));
    // A mode no layout has cannot come from a presenter's window: the block is not taken.
    if (in.bMode >= VideoLayout::MODE_COUNT || memcmp(&in, &current, sizeof(in)) == 0)
        return false;

    // Each group of fields that differs updates current and makes one target call, in the order
    // full screen, main display, videos, splitter, full-screen media.
    if (in.bMode != current.bMode || in.bPanelFlags != current.bPanelFlags || in.dwFullScreen != current.dwFullScreen)
    {
        current.bMode = in.bMode;
        current.bPanelFlags = in.bPanelFlags;
        current.dwFullScreen = in.dwFullScreen;
        current.bChatHidden = in.bChatHidden;
        current.bChatChoice = in.bChatChoice;
        current.bMainDisplay = in.bMainDisplay;
        target.ApplyFullScreenFlag();
    }
    // The first branch already copies bMainDisplay and bChatHidden. ApplyMainDisplay therefore
    // runs only when the mode, panel flags and full-screen word were all unchanged.
    if (in.bMainDisplay != current.bMainDisplay || in.bChatHidden != current.bChatHidden)
    {
        current.bMainDisplay = in.bMainDisplay;
        current.bChatHidden = in.bChatHidden;
        current.bChatChoice = in.bChatChoice;
        target.ApplyMainDisplay();
    }
    if (memcmp(in.wMediaIds, current.wMediaIds, sizeof(in.wMediaIds)) != 0)
    {
        // current's media ids stay as they are here. The whole incoming block is kept in received
        // for ApplyVideos to work from.
        received = in;
        target.ApplyVideos();
    }
    if (in.wSplitter != current.wSplitter)
    {
        // The splitter means something only where the chat lies below the data area.
        const bool bBelow = in.bMode == VideoLayout::MODE_1PLUS4 || in.bMode == VideoLayout::MODE_TRAINING;
        // For example, a splitter of 300 received in single mode is stored as 0, while wRefHeight
        // is taken in every case.
        current.wSplitter = bBelow ? in.wSplitter : 0;
        current.wRefHeight = in.wRefHeight;
        target.ApplySplitter();
    }
    if (in.wFullScreenMedia != current.wFullScreenMedia)
    {
        current.wFullScreenMedia = in.wFullScreenMedia;
        target.ApplyFullScreenVideo(in.wFullScreenMedia);
    }
    return true;
}

// Media id 0 never matches, and a negative start counts as 0. The first slot at or after nStart
// that shows the id is returned.
int FindVideoSlot(IVideoSlots& slots, int nStart, uint16_t wMediaID)
{
    if (wMediaID == 0)
        return -1;
    for (int i = nStart < 0 ? 0 : nStart; i < SLOTS; i++)
        if (slots.ShownId(i) == wMediaID)
            return i;
    return -1;
}

int FindReceivedSlot(const uint16_t received[SLOTS], uint16_t wMediaID)
{
    if (wMediaID == 0)
        return -1;
    for (int i = 0; i < SLOTS; i++)
        if (received[i] == wMediaID)
            return i;
    return -1;
}

// Slot nSlot changes from wOwn to wPresenter. If another slot already shows the presenter's id,
// the two swap; for example, slot 2 owning 7 and slot 5 showing 9 gives Swap(2, 5). When the
// presenter leaves the slot empty, the own id moves to the slot where the presenter's list puts
// it, or is released.
void ReconcileVideoSlot(IVideoSlots& slots, const uint16_t received[SLOTS], int nSlot, uint16_t wOwn,
                        uint16_t wPresenter)
{
    if (wPresenter != 0)
    {
        const int nFound = FindVideoSlot(slots, 0, wPresenter);
        if (nFound >= 0)
        {
            if (nFound != nSlot)
                slots.Swap(nSlot, nFound);
            return;
        }
        // Nobody here shows it: it is asked for, and arrives in a free window.
        if (wOwn != 0)
            slots.Receive(wOwn, false);
        slots.Receive(wPresenter, true);
        return;
    }
    const int nThere = FindReceivedSlot(received, wOwn);
    if (nThere >= 0)
        slots.Swap(nSlot, nThere);
    else if (wOwn != 0)
        slots.Receive(wOwn, false);
}

// current is updated slot by slot, so later slots are reconciled against the ids already settled.
// The second pass releases whatever is still shown in any slot the presenter leaves empty.
void ApplyPresenterVideos(IVideoSlots& slots, uint16_t current[SLOTS], const uint16_t presenter[SLOTS])
{
    for (int i = 0; i < SLOTS; i++)
    {
        if (current[i] == presenter[i])
            continue;
        ReconcileVideoSlot(slots, presenter, i, current[i], presenter[i]);
        current[i] = presenter[i];
    }
    for (int i = 0; i < SLOTS; i++)
    {
        if (current[i] != 0)
            continue;
        const uint16_t wShown = slots.ShownId(i);
        if (wShown != 0)
            slots.Receive(wShown, false);
    }
}

// Preference order: the slot already showing the id, then the slot the preferred list gives it if
// that slot is empty, then the first empty slot. The result is -1 for id 0 or when every slot is
// taken.
int ChooseAttachSlot(const uint16_t shown[SLOTS], const uint16_t* pPreferred, uint16_t wMediaID)
{
    if (wMediaID == 0)
        return -1;
    for (int i = 0; i < SLOTS; i++)
        if (shown[i] == wMediaID)
            return i;
    if (pPreferred != NULL)
    {
        const int nPreferred = FindReceivedSlot(pPreferred, wMediaID);
        if (nPreferred >= 0 && shown[nPreferred] == 0)
            return nPreferred;
    }
    for (int i = 0; i < SLOTS; i++)
        if (shown[i] == 0)
            return i;
    return -1;
}

// Scales the presenter's splitter to this screen. With splitter 600, reference 1200 and screen
// 900, the chat top is 450 and the data bottom 449. A missing reference means no scaling, and the
// 64-bit product keeps large heights from overflowing.
bool ScaleSplitter(int nSplitter, int nRefHeight, int nScreenHeight, SplitterPlace& out)
{
    if (nSplitter <= 0)
        return false;
    if (nRefHeight <= 0)
        nRefHeight = nScreenHeight;
    if (nRefHeight <= 0)
        return false;
    out.nChatTop = (int)((int64_t)nSplitter * nScreenHeight / nRefHeight);
    out.nDataBottom = out.nChatTop - 1;
    return true;
}

void ClearUnreceivedIds(uint16_t ids[SLOTS], const std::function<bool(uint16_t)>& isReceived)
{
    // Zero entries are never passed to the predicate. Only nonzero ids it rejects are cleared.
    for (int i = 0; i < SLOTS; i++)
        if (ids[i] != 0 && !isReceived(ids[i]))
            ids[i] = 0;
}

RECT ChatAreaBelowData(int nMode, const RECT& rcData, const RECT& rcChat)
{
    // The horizontal extent comes from the data rectangle and the vertical extent from the chat
    // rectangle. The result is empty in other modes or when either extent is zero or inverted.
    RECT rc = {rcData.left, rcChat.top, rcData.right, rcChat.bottom};
    const bool bBelow = nMode == VideoLayout::MODE_1PLUS4 || nMode == VideoLayout::MODE_TRAINING;
    if (!bBelow || rc.top >= rc.bottom || rc.left >= rc.right)
        SetRectEmpty(&rc);
    return rc;
}
} // namespace LayoutSync
