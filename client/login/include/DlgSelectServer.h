// CDlgSelectServer: the login's server page: a room's servers measured by speed tests, the best preselected.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <vector>
#include "BitmapDialog.h"
#include "LoginFields.h"
#include "Moothub.h"
#include "Pacegauge.h"
#include "SkinButton.h"
#include "TransparentStatic.h"

class CDlgSelectServer : public CBitmapDialog
{
public:
    enum
    {
        IDD = 447,
        TIMER_REFRESH = 2011,
        REFRESH_TICKS = 4,
        RESULT_BACK = 1,
        RESULT_NEXT = 2,
        RESULT_NO_SELECTION = -2,
        RESULT_CANCEL = 3,
        ROOM_PASSWORD_MAX = 31,
    };
    explicit CDlgSelectServer(LoginFields* pFields, CWnd* pParent = NULL);
    virtual ~CDlgSelectServer();

    // The room's servers (not copied: they belong to the conference library until the next room).
    void SetServers(const RoomServerInfo* pServers, int nCount);
    // Takes the selected server (asking the room password where the room needs one); TRUE when taken.
    BOOL SelectServer();
    // Releases the speed tests.
    void ReleaseTests();

    int m_nResult;
    RoomServerInfo m_chosen;
    const RoomServerInfo* m_pServers;
    int m_nServers;
    CListCtrl m_list;
    // The refreshes of the page (one process-wide count: a fresh page refreshes five times).
    static int s_nTicks;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnBack();
    afx_msg void OnNext();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

    void Refresh();
    void ShowPrompt(const CString& strText);

    LoginFields* m_pFields;
    std::vector<IPacegauge*> m_tests;
    HMODULE m_hPacegauge;
    PFN_PacegaugeCreate m_pfnCreate;
    PFN_PacegaugeRelease m_pfnRelease;
    CSkinButton m_btnBack, m_btnNext, m_btnCancel;
    CTransparentStatic m_lblTitle;
};
