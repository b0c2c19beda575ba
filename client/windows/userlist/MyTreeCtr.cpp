// CMyTreeCtr: the tree model of the user list: groups, user appearances, the request group and the locked
// collections the chair actions count.
#include "MyTreeCtr.h"

#include <string.h>

#include <algorithm>

#include "AutoLock.h"
#include "GroupLabel.h"
#include "LangText.h"
#include "SkinConfig.h"

namespace
{
// The expand glyphs of the program's own resources.
const UINT IDB_TREE_GLYPH_COLLAPSED = 599;
const UINT IDB_TREE_GLYPH_EXPANDED = 600;

// Each pass clears the lowest set bit, so the loop runs once per set bit. Example: 0x0B goes 0x0B,
// 0x0A, 0x08, 0, giving 3.
int BitCount(uint8_t b)
{
    int n = 0;
    for (; b != 0; b &= (uint8_t)(b - 1))
        n++;
    return n;
}
} // namespace

CMyTreeCtr::CMyTreeCtr()
    : m_wUserID(0), m_pSink(NULL), m_pHost(NULL), m_pOwnNode(NULL), m_nSelectedUser(0), m_nOffsetX(0),
      m_nVirtualWidth(0), m_nOffsetY(0), m_nVirtualHeight(0)
{
    // Each of the four critical sections guards one collection: receive masks, broadcast masks,
    // speakers and chairs.
    InitializeCriticalSection(&m_csRecv);
    InitializeCriticalSection(&m_csBroadcast);
    InitializeCriticalSection(&m_csSpeakers);
    InitializeCriticalSection(&m_csChairs);
    HINSTANCE hInst = AfxGetResourceHandle();
    m_hCollapsed = ::LoadBitmap(hInst, MAKEINTRESOURCE(IDB_TREE_GLYPH_COLLAPSED));
    m_hExpanded = ::LoadBitmap(hInst, MAKEINTRESOURCE(IDB_TREE_GLYPH_EXPANDED));
}

CMyTreeCtr::~CMyTreeCtr()
{
    // The window is destroyed first, so OnDestroy frees the item records while the critical
    // sections still exist. The glyphs and sections go afterwards.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hCollapsed)
        ::DeleteObject(m_hCollapsed);
    if (m_hExpanded)
        ::DeleteObject(m_hExpanded);
    DeleteCriticalSection(&m_csRecv);
    DeleteCriticalSection(&m_csBroadcast);
    DeleteCriticalSection(&m_csSpeakers);
    DeleteCriticalSection(&m_csChairs);
}

void CMyTreeCtr::OnDestroy()
{
    // The items' records are the tree's: free them before the control goes.
    ForEachChild(TVI_ROOT, [this](HTREEITEM h) { FreeItemData(h); });
    // The own node pointed into a record that was just freed, so it is cleared.
    m_pOwnNode = NULL;
    CTreeCtrl::OnDestroy();
}

// --- Walks -----------------------------------------------------------------------------------------------------

template <class Accept>
HTREEITEM CMyTreeCtr::FindItemFrom(HTREEITEM hFirst, bool bDeep, Accept accept) const
{
    // The search is depth-first and pre-order. Each sibling is tested, then its subtree when bDeep
    // is set, before moving on, and the first accepted item wins.
    for (HTREEITEM h = hFirst; h != NULL; h = GetNextSiblingItem(h))
    {
        if (accept(h))
            return h;
        HTREEITEM hFound = bDeep ? FindItemFrom(GetChildItem(h), true, accept) : NULL;
        if (hFound)
            return hFound;
    }
    return NULL;
}

template <class Visit>
void CMyTreeCtr::ForEachChild(HTREEITEM hParent, Visit visit)
{
    // TVI_ROOT stands for the top-level items. The next sibling is read before visit runs, so
    // visit may delete the current item without breaking the walk.
    HTREEITEM h = hParent == TVI_ROOT ? GetRootItem() : GetChildItem(hParent);
    while (h != NULL)
    {
        HTREEITEM hNext = GetNextSiblingItem(h);
        visit(h);
        h = hNext;
    }
}

