// CDlgRoomPage: the login's room list page: the rooms the server offered, one chosen.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <vector>
#include "BitmapDialog.h"
#include "LoginFields.h"
#include "Moothub.h"
#include "SkinButton.h"
#include "TransparentStatic.h"

class CDlgRoomPage : public CBitmapDialog
{
public:
    enum
    {
        IDD = 108,
        WIDTH = 344,
        HEIGHT = 245,
        RESULT_BACK = 1,
        RESULT_NEXT = 2,
        RESULT_CANCEL = 3,
    };
    explicit CDlgRoomPage(LoginFields* pFields, CWnd* pParent = NULL);
    virtual ~CDlgRoomPage();

    // The rooms the page lists (copied; the page owns its copy until ClearRooms).
    void SetRooms(const RoomInfo* pRooms, int nCount);
    void ClearRooms();
    // Takes the selected room: refuses no selection (IDS_MES1) and a room that admits nobody (IDS_MES0);
    // otherwise fills the choice, sets the main dialog's room-open flag and ends with IDOK. TRUE when taken.
    BOOL SelectRoom();

    int m_nResult;
    int m_nConfID;
    CString m_strServer;
    int m_nPort;
    std::vector<RoomInfo> m_rooms;
    CListCtrl m_list;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnBack();
    afx_msg void OnNext();
    afx_msg void OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

    LoginFields* m_pFields;
    CSkinButton m_btnBack, m_btnNext, m_btnCancel;
    CTransparentStatic m_lblTitle;
};
