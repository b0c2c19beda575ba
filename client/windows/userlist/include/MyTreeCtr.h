// CMyTreeCtr: the participant tree of the user list: organisation groups, the request group, one item per
// appearance of each user, the derived collections the chair actions count, the chair actions themselves
// and the tree's own painting.
#pragma once

#include <afxcmn.h>
#include <stdint.h>

#include <map>
#include <set>
#include <vector>

#include "ChairDecisions.h"
#include "ConfCommand.h"
#include "Moothub.h"
#include "UserListHost.h"
#include "UserNode.h"

class CMyTreeCtr : public CTreeCtrl
{
public:
    CMyTreeCtr();
    virtual ~CMyTreeCtr();

    // --- Identity -------------------------------------------------------------------------------------
    void SetOwnUserID(uint16_t wUserID) { m_wUserID = wUserID; }
    uint16_t GetOwnUserID() const { return m_wUserID; }
    void SetCommandSink(IConfCommand* pSink) { m_pSink = pSink; }
    void SetHost(IUserListHost* pHost) { m_pHost = pHost; }

    // --- What the panel's operations do ------------------------------------------------------------------
    void AddRequestGroup();
    // Adds the user (its group id already a key): own user first at the root and under its group, others
    // under their group or last at the root; active users also under the request group.
    void AddUser(const ConfUserInfo& info);
    void RemoveUser(uint16_t wUserID) { DeleteUser(wUserID); }
    void UpdateUserInfo(const ConfUserInfo& info);
    void SetUserSpeakState(uint16_t wUserID, uint8_t bState);
    void SetUserLeadState(uint16_t wUserID, uint8_t bState);
    void SetUserType(uint16_t wUserID, uint8_t bType);
    void UpdateOwnDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bDevice);
    // The request group's label becomes the current language text; the counts are refreshed.
    void MarkSpeakRequests();
    BOOL IsVideoReceived(uint16_t wMediaID) const;
    void MoveToRequestGroup(const UserNode& node);
    void RemoveFromRequestGroup(uint16_t wUserID);
    // The whole tree at login from the conference's records (copies are keyed; the records stay as they
    // are): the request group, the organisations in the order given, the counts, then the users.
    void FillAtLogin(const OrgNode* pOrgs, int nOrgs, const ConfUserInfo* pUsers, int nUsers);

    // --- Groups -----------------------------------------------------------------------------------------
    // Inserts a group at the root or under the parent as its last child; an existing group of the same key
    // (in the whole tree, respectively in the parent's subtree) goes first, with everything below it.
    HTREEITEM InsertRootGroup(const OrgNode& group);
    HTREEITEM InsertSubGroup(const OrgNode& group, HTREEITEM hParent);
    HTREEITEM FindGroupItem(int nKey, HTREEITEM hFrom = TVI_ROOT) const;
    void DeleteGroupItem(HTREEITEM hItem);
    // Every group label becomes its base name with the number of distinct users below it.
    void RefreshGroupCounts();
    // Sets a group's label (cut to fit) and repaints it.
    void SetGroupName(HTREEITEM hItem, const char* pszName);
    const OrgNode* GetGroupNode(HTREEITEM hItem) const;

    // --- Users --------------------------------------------------------------------------------------------
    // Inserts a node (the tree takes it) under the parent or at the root: the own user first, everybody
    // else last.
    HTREEITEM InsertUserItem(UserNode* pNode, HTREEITEM hParent);
    // Puts a copy of the node under the group item, replacing the user's items directly below it.
    HTREEITEM CopyUserUnder(const UserNode& node, HTREEITEM hGroup);
    void RemoveUserUnder(uint16_t wUserID, HTREEITEM hGroup);
    HTREEITEM FindUserItem(uint16_t wUserID) const;
    UserNode* FindUserNode(uint16_t wUserID) const;
    // Every node of the user, in display order.
    std::vector<HTREEITEM> FindUserItems(uint16_t wUserID) const;
    // Removes the user from the collections and deletes all its items.
    void DeleteUser(uint16_t wUserID);
    // Deletes every item, groups included, and empties the collections.
    void DeleteAllUserItems();

    void SetLeadState(uint16_t wUserID, uint8_t bState);
    void SetSpeakState(uint16_t wUserID, uint8_t bState);
    void SetRecvBit(uint16_t wMediaID, BOOL bOn);
    void SetBroadcastBit(uint16_t wMediaID, BOOL bOn);
    void InvalidateItem(HTREEITEM hItem);

    // The node of the own user the menus read (the appearance inserted last that still exists), or null.
    const UserNode* GetOwnNode() const { return m_pOwnNode; }

    UserNode* GetItemUser(HTREEITEM hItem) const;
    TreeItemData* GetTreeData(HTREEITEM hItem) const;

    // --- Collections (each under its own lock) ------------------------------------------------------------
    int CountReceivedVideos();
    int CountBroadcastVideos();
    int GetSpeakerCount();
    int GetChairCount();
    void AddSpeaker(uint16_t wUserID);
    void RemoveSpeaker(uint16_t wUserID);
    void AddChair(uint16_t wUserID);
    void RemoveChair(uint16_t wUserID);
    void StoreRecvMask(uint16_t wUserID, uint8_t bMask);
    void StoreBroadcastMask(uint16_t wUserID, uint8_t bMask);
    bool HasSpeaker(uint16_t wUserID);
    bool HasChair(uint16_t wUserID);
    // -1 when the user has no entry.
    int GetStoredRecvMask(uint16_t wUserID);
    int GetStoredBroadcastMask(uint16_t wUserID);
    void ClearScreenMarks();
    bool IsScreenMarked(uint16_t wUserID) const { return m_screenControl.count(wUserID) != 0; }

    // --- Chair actions --------------------------------------------------------------------------------
    uint16_t GetSelectedUser() const { return (uint16_t)m_nSelectedUser; }
    void SetSelectedUser(uint16_t wUserID) { m_nSelectedUser = wUserID; }
    // The left and right clicks at a client position (what the reflected notifications run).
    void ClickAt(CPoint pt);
    void RightClickAt(CPoint pt);
    // Runs a menu command on the selected user.
    void RunCommand(UINT nID);
    // The context menu the selected user would get now.
    MenuModel ContextMenuForSelected();
    MenuModel CameraMenuForSelected();

    // Shows a menu at a screen position and returns the chosen command (0 when none). Tests replace it.
    typedef UINT (*TrackMenuFn)(const MenuModel& menu, CWnd* pOwner, CPoint ptScreen);
    static TrackMenuFn s_pfnTrackMenu;
    // Loads a skin bitmap by number (the caller deletes it). Tests replace it.
    typedef HBITMAP (*LoadBitmapFn)(UINT nID);
    static LoadBitmapFn s_pfnLoadBitmap;

    // Layout constants of the painting and the click handling.
    enum
    {
        ROW_MARGIN = 25,
        EXPAND_ZONE = 16,
        LEVEL_INDENT = 4,
    };