// --- Item data ---------------------------------------------------------------------------------------------

TreeItemData* CMyTreeCtr::GetTreeData(HTREEITEM hItem) const
{
    // Without a window there is no item data, so NULL is returned.
    if (hItem == NULL || m_hWnd == NULL)
        return NULL;
    return (TreeItemData*)GetItemData(hItem);
}

UserNode* CMyTreeCtr::GetItemUser(HTREEITEM hItem) const
{
    TreeItemData* pData = GetTreeData(hItem);
    // The record's kind decides how pNode is cast. A group item gives NULL here.
    return (pData && pData->bKind == TREE_ITEM_USER) ? (UserNode*)pData->pNode : NULL;
}

UserNode* CMyTreeCtr::GetItemUserOf(HTREEITEM hItem, uint16_t wUserID) const
{
    UserNode* pNode = GetItemUser(hItem);
    return (pNode && pNode->wUserID == wUserID) ? pNode : NULL;
}

const OrgNode* CMyTreeCtr::GetGroupNode(HTREEITEM hItem) const
{
    TreeItemData* pData = GetTreeData(hItem);
    return (pData && pData->bKind == TREE_ITEM_GROUP) ? (const OrgNode*)pData->pNode : NULL;
}

void CMyTreeCtr::FreeItemData(HTREEITEM hItem)
{
    // Records are freed post-order: children first, then this item. The item data is zeroed before
    // the delete so later lookups see NULL rather than freed memory. The tree item itself is not
    // removed here.
    ForEachChild(hItem, [this](HTREEITEM hChild) { FreeItemData(hChild); });
    TreeItemData* pData = GetTreeData(hItem);
    if (pData == NULL)
        return;
    SetItemData(hItem, 0);
    if (pData->bKind == TREE_ITEM_USER)
    {
        // Freeing the record the own node points at clears m_pOwnNode, which DeleteItemAndData
        // then repoints.
        if (pData->pNode == m_pOwnNode)
            m_pOwnNode = NULL;
        delete (UserNode*)pData->pNode;
    }
    else
        delete (OrgNode*)pData->pNode;
    delete pData;
}

void CMyTreeCtr::DeleteItemAndData(HTREEITEM hItem)
{
    // The records are freed before DeleteItem removes the item and its children. The own node is
    // repointed only if the freed subtree held it.
    FreeItemData(hItem);
    DeleteItem(hItem);
    if (m_pOwnNode == NULL)
        RepointOwnNode();
}

void CMyTreeCtr::DeleteSubtree(HTREEITEM hItem)
{
    DeleteItemAndData(hItem);
}

// The own node must never outlive its item: when the appearance it belonged to is gone, the menus read the
// appearance under the own group, else any remaining one.
void CMyTreeCtr::RepointOwnNode()
{
    m_pOwnNode = NULL;
    if (m_wUserID == 0)
        return;
    // The fallback is the own user's first appearance in tree order. It is replaced by a direct
    // child of that appearance's group when one exists.
    UserNode* pAny = FindUserNode(m_wUserID);
    if (pAny == NULL)
        return;
    m_pOwnNode = pAny;
    HTREEITEM hGroup = FindGroupItem(pAny->nGroupKey);
    if (hGroup == NULL)
        return;
    HTREEITEM hOwn = FindItemFrom(GetChildItem(hGroup), false,
                                  [this](HTREEITEM h) { return GetItemUserOf(h, m_wUserID) != NULL; });
    if (hOwn != NULL)
        m_pOwnNode = GetItemUser(hOwn);
}

// --- Groups --------------------------------------------------------------------------------------------------

HTREEITEM CMyTreeCtr::FindGroupItem(int nKey, HTREEITEM hFrom) const
{
    if (m_hWnd == NULL)
        return NULL;
    // NULL or TVI_ROOT searches the whole tree. Any other hFrom searches only below it, not hFrom
    // itself. The first group with the id in pre-order is returned.
    HTREEITEM hFirst = (hFrom == TVI_ROOT || hFrom == NULL) ? GetRootItem() : GetChildItem(hFrom);
    return FindItemFrom(hFirst, true, [this, nKey](HTREEITEM h) {
        const OrgNode* pGroup = GetGroupNode(h);
        return pGroup && pGroup->nGroupID == nKey;
    });
}

