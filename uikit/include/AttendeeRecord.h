// AttendeeRecord: one user of the roll call (the item data of a row of the attendance list).
#pragma once

#include <windows.h>

#pragma pack(push, 1)
struct AttendeeRecord
{
    UINT32 nUserId;
    char szName[64]; // NUL-terminated
    BYTE byRole;     // 0 chair user, 1 normal user, 2 listener
    BYTE byPresent;  // non-zero when the user is present
};
#pragma pack(pop)
static_assert(sizeof(AttendeeRecord) == 70, "roll-call record: 70 bytes");

// Attendance order of two rows: present before absent, then by role (chair, normal, listener). Equal roles
// give -1: the order never reports equality, which LVM_SORTITEMS accepts (do not use it with std::sort).
int CompareAttendance(const AttendeeRecord* pA, const AttendeeRecord* pB);
