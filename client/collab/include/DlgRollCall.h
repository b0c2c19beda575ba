// CDlgRollCall: the chair's roll call: who of the room is present or absent, saved as a text file on request.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include <memory>
#include <vector>
#include "AttendeeListCtrl.h"
#include "AttendeeRecord.h"
#include "Moothub.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CConfSession;

// A hidden pop-up made when the main dialog opens; every showing asks the conference server for the
// room's attendance and lists it, present before absent, then chair, normal user, listener.
class CDlgRollCall : public CSkinDialog
{
public:
    CDlgRollCall(IConference* pConference, IConfUserList* pUserList, CWnd* pParent);
    virtual ~CDlgRollCall();
    enum
    {
        IDD = 452,
        IDC_EXPORT = 1108,
        IDC_LIST = 1228,
        IDC_HIDDEN_CALL = 1230,
        IDC_HIDE = 1231,
        IDC_CLOSE = 1213,
        IDC_TITLE = 1232,
    };

    // The session whose conference object and login (user, digest, room) the query uses at the moment of
    // each showing; without one, the conference object given to the constructor and no login.
    void SetSession(const CConfSession* pSession) { m_pSession = pSession; }
    // Creates the hidden window.
    BOOL CreateHidden(CWnd* pOwner);

    void UpdateTexts();
    void ReloadSkin();
    void OnExport();

    // The icon of a row: 0 chair, 1 normal user, 2 listener (any other role) when present; + 3 when absent.
    static int IconOf(BYTE byRole, BYTE byPresent);
    // The clock of the export's date line; tests replace it.
    static void (*s_pfnNow)(SYSTEMTIME* pTime);

    IConference* m_pConference;
    IConfUserList* m_pUserList;
    CAttendeeListCtrl m_list;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() { ShowWindow(SW_HIDE); }
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // Empties the list and frees the record copies.
    void ClearRows();
    // Queries the attendance; FALSE (and a prompt) when the query fails.
    BOOL Reload();
    void Prompt(const char* pszKey);

    const CConfSession* m_pSession;
    std::vector<std::unique_ptr<AttendeeRecord>> m_copies;
    CImageList m_imagesLarge, m_imagesSmall;
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnExport, m_btnHide, m_btnClose, m_btnHiddenCall;
};