void CMyTreeCtr::DeleteGroupItem(HTREEITEM hItem)
{
    if (hItem != NULL)
        DeleteItemAndData(hItem);
}

namespace
{
HTREEITEM InsertGroup(CMyTreeCtr* pTree, const OrgNode& group, HTREEITEM hParent)
{
    OrgNode* pNode = new OrgNode(group);
    // The item owns this copy. Forcing the last byte of the name to 0 keeps the label terminated
    // even if the source filled the field. If the insert fails, both allocations are freed and
    // NULL is returned.
    pNode->szName[sizeof(pNode->szName) - 1] = 0;
    TreeItemData* pData = new TreeItemData{TREE_ITEM_GROUP, pNode};
    HTREEITEM hItem = pTree->InsertItem(pNode->szName, hParent, TVI_LAST);
    if (hItem == NULL)
    {
        delete pNode;
        delete pData;
        return NULL;
    }
    pTree->SetItemData(hItem, (DWORD_PTR)pData);
    return hItem;
}
} // namespace

HTREEITEM CMyTreeCtr::InsertRootGroup(const OrgNode& group)
{
    // A group with the same id anywhere in the tree is deleted first, with every subgroup and user
    // appearance below it. Repeated inserts therefore replace rather than duplicate.
    DeleteGroupItem(FindGroupItem(group.nGroupID));
    return InsertGroup(this, group, TVI_ROOT);
}

HTREEITEM CMyTreeCtr::InsertSubGroup(const OrgNode& group, HTREEITEM hParent)
{
    if (hParent == NULL)
        return NULL;
    // Only a same-id group below hParent is replaced. An equal id elsewhere in the tree stays.
    DeleteGroupItem(FindGroupItem(group.nGroupID, hParent));
    return InsertGroup(this, group, hParent);
}

void CMyTreeCtr::SetGroupName(HTREEITEM hItem, const char* pszName)
{
    TreeItemData* pData = GetTreeData(hItem);
    if (pData == NULL || pData->bKind != TREE_ITEM_GROUP)
        return;
    OrgNode* pGroup = (OrgNode*)pData->pNode;
    // The name is cut at a character boundary to fit szName, and the item text is set from the
    // stored name so the two stay equal.
    CopyTreeText(pszName, pGroup->szName, sizeof(pGroup->szName));
    SetItemText(hItem, pGroup->szName);
    InvalidateItem(hItem);
}

namespace
{
void Relabel(CMyTreeCtr* pTree, HTREEITEM hItem, size_t nMembers)
{
    const OrgNode* pGroup = pTree->GetGroupNode(hItem);
    if (pGroup == NULL)
        return;
    char szBase[TREE_NAME_SIZE];
    char szLabel[TREE_NAME_SIZE];
    // Everything from the first "(" is dropped and the new count is appended. Example: "Sales(3)"
    // with 5 members becomes "Sales(5)". The name is rewritten only when the text actually
    // changes, which avoids a repaint.
    GroupLabelBase(pGroup->szName, szBase, sizeof(szBase));
    FormatGroupLabel(szBase, (int)nMembers, szLabel, sizeof(szLabel));
    if (strcmp(szLabel, pGroup->szName) != 0)
        pTree->SetGroupName(hItem, szLabel);
}
} // namespace

// Collects the distinct user ids below a group and labels every group on the way with its own count.
void CMyTreeCtr::CountMembers(HTREEITEM hItem, std::set<uint16_t>& members)
{
    // A user child adds its id. Any other child is counted recursively into its own set,
    // relabelled with that count, and merged in. Because the sets keep distinct ids, a user shown
    // in two subgroups counts once in their parent.
    ForEachChild(hItem, [this, &members](HTREEITEM hChild) {
        UserNode* pUser = GetItemUser(hChild);
        if (pUser != NULL)
        {
            members.insert(pUser->wUserID);
            return;
        }
        std::set<uint16_t> childMembers;
        CountMembers(hChild, childMembers);
        Relabel(this, hChild, childMembers.size());
        members.insert(childMembers.begin(), childMembers.end());
    });
}

