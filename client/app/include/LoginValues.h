// LoginValues: what the login dialog holds for the login sequence (typed or saved login, variant, outcome).
#pragma once

#include <afx.h>

struct LoginValues
{
    CString strUser;
    CString strPassword;
    CString strConfID;
    CString strConfPassword;
    // The server typed or chosen in server-history mode (its address, without a label).
    CString strServer;
    // Set when the server asked for a newer client.
    BOOL bNewerClient = FALSE;
    // Server-history mode (appinfo/bSales) and the conference-id login (appinfo/nLogintype 1).
    int bSales = 0;
    int nLoginType = 0;
};
