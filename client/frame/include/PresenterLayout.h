// CPresenterLayout: the main dialog following a presenter's layout block (mode, main display, chat area,
// videos in their cells, splitter, full-screen video) and what a presenter sends: the media ids nobody
// receives left out, and the check-receivers switch.
#pragma once

#include <afxwin.h>
#include "LayoutSync.h"

class VDlgMain;

class CPresenterLayout : private LayoutSync::ILayoutTarget, private LayoutSync::IVideoSlots
{
public:
    explicit CPresenterLayout(VDlgMain& dlg);

    // Applies a presenter's block (96 bytes, differing from the current one); TRUE when it was taken.
    BOOL ApplyPresenterLayout(const BYTE* pBlock, WORD wLength);
    // The video windows follow the received block's media-id list.
    void ApplyPresenterVideos();
    void ReconcileVideoSlot(int nSlot, WORD wOwn, WORD wPresenter);
    int FindVideoSlot(int nStart, WORD wMediaID);
    int FindReceivedSlot(WORD wMediaID) const;
    // The data area's bottom and the chat panel's top from the current block's splitter (modes 2 and 7,
    // chat shown).
    void ApplyPresenterSplitter();
    // Clears the media ids of the block that this client does not receive.
    void ClearUnreceivedIds(ConfLayoutBlock& block);
    // The presenter's video-sync switch; FALSE (nothing done) unless the own user is the controlled
    // presenter.
    BOOL ToggleCheckReceivers();
    // Whether the conference is chair-controlled and the own user is its presenter.
    BOOL IsControlledPresenter();

private:
    // ILayoutTarget
    void ApplyFullScreenFlag() override;
    void ApplyMainDisplay() override;
    void ApplyVideos() override;
    void ApplySplitter() override;
    void ApplyFullScreenVideo(uint16_t wMediaID) override;
    // IVideoSlots
    uint16_t ShownId(int nSlot) override;
    void Swap(int nSlotA, int nSlotB) override;
    void Receive(uint16_t wMediaID, bool bOn) override;

    VDlgMain& m_dlg;
};