void CMyTreeCtr::RefreshGroupCounts()
{
    if (m_hWnd == NULL)
        return;
    // Only top-level groups start a count; top-level user items are skipped. Every call recounts
    // the whole tree.
    ForEachChild(TVI_ROOT, [this](HTREEITEM h) {
        if (GetGroupNode(h) == NULL)
            return;
        std::set<uint16_t> members;
        CountMembers(h, members);
        Relabel(this, h, members.size());
    });
}

// --- Users ---------------------------------------------------------------------------------------------------

HTREEITEM CMyTreeCtr::InsertUserItem(UserNode* pNode, HTREEITEM hParent)
{
    if (pNode == NULL)
        return NULL;
    if (hParent == NULL)
        hParent = TVI_ROOT;
    // The tree takes ownership of pNode and frees it if the insert fails. The own user is placed
    // first among its siblings, and everyone else is appended.
    const bool bOwn = m_wUserID != 0 && pNode->wUserID == m_wUserID;
    TreeItemData* pData = new TreeItemData{TREE_ITEM_USER, pNode};
    HTREEITEM hItem = InsertItem(pNode->szName, hParent, bOwn ? TVI_FIRST : TVI_LAST);
    if (hItem == NULL)
    {
        delete pNode;
        delete pData;
        return NULL;
    }
    SetItemData(hItem, (DWORD_PTR)pData);
    if (bOwn)
        m_pOwnNode = pNode;
    // Counts and the group row are refreshed only when the parent is a group.
    if (hParent != TVI_ROOT && GetGroupNode(hParent) != NULL)
    {
        RefreshGroupCounts();
        InvalidateItem(hParent);
    }
    return hItem;
}

void CMyTreeCtr::RemoveUserUnder(uint16_t wUserID, HTREEITEM hGroup)
{
    if (hGroup == NULL)
        return;
    // Only direct children of the group are checked, so appearances in its subgroups stay. Every
    // match is removed, then counts are refreshed.
    ForEachChild(hGroup, [this, wUserID](HTREEITEM h) {
        if (GetItemUserOf(h, wUserID) != NULL)
            DeleteItemAndData(h);
    });
    RefreshGroupCounts();
}

HTREEITEM CMyTreeCtr::CopyUserUnder(const UserNode& node, HTREEITEM hGroup)
{
    if (hGroup == NULL)
        return NULL;
    // The copy is made before the removal because node may be a record under hGroup that
    // RemoveUserUnder frees. The result is a single appearance of the user directly under the
    // group.
    UserNode* pCopy = new UserNode(node);
    RemoveUserUnder(node.wUserID, hGroup);
    return InsertUserItem(pCopy, hGroup);
}

HTREEITEM CMyTreeCtr::FindUserItem(uint16_t wUserID) const
{
    if (m_hWnd == NULL)
        return NULL;
    // Returns the user's first appearance in pre-order, or NULL.
    return FindItemFrom(GetRootItem(), true,
                        [this, wUserID](HTREEITEM h) { return GetItemUserOf(h, wUserID) != NULL; });
}

UserNode* CMyTreeCtr::FindUserNode(uint16_t wUserID) const
{
    return GetItemUser(FindUserItem(wUserID));
}

std::vector<HTREEITEM> CMyTreeCtr::FindUserItems(uint16_t wUserID) const
{
    std::vector<HTREEITEM> items;
    if (m_hWnd)
        FindItemFrom(GetRootItem(), true, [&](HTREEITEM h) {
            if (GetItemUserOf(h, wUserID) != NULL)
                items.push_back(h);
            return false; // every item is visited
        });
    return items;
}

