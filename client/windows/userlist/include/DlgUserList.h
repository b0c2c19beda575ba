// CDlgUserList: the user-list panel of the main dialog; the only way from the rest of the program to the
// participant tree.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "TreePanelLook.h"

#include "ConfCommand.h"
#include "Moothub.h"
#include "MyTreeCtr.h"
#include "UserListHost.h"
#include "UserNode.h"

class CDlgUserList : public CDialog
{
public:
    explicit CDlgUserList(CWnd* pParent);
    virtual ~CDlgUserList();
    enum
    {
        IDD = 157,
        IDC_COVER = 1008,
        IDC_TREE = 1233,
        IDB_SCROLL = 133,
        IDB_TOP_EDGE = 341,
        IDB_BOTTOM_EDGE = 342,
    };

    // The main frame's services for the chair actions and the painting (not owned).
    void SetHost(IUserListHost* pHost) { m_tree.SetHost(pHost); }

    // --- Operations ------------------------------------------------------------------------------------
    // Only when no own user is set yet: remembers it and gives the tree the id and the command interface.
    void SetOwnUser(uint16_t wUserID, IConfCommand* pSink);
    // Forgets the own user (before a relogin); the tree keeps the given command interface.
    void ClearOwnUser(IConfCommand* pSink = NULL);
    void AddRequestGroup() { m_tree.AddRequestGroup(); }
    void AddGroup(const OrgNode* pGroup);
    void AddSubGroup(const OrgNode* pGroup, HTREEITEM hParent);
    HTREEITEM FindGroup(int nKey) const { return m_tree.FindGroupItem(nKey); }
    // The record's group id must already be a key (UserRecordForTree); the record is not changed.
    void AddUser(const ConfUserInfo* pInfo);
    void RemoveUser(uint16_t wUserID) { m_tree.RemoveUser(wUserID); }
    void UpdateUserInfo(const ConfUserInfo* pInfo);
    void SetUserSpeakState(uint16_t wUserID, uint8_t bState) { m_tree.SetUserSpeakState(wUserID, bState); }
    void SetUserLeadState(uint16_t wUserID, uint8_t bState) { m_tree.SetUserLeadState(wUserID, bState); }
    void SetUserType(uint16_t wUserID, uint8_t bType) { m_tree.SetUserType(wUserID, bType); }
    void SetUserBroadcast(uint16_t wMediaID, BOOL bOn) { m_tree.SetBroadcastBit(wMediaID, bOn); }
    void SetUserRecvVideo(uint16_t wMediaID, BOOL bOn) { m_tree.SetRecvBit(wMediaID, bOn); }
    BOOL IsVideoReceived(uint16_t wMediaID) const { return m_tree.IsVideoReceived(wMediaID); }
    // Two further values of the caller (audio device count and index) are not shown here.
    void UpdateOwnDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bDevice, uint8_t = 0,
                         uint8_t = 0)
    {
        m_tree.UpdateOwnDevice(bVideoMask, bAudio, bVideoCount, bDevice);
    }
    void RemoveAllUsers() { m_tree.DeleteAllUserItems(); }
    void RefreshGroupCounts() { m_tree.RefreshGroupCounts(); }
    void MarkSpeakRequests() { m_tree.MarkSpeakRequests(); }
    // Copies the selected user's first node and returns its id; 0 (nothing copied) when there is none.
    uint16_t GetSelectedUser(UserNode* pNode);
    UserNode* FindUserNode(uint16_t wUserID) const { return m_tree.FindUserNode(wUserID); }
    int GetSpeakerCount() { return m_tree.GetSpeakerCount(); }
    int GetChairCount() { return m_tree.GetChairCount(); }
    void ClearScreenMarks() { m_tree.ClearScreenMarks(); }
    // The same operations on records passed by reference.
    void AddGroup(const OrgNode& group) { AddGroup(&group); }
    void AddSubGroup(const OrgNode& group, HTREEITEM hParent) { AddSubGroup(&group, hParent); }
    void AddUser(const ConfUserInfo& info) { AddUser(&info); }
    void UpdateUserInfo(const ConfUserInfo& info) { UpdateUserInfo(&info); }
    // The whole tree at login from the conference's own records (they are not changed).
    void FillAtLogin(const OrgNode* pOrgs, int nOrgs, const ConfUserInfo* pUsers, int nUsers)
    {
        m_tree.FillAtLogin(pOrgs, nOrgs, pUsers, nUsers);
    }

    // After a skin change: new scroll-bar picture and edges.
    void ReloadSkin();

    CMyTreeCtr& GetTree() { return m_tree; }
    uint16_t GetOwnUserID() const { return m_wOwnUserID; }
    BOOL HasScrollFrame() const { return m_frame.IsAttached(); }

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void LayoutPanel(int cx, int cy);
    void FreeBitmaps();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CMyTreeCtr m_tree;
    uint16_t m_wOwnUserID;
    CSize m_sizeLast;
    CTreePanelFrame m_frame;
    HBITMAP m_hScroll;
    HBITMAP m_hTopEdge;
    HBITMAP m_hBottomEdge;
};
