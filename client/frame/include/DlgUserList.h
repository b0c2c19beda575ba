// CDlgUserList: placeholder of the user-list panel until its own class is wired in: keeps the groups it
// was given (so that sub-groups find their parents) and records every call.
#pragma once

#include <afxwin.h>
#include <commctrl.h>
#include <stdint.h>
#include <map>
#include "ConfCommand.h"
#include "Moothub.h"
#include "ShellPanel.h"

class CDlgUserList : public CShellPanel
{
public:
    explicit CDlgUserList(CWnd* pParent);
    enum
    {
        IDD = 157
    };

    void SetOwnUser(uint16_t wUserID, IConfCommand* pCommand);
    void ClearOwnUser();
    void AddRequestGroup();
    void AddGroup(const OrgNode& group);
    HTREEITEM FindGroup(int nGroupKey);
    void AddSubGroup(const OrgNode& group, HTREEITEM hParent);
    void RefreshGroupCounts();
    void AddUser(const ConfUserInfo& user);
    void RemoveUser(uint16_t wUserID);
    void RemoveAllUsers();
    void UpdateUserInfo(const ConfUserInfo& user);
    void SetUserSpeakState(uint16_t wUserID, uint8_t bState);
    void SetUserLeadState(uint16_t wUserID, uint8_t bState);
    void SetUserType(uint16_t wUserID, uint8_t bType);
    void SetUserBroadcast(uint16_t wMediaID, BOOL bOn);
    void SetUserRecvVideo(uint16_t wMediaID, BOOL bOn);
    BOOL IsVideoReceived(uint16_t wMediaID);
    void UpdateOwnDevice(const uint8_t* pDevice6);
    int GetSpeakerCount() { return 0; }
    void ReloadSkin() {}

private:
    uint16_t m_wOwnUserID;
    IConfCommand* m_pCommand;
    std::map<int, int> m_groups; // group key -> item handle value
    std::map<uint16_t, BOOL> m_received;
};