protected:
    void FreeItemData(HTREEITEM hItem);
    void DeleteSubtree(HTREEITEM hItem);
    void DeleteItemAndData(HTREEITEM hItem);
    // The first of hFirst and its later siblings (with bDeep their descendants too, depth first, an item
    // before its children) that accept takes; NULL when none does.
    template <class Accept>
    HTREEITEM FindItemFrom(HTREEITEM hFirst, bool bDeep, Accept accept) const;
    // Calls visit for each child of hParent (the top-level items for TVI_ROOT) in order; the next child is
    // read first, so visit may delete the item it gets.
    template <class Visit>
    void ForEachChild(HTREEITEM hParent, Visit visit);
    // The item's user record when the item shows this user, else NULL.
    UserNode* GetItemUserOf(HTREEITEM hItem, uint16_t wUserID) const;
    // After a user's speech or presenter state (the other one: bOtherState) went from bOld to bNew: into the
    // request group while either is asked for or held, out of it once neither is (chairs stay).
    void RegroupAfterStateChange(uint16_t wUserID, uint8_t bOld, uint8_t bNew, uint8_t bOtherState,
                                 uint8_t bUserType);
    void CountMembers(HTREEITEM hItem, std::set<uint16_t>& members);
    void RepointOwnNode();
    // Inserts copies of the node where a user belongs (own user at the root and under its group, others
    // under their group or at the root), not under the request group.
    void PlaceUser(const UserNode& node);
    ChairContext MakeChairContext();
    MenuContext MakeMenuContext();
    void RunCalls(const std::vector<ChairCall>& calls);
    void ShowLimitMessage(int nWhich, int nMax);
    void ShowCameraMenu(CPoint ptScreen);
    int ItemDepth(HTREEITEM hItem) const;
    int FirstRootTextLeft() const;

    // Painting.
    void UpdateScrollState(const CRect& rcClient);
    void PaintRows(CDC* pDC, const CRect& rcClient);
    void PaintGroupRow(CDC* pDC, HTREEITEM hItem, const CRect& rcRow, int nLeft, const CRect& rcClient);
    void PaintUserRow(CDC* pDC, const UserNode& node, const CRect& rcRow, int nLeft);
    void DrawSkinBitmap(CDC* pDC, UINT nID, int x, const CRect& rcRow, bool bLeftAnchored);

    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFocusNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    uint16_t m_wUserID;
    IConfCommand* m_pSink;
    IUserListHost* m_pHost;
    UserNode* m_pOwnNode;
    int m_nSelectedUser;

    CRITICAL_SECTION m_csRecv;
    CRITICAL_SECTION m_csBroadcast;
    CRITICAL_SECTION m_csSpeakers;
    CRITICAL_SECTION m_csChairs;
    std::vector<uint16_t> m_speakers;
    std::vector<uint16_t> m_chairs;
    std::map<uint16_t, uint8_t> m_recvMasks;
    std::map<uint16_t, uint8_t> m_broadcastMasks;
    std::set<uint16_t> m_screenControl;

    // The expand glyphs, loaded once for the life of the tree.
    HBITMAP m_hCollapsed;
    HBITMAP m_hExpanded;

    // Scroll state of the last painting pass.
    int m_nOffsetX;
    int m_nVirtualWidth;
    int m_nOffsetY;
    int m_nVirtualHeight;
};
