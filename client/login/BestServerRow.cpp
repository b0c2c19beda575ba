// The best row of the server page.
#include "BestServerRow.h"

int BestServerRow(const std::vector<ServerSpeed>& rows)
{
    int nBest = -1;
    for (int i = 0; i < (int)rows.size(); i++)
    {
        if (nBest < 0 || rows[i].nLoss < rows[nBest].nLoss ||
            (rows[i].nLoss == rows[nBest].nLoss && rows[i].nDelay < rows[nBest].nDelay))
            nBest = i;
    }
    return nBest;
}
