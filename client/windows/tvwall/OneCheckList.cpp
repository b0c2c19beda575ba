// The one-checked-item rule of the TV-wall pickers' lists.
#include "OneCheckList.h"

bool KeepNewestCheck(CListCtrl& list, int& nKept)
{
    int nNewest = -1;
    bool bKeptChecked = false;
    // The first checked item other than nKept wins, the lowest index when there are several; a
    // check on nKept itself is only noted.
    for (int i = 0; i < list.GetItemCount(); i++)
        if (list.GetCheck(i))
        {
            if (i == nKept)
                bKeptChecked = true;
            else if (nNewest < 0)
                nNewest = i;
        }
    // With nothing newer, nKept stays if it is still checked, else -1. For example, items 0 and 2
    // checked with nKept 2 keep item 0 and uncheck item 2.
    if (nNewest < 0)
        nNewest = bKeptChecked ? nKept : -1;
    for (int i = 0; i < list.GetItemCount(); i++)
        if (i != nNewest && list.GetCheck(i))
            list.SetCheck(i, FALSE);
    nKept = nNewest;
    return nNewest >= 0;
}
