// AttendeeRecord: one user of the roll call (the item data of a row of the attendance list).
#include "AttendeeRecord.h"

int CompareAttendance(const AttendeeRecord* pA, const AttendeeRecord* pB)
{
    BOOL bA = pA->byPresent != 0;
    BOOL bB = pB->byPresent != 0;
    if (bA && !bB)
        return -1;
    if (!bA && bB)
        return 1;
    return pA->byRole <= pB->byRole ? -1 : 1;
}
