// CAttendeeListCtrl: the roll-call list, sorted by attendance (present first, then chair, normal, listener).
#include "AttendeeListCtrl.h"

int CALLBACK CAttendeeListCtrl::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    (void)lParamSort;
    return CompareAttendance(reinterpret_cast<const AttendeeRecord*>(lParam1),
                             reinterpret_cast<const AttendeeRecord*>(lParam2));
}

void CAttendeeListCtrl::SortByAttendance()
{
    SortItems(&CAttendeeListCtrl::CompareRows, 0);
}
