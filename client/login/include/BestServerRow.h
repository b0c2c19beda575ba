// The server row the server page preselects: least packet loss, then least delay, the first on a tie.
#pragma once

#include <vector>

struct ServerSpeed
{
    int nLoss;  // percent
    int nDelay; // milliseconds
};

// The index of the best row, -1 for no rows.
int BestServerRow(const std::vector<ServerSpeed>& rows);