void CMyTreeCtr::DeleteUser(uint16_t wUserID)
{
    // The user leaves the chair, mask and speaker collections before every appearance is deleted.
    // Counts are refreshed only if an item was actually removed.
    RemoveChair(wUserID);
    {
        CAutoLock lock(&m_csRecv);
        m_recvMasks.erase(wUserID);
    }
    {
        CAutoLock lock(&m_csBroadcast);
        m_broadcastMasks.erase(wUserID);
    }
    RemoveSpeaker(wUserID);
    std::vector<HTREEITEM> items = FindUserItems(wUserID);
    for (HTREEITEM h : items)
        DeleteItemAndData(h);
    if (!items.empty())
        RefreshGroupCounts();
}

void CMyTreeCtr::DeleteAllUserItems()
{
    if (m_hWnd != NULL)
        ForEachChild(TVI_ROOT, [this](HTREEITEM h) {
            FreeItemData(h);
            DeleteItem(h);
        });
    m_pOwnNode = NULL;
    // A new login reports every state afresh: nothing of the old one may count against the limits.
    {
        CAutoLock lock(&m_csRecv);
        m_recvMasks.clear();
    }
    {
        CAutoLock lock(&m_csBroadcast);
        m_broadcastMasks.clear();
    }
    {
        CAutoLock lock(&m_csSpeakers);
        m_speakers.clear();
    }
    {
        CAutoLock lock(&m_csChairs);
        m_chairs.clear();
    }
}

void CMyTreeCtr::InvalidateItem(HTREEITEM hItem)
{
    CRect rc;
    // FALSE asks for the whole row rather than only the text, and nothing happens for an item that
    // is not laid out.
    if (hItem != NULL && m_hWnd != NULL && GetItemRect(hItem, &rc, FALSE))
        InvalidateRect(&rc, FALSE);
}

void CMyTreeCtr::SetLeadState(uint16_t wUserID, uint8_t bState)
{
    for (HTREEITEM h : FindUserItems(wUserID))
    {
        // Every appearance of the user gets the same state, so the copies stay in step.
        GetItemUser(h)->bLeadState = bState;
        InvalidateItem(h);
    }
}

void CMyTreeCtr::SetSpeakState(uint16_t wUserID, uint8_t bState)
{
    for (HTREEITEM h : FindUserItems(wUserID))
    {
        GetItemUser(h)->bSpeakState = bState;
        InvalidateItem(h);
    }
    // A nonzero speak state adds the user to the speakers once; 0 removes them.
    if (bState != 0)
        AddSpeaker(wUserID);
    else
        RemoveSpeaker(wUserID);
}

void CMyTreeCtr::SetRecvBit(uint16_t wMediaID, BOOL bOn)
{
    // A media id holds the user id rounded down to a multiple of 8 plus a camera index in its low
    // three bits. Example: 21 gives user 16 and bit 1 << 5 = 0x20.
    const uint16_t wUserID = (uint16_t)(wMediaID - wMediaID % 8);
    const uint8_t bit = (uint8_t)(1u << (wMediaID % 8));
    std::vector<HTREEITEM> items = FindUserItems(wUserID);
    uint8_t bMask = 0;
    for (HTREEITEM h : items)
    {
        UserNode* pNode = GetItemUser(h);
        pNode->bRecvMask = bOn ? (uint8_t)(pNode->bRecvMask | bit) : (uint8_t)(pNode->bRecvMask & ~bit);
        // All appearances carry the same mask, so the last one read is stored. Nothing is stored
        // when the user has no appearance.
        bMask = pNode->bRecvMask;
        InvalidateItem(h);
    }
    // Receiving one's own camera never counts against the receive limit.
    if (!items.empty() && wUserID != m_wUserID)
        StoreRecvMask(wUserID, bMask);
}

void CMyTreeCtr::SetBroadcastBit(uint16_t wMediaID, BOOL bOn)
{
    const uint16_t wUserID = (uint16_t)(wMediaID - wMediaID % 8);
    const uint8_t bit = (uint8_t)(1u << (wMediaID % 8));
    std::vector<HTREEITEM> items = FindUserItems(wUserID);
    uint8_t bMask = 0;
    for (HTREEITEM h : items)
    {
        UserNode* pNode = GetItemUser(h);
        pNode->bBroadcastMask =
            bOn ? (uint8_t)(pNode->bBroadcastMask | bit) : (uint8_t)(pNode->bBroadcastMask & ~bit);
        bMask = pNode->bBroadcastMask;
        InvalidateItem(h);
    }
    // Unlike receptions, the own user's broadcasts are stored too.
    if (!items.empty())
        StoreBroadcastMask(wUserID, bMask);
}

