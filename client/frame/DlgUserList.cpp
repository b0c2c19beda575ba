// CDlgUserList: the user list's placeholder: group items by key and recorded calls.
#include "DlgUserList.h"

// Until SetOwnUser, the own user is 0 and there is no command interface.
CDlgUserList::CDlgUserList(CWnd* pParent) : CShellPanel("CDlgUserList", IDD), m_wOwnUserID(0), m_pCommand(NULL)
{
    (void)pParent;
}

// The command pointer is only kept, not owned; ClearOwnUser drops it again.
void CDlgUserList::SetOwnUser(uint16_t wUserID, IConfCommand* pCommand)
{
    m_wOwnUserID = wUserID;
    m_pCommand = pCommand;
    Record("SetOwnUser %u", wUserID);
}

void CDlgUserList::ClearOwnUser()
{
    m_wOwnUserID = 0;
    m_pCommand = NULL;
    Record("ClearOwnUser");
}

void CDlgUserList::AddRequestGroup()
{
    // The request group is key 4 in the same map as the organisation groups, so a group whose ID
    // is 4 shares its entry.
    m_groups[4] = 4;
    Record("AddRequestGroup");
}

void CDlgUserList::AddGroup(const OrgNode& group)
{
    m_groups[group.nGroupID] = group.nGroupID;
    Record("AddGroup %d %.64s", group.nGroupID, group.szName);
}

// For example, key 4 gives handle 0x10004, and an unknown key gives NULL.
HTREEITEM CDlgUserList::FindGroup(int nGroupKey)
{
    std::map<int, int>::const_iterator it = m_groups.find(nGroupKey);
    // Item handles stand for the group keys (key + 0x10000, so that none is null).
    return it == m_groups.end() ? NULL : (HTREEITEM)(INT_PTR)(it->second + 0x10000);
}

void CDlgUserList::AddSubGroup(const OrgNode& group, HTREEITEM hParent)
{
    // Sub-groups go into the same flat map; the parent appears only in the record, decoded by
    // subtracting 0x10000.
    m_groups[group.nGroupID] = group.nGroupID;
    Record("AddSubGroup %d %.64s under %d", group.nGroupID, group.szName, (int)((INT_PTR)hParent - 0x10000));
}

// From here, methods that keep no state only record their call.
void CDlgUserList::RefreshGroupCounts()
{
    Record("RefreshGroupCounts");
}

void CDlgUserList::AddUser(const ConfUserInfo& user)
{
    Record("AddUser %u %.64s group=%d", user.wUserID, user.szUserName, user.nGroupID);
}

void CDlgUserList::RemoveUser(uint16_t wUserID)
{
    Record("RemoveUser %u", wUserID);
}

void CDlgUserList::RemoveAllUsers()
{
    Record("RemoveAllUsers");
}

void CDlgUserList::UpdateUserInfo(const ConfUserInfo& user)
{
    Record("UpdateUserInfo %u", user.wUserID);
}

void CDlgUserList::SetUserSpeakState(uint16_t wUserID, uint8_t bState)
{
    Record("SetUserSpeakState %u %u", wUserID, bState);
}

void CDlgUserList::SetUserLeadState(uint16_t wUserID, uint8_t bState)
{
    Record("SetUserLeadState %u %u", wUserID, bState);
}

void CDlgUserList::SetUserType(uint16_t wUserID, uint8_t bType)
{
    Record("SetUserType %u %u", wUserID, bType);
}

void CDlgUserList::SetUserBroadcast(uint16_t wMediaID, BOOL bOn)
{
    Record("SetUserBroadcast %u %d", wMediaID, bOn);
}

void CDlgUserList::SetUserRecvVideo(uint16_t wMediaID, BOOL bOn)
{
    // The last value given for a media ID replaces any earlier one.
    m_received[wMediaID] = bOn;
    Record("SetUserRecvVideo %u %d", wMediaID, bOn);
}

BOOL CDlgUserList::IsVideoReceived(uint16_t wMediaID)
{
    std::map<uint16_t, BOOL>::const_iterator it = m_received.find(wMediaID);
    // An unknown media ID counts as not received.
    return it != m_received.end() && it->second;
}

void CDlgUserList::UpdateOwnDevice(const uint8_t* pDevice6)
{
    // pDevice6 must point to at least six readable bytes.
    Record("UpdateOwnDevice %u %u %u %u %u %u", pDevice6[0], pDevice6[1], pDevice6[2], pDevice6[3], pDevice6[4],
           pDevice6[5]);
}
