// CAttendeeListCtrl: the roll-call list, sorted by attendance (present first, then chair, normal, listener).
#pragma once

#include <afxcmn.h>

#include "AttendeeRecord.h"

class CAttendeeListCtrl : public CListCtrl
{
public:
    // Sorts the rows in place; each row's item data points to its AttendeeRecord.
    void SortByAttendance();

protected:
    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
};