// --- Panel operations ---------------------------------------------------------------------------------------

void CMyTreeCtr::AddRequestGroup()
{
    OrgNode group = {};
    group.nParentID = 0;
    // The request group is a top-level group whose id and order are both REQUEST_GROUP_KEY.
    // Inserting it again replaces the existing one with everything below it.
    group.nOrder = REQUEST_GROUP_KEY;
    group.nGroupID = REQUEST_GROUP_KEY;
    CopyTreeText(GetLangString("IDS_CHAIR_SPEEK_REQ"), group.szName, sizeof(group.szName));
    InsertRootGroup(group);
}

void CMyTreeCtr::PlaceUser(const UserNode& node)
{
    HTREEITEM hGroup = FindGroupItem(node.nGroupKey);
    // The own user always gets a top-level appearance, and a second one under its group when that
    // group exists. Anyone else goes under their group, or to the top level when the group is
    // missing.
    if (m_wUserID != 0 && node.wUserID == m_wUserID)
    {
        InsertUserItem(new UserNode(node), TVI_ROOT);
        if (hGroup)
            CopyUserUnder(node, hGroup);
    }
    else if (hGroup)
        CopyUserUnder(node, hGroup);
    else
        InsertUserItem(new UserNode(node), TVI_ROOT);
}

void CMyTreeCtr::AddUser(const ConfUserInfo& info)
{
    UserNode node;
    UserNodeFromInfo(info, &node);
    // Speak state 2 counts as a speaker and user type 0 as a chair. A nonzero broadcast mask is
    // stored, while the receive mask is not stored here.
    if (node.bSpeakState == 2)
        AddSpeaker(node.wUserID);
    if (node.bUserType == 0)
        AddChair(node.wUserID);
    if (node.bBroadcastMask != 0)
        StoreBroadcastMask(node.wUserID, node.bBroadcastMask);
    PlaceUser(node);
    // When the request group is missing, FindGroupItem gives NULL and CopyUserUnder does nothing.
    if (IsActiveUser(node))
        CopyUserUnder(node, FindGroupItem(REQUEST_GROUP_KEY));
}

void CMyTreeCtr::UpdateUserInfo(const ConfUserInfo& info)
{
    for (HTREEITEM h : FindUserItems(info.wUserID))
    {
        UserNode* pNode = GetItemUser(h);
        // Every appearance gets the new name, cut to fit, and the new state.
        CopyTreeText(info.szUserName, pNode->szName, sizeof(pNode->szName));
        SetItemText(h, pNode->szName);
        UserNodeStateFromInfo(info, pNode);
        InvalidateItem(h);
    }
}

void CMyTreeCtr::MoveToRequestGroup(const UserNode& node)
{
    HTREEITEM hRequest = FindGroupItem(REQUEST_GROUP_KEY);
    if (IsActiveUser(node) && hRequest != NULL)
        CopyUserUnder(node, hRequest);
}

void CMyTreeCtr::RemoveFromRequestGroup(uint16_t wUserID)
{
    HTREEITEM hRequest = FindGroupItem(REQUEST_GROUP_KEY);
    if (wUserID != 0 && hRequest != NULL)
        RemoveUserUnder(wUserID, hRequest);
}

void CMyTreeCtr::RegroupAfterStateChange(uint16_t wUserID, uint8_t bOld, uint8_t bNew, uint8_t bOtherState,
                                         uint8_t bUserType)
{
    // The first node carries the new state now (it may have been freed meanwhile, so read it again).
    UserNode* pNode = FindUserNode(wUserID);
    // The user moves to the request group when the changed state turns on, or while the other
    // state is still on. The user leaves it only when both states are off and the user type is not
    // 0.
    if (((bNew != 0 && bOld == 0) || bOtherState != 0) && pNode != NULL)
        MoveToRequestGroup(UserNode(*pNode));
    if (bNew == 0 && bOld != 0 && bOtherState == 0 && bUserType != 0)
        RemoveFromRequestGroup(wUserID);
}

