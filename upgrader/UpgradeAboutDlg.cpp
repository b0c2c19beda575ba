// CUpgradeAboutDlg: template 100 shown as it is; it has no handler of its own.
#include "UpgradeAboutDlg.h"

CUpgradeAboutDlg::CUpgradeAboutDlg() : CDialog(IDD) {}
