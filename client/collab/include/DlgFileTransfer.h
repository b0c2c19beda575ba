// CDlgFileTransfer: the file send and receive window: calls recorded, no transfers yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgFileTransfer : public CShellPanel
{
public:
    CDlgFileTransfer();
    enum
    {
        IDD = 381
    };

    void OnUserLeft(uint16_t wUserID);
    void ReloadSkin();
    void UpdateTexts();
};
