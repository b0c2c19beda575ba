// CFileQueue: the file indexes a task still has to transfer, in the order it takes them.
#pragma once

#include <windows.h>
#include <list>

class CFileQueue
{
public:
    CFileQueue();
    ~CFileQueue();

    void SetMaximum(int nMaximum);
    void PushBack(int nIndex);
    // Removes and returns the head; -1 when empty.
    int PopFront();
    // Moves an index to the head (inserting it when absent); 0 for an index outside [0, maximum).
    BOOL Prioritize(int nIndex);

private:
    CRITICAL_SECTION m_cs;
    std::list<int> m_indexes;
    int m_nMaximum;
};
