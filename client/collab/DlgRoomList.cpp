// CDlgRoomList: the conference-room transfer list: an empty hidden window until it is built.
#include "DlgRoomList.h"

CDlgRoomList::CDlgRoomList()
    : CShellPanel("CDlgRoomList", IDD)
{
}

void CDlgRoomList::UpdateTexts()
{
    Record("UpdateTexts");
}
