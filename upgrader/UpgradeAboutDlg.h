// CUpgradeAboutDlg: the upgrader's About box, opened from the window menu.
#pragma once

#include <afxwin.h>

class CUpgradeAboutDlg : public CDialog
{
public:
    enum { IDD = 100 };
    CUpgradeAboutDlg();
};