void CMyTreeCtr::SetUserSpeakState(uint16_t wUserID, uint8_t bState)
{
    UserNode* pNode = FindUserNode(wUserID);
    if (pNode == NULL)
        return;
    // The old values must be copied before SetSpeakState overwrites every appearance.
    const UserNode old = *pNode;
    SetSpeakState(wUserID, bState);
    if (old.bSpeakState != bState)
        RegroupAfterStateChange(wUserID, old.bSpeakState, bState, old.bLeadState, old.bUserType);
}

void CMyTreeCtr::SetUserLeadState(uint16_t wUserID, uint8_t bState)
{
    UserNode* pNode = FindUserNode(wUserID);
    if (pNode == NULL)
        return;
    const UserNode old = *pNode;
    SetLeadState(wUserID, bState);
    if (old.bLeadState != bState)
        RegroupAfterStateChange(wUserID, old.bLeadState, bState, old.bSpeakState, old.bUserType);
}

void CMyTreeCtr::SetUserType(uint16_t wUserID, uint8_t bType)
{
    UserNode* pNode = FindUserNode(wUserID);
    if (pNode == NULL)
        return;
    // The copy is needed because DeleteUser frees every appearance and clears the user from all
    // collections. The user is then placed again and the collections are refilled from the copy.
    UserNode copy = *pNode;
    copy.bUserType = bType;
    DeleteUser(wUserID);
    PlaceUser(copy);
    if (IsActiveUser(copy))
        MoveToRequestGroup(copy);
    // The user keeps its speech, broadcasts and receptions: they still count against the room's limits.
    if (copy.bSpeakState != 0)
        AddSpeaker(wUserID);
    if (copy.bBroadcastMask != 0)
        StoreBroadcastMask(wUserID, copy.bBroadcastMask);
    // As in SetRecvBit, the own user's receptions are never stored.
    if (copy.bRecvMask != 0 && wUserID != m_wUserID)
        StoreRecvMask(wUserID, copy.bRecvMask);
    if (bType == 0)
        AddChair(wUserID);
    else
        RemoveChair(wUserID);
}

void CMyTreeCtr::UpdateOwnDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bDevice)
{
    for (HTREEITEM h : FindUserItems(m_wUserID))
    {
        UserNode* pNode = GetItemUser(h);
        pNode->bVideoMask = bVideoMask;
        pNode->bAudio = bAudio;
        pNode->bVideoCount = bVideoCount;
        pNode->bDevice = bDevice;
        InvalidateItem(h);
    }
}

void CMyTreeCtr::MarkSpeakRequests()
{
    HTREEITEM hRequest = FindGroupItem(REQUEST_GROUP_KEY);
    if (hRequest == NULL)
        return;
    // The request group's name goes back to the plain localized text, and the recount then appends
    // the current count.
    SetGroupName(hRequest, GetLangString("IDS_CHAIR_SPEEK_REQ"));
    RefreshGroupCounts();
}

BOOL CMyTreeCtr::IsVideoReceived(uint16_t wMediaID) const
{
    // The first appearance's mask is read, using the same id split as SetRecvBit.
    UserNode* pNode = FindUserNode((uint16_t)(wMediaID - wMediaID % 8));
    return pNode != NULL && (pNode->bRecvMask & (1u << (wMediaID % 8))) != 0;
}

void CMyTreeCtr::FillAtLogin(const OrgNode* pOrgs, int nOrgs, const ConfUserInfo* pUsers, int nUsers)
{
    // The request group is added first. Groups are inserted in the given order, so a parent must
    // come before its children. Counts are refreshed before any user arrives, so every group shows
    // "(0)", and AddUser refreshes them again as users are placed.
    AddRequestGroup();
    for (int i = 0; i < nOrgs; i++)
    {
        OrgNode org = OrgRecordForTree(pOrgs[i]);
        if (org.nParentID == TOP_GROUP_PARENT_KEY)
            InsertRootGroup(org);
        else
        {
            // A group whose parent has not arrived yet is dropped.
            HTREEITEM hParent = FindGroupItem(org.nParentID);
            if (hParent != NULL)
                InsertSubGroup(org, hParent);
        }
    }
    RefreshGroupCounts();
    for (int i = 0; i < nUsers; i++)
        AddUser(UserRecordForTree(pUsers[i]));
}

