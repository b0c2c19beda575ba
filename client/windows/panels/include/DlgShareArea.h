// CDlgShareArea: the screen-share area: sender and viewer calls recorded, no screen library yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfSinks.h"
#include "ShellPanel.h"

class CDlgShareArea : public CShellPanel
{
public:
    explicit CDlgShareArea(CWnd* pParent);
    enum
    {
        IDD = 172
    };

    void StartSender(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword, IScreenEvent* pSink);
    void StopSender();
    void StartView(uint16_t wUserID, uint32_t dwPassword);
    void SetScreenFlag(int nValue);
    void SetControlGrant(uint8_t bValue);
    void ApplyControlGrant();
    void ShowArea(int nShow);
    void ShowFrame(BOOL bShow);
    // The rectangle of the main window the shared screen is shown in, and the presenter's tracking of it.
    void SetDispArea(const RECT& rc);
    void EnableTracking(int nOn);

    IScreenEvent* m_pSink = NULL;
};
