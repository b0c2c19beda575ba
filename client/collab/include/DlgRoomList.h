// CDlgRoomList: the conference-room transfer list: an empty hidden window until it is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgRoomList : public CShellPanel
{
public:
    CDlgRoomList();
    enum
    {
        IDD = 405
    };

    void UpdateTexts();
};