// --- Collections --------------------------------------------------------------------------------------------

int CMyTreeCtr::CountReceivedVideos()
{
    // The result is the total number of set bits over all users. Example: masks 0x03 and 0x10 give
    // 3.
    CAutoLock lock(&m_csRecv);
    int n = 0;
    for (const auto& entry : m_recvMasks)
        n += BitCount(entry.second);
    return n;
}

int CMyTreeCtr::CountBroadcastVideos()
{
    CAutoLock lock(&m_csBroadcast);
    int n = 0;
    for (const auto& entry : m_broadcastMasks)
        n += BitCount(entry.second);
    return n;
}

int CMyTreeCtr::GetSpeakerCount()
{
    CAutoLock lock(&m_csSpeakers);
    return (int)m_speakers.size();
}

int CMyTreeCtr::GetChairCount()
{
    CAutoLock lock(&m_csChairs);
    return (int)m_chairs.size();
}

void CMyTreeCtr::AddSpeaker(uint16_t wUserID)
{
    CAutoLock lock(&m_csSpeakers);
    // Speakers and chairs are kept as vectors without duplicates, so their sizes are the counts.
    if (std::find(m_speakers.begin(), m_speakers.end(), wUserID) == m_speakers.end())
        m_speakers.push_back(wUserID);
}

void CMyTreeCtr::RemoveSpeaker(uint16_t wUserID)
{
    CAutoLock lock(&m_csSpeakers);
    m_speakers.erase(std::remove(m_speakers.begin(), m_speakers.end(), wUserID), m_speakers.end());
}

void CMyTreeCtr::AddChair(uint16_t wUserID)
{
    CAutoLock lock(&m_csChairs);
    if (std::find(m_chairs.begin(), m_chairs.end(), wUserID) == m_chairs.end())
        m_chairs.push_back(wUserID);
}

void CMyTreeCtr::RemoveChair(uint16_t wUserID)
{
    CAutoLock lock(&m_csChairs);
    m_chairs.erase(std::remove(m_chairs.begin(), m_chairs.end(), wUserID), m_chairs.end());
}

bool CMyTreeCtr::HasSpeaker(uint16_t wUserID)
{
    CAutoLock lock(&m_csSpeakers);
    return std::find(m_speakers.begin(), m_speakers.end(), wUserID) != m_speakers.end();
}

bool CMyTreeCtr::HasChair(uint16_t wUserID)
{
    CAutoLock lock(&m_csChairs);
    return std::find(m_chairs.begin(), m_chairs.end(), wUserID) != m_chairs.end();
}

void CMyTreeCtr::StoreRecvMask(uint16_t wUserID, uint8_t bMask)
{
    CAutoLock lock(&m_csRecv);
    m_recvMasks[wUserID] = bMask;
}

void CMyTreeCtr::StoreBroadcastMask(uint16_t wUserID, uint8_t bMask)
{
    CAutoLock lock(&m_csBroadcast);
    m_broadcastMasks[wUserID] = bMask;
}

int CMyTreeCtr::GetStoredRecvMask(uint16_t wUserID)
{
    CAutoLock lock(&m_csRecv);
    auto it = m_recvMasks.find(wUserID);
    // -1 means no entry, which is distinct from a stored mask of 0.
    return it == m_recvMasks.end() ? -1 : it->second;
}

int CMyTreeCtr::GetStoredBroadcastMask(uint16_t wUserID)
{
    CAutoLock lock(&m_csBroadcast);
    auto it = m_broadcastMasks.find(wUserID);
    return it == m_broadcastMasks.end() ? -1 : it->second;
}

void CMyTreeCtr::ClearScreenMarks()
{
    m_screenControl.clear();
}
