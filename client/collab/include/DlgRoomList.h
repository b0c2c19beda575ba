// CDlgRoomList: the room address book's window: the rooms of the client INI in a six-column list.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "RoomBook.h"

// Made hidden when the main dialog opens: creating the window reads the book, destroying it writes the book
// back when its rows were changed (nothing in the program changes them, so the file stays as it was).
class CDlgRoomList : public CDialog
{
public:
    // pszIni: the client INI; NULL takes the program's own path with ".ini".
    explicit CDlgRoomList(CWnd* pParent = NULL, LPCSTR pszIni = NULL);
    virtual ~CDlgRoomList();
    enum
    {
        IDD = 405,
        IDC_ROOMS = 1000,
    };

    BOOL CreateHidden(CWnd* pOwner);
    void UpdateTexts();
    // Shows the window centred on its owner.
    void ShowCentred();

    void LoadRooms();
    void SaveRooms();
    // Replaces the rows (the list shows them; destruction writes them).
    void SetRows(const std::vector<RoomEntry>& rows);
    const RoomBook& Book() const { return m_book; }
    const CString& IniPath() const { return m_strIni; }

    CListCtrl m_list;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() { ShowWindow(SW_HIDE); }
    virtual void OnCancel() { ShowWindow(SW_HIDE); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();

    CString m_strIni;
    RoomBook m_book;   // the rows shown
    RoomBook m_loaded; // the rows as read from the file
};
