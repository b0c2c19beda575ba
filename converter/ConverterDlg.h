// CConverterDlg: the converter's hidden main window: the watchdog on the main program and the stop event.
#pragma once

#include <afxwin.h>

#include "ConvertReceiver.h"

class CConverterDlg : public CDialog
{
public:
    enum
    {
        IDD = 102,
        kWatchdogTimer = 100,
        kWatchdogPeriod = 50, // ms
    };

    explicit CConverterDlg(CWnd* pParent = NULL);
    virtual ~CConverterDlg();

    CConvertReceiver& GetReceiver() { return m_receiver; }

protected:
    virtual BOOL OnInitDialog();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
    CConvertReceiver m_receiver;
    HANDLE m_hStopEvent;
};
