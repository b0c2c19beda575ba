// CDlgSelectReceiver: the modal picker of the file window: tick the receivers, pick the file; the offers go
// out and the file window gets one send row per receiver.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>
#include <memory>
#include <vector>
#include "FileTransferTypes.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgFileTransfer;

class CDlgSelectReceiver : public CSkinDialog
{
public:
    explicit CDlgSelectReceiver(CDlgFileTransfer* pFiles);
    virtual ~CDlgSelectReceiver();
    enum
    {
        IDD = 382,
        IDC_TITLE = 2033,
        IDC_CLOSE = 1118,
        IDC_USERS = 1116,
        IDC_SELECT_ALL = 1107,
        IDC_CANCEL = 1108,
        FILE_NAME_CHARS = 2048,
        PATH_LIMIT = 258, // the longest path a send row holds
    };

    // Descending byte order of the rows' names (the second row's name against the first's); rows without an
    // item compare equal.
    static int CALLBACK CompareNames(LPARAM lFirst, LPARAM lSecond, LPARAM lParam);

    CListCtrl m_listUsers;
    BOOL m_bSelectAll = FALSE;
    // The file id text of the last offer (empty until one was made).
    char m_szFileId[37] = {0};

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnSelectAll();
    // Sends the offers of the chosen file and adds the send rows of the receivers it reached; FALSE (after a
    // prompt) when the file may not be sent or the offer reached nobody.
    BOOL Offer(const CString& strPath, const CString& strName);
    void Prompt(const char* pszKey);
    void FreeItems();

    CDlgFileTransfer* m_pFiles;
    std::vector<std::unique_ptr<ReceiverItem>> m_items; // the rows' item data
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnOK, m_btnCancel, m_btnClose;
};
