// CmdLoginArgs: parsing and logging of the login command line.
#include "CmdLoginArgs.h"

#include <stdlib.h>
#include <string.h>

namespace
{
const int PASSWORD_ARG = 3;

// Copies a text argument; FALSE when it does not fit (it is not cut: a cut password or server list would
// only fail later with a misleading message).
bool CopyText(char* pszField, const char* pszArg)
{
    size_t n = strlen(pszArg);
    if (n >= CmdLoginArgs::TEXT_SIZE)
        return false;
    memcpy(pszField, pszArg, n + 1);
    return true;
}
} // namespace

CmdLoginArgs::CmdLoginArgs()
{
    memset(this, 0, sizeof(*this));
}

int CmdLoginArgs::Parse(int argc, char** argv, CString& strLogLine)
{
    *this = CmdLoginArgs();
    if (argc < 5)
    {
        strLogLine = "Bad command params\n";
        return 0;
    }
    // The password never reaches the log.
    strLogLine.Format("Command Line Params Count = %d", argc);
    for (int i = 0; i < argc; i++)
        strLogLine += CString(" ") + (i == PASSWORD_ARG ? "***" : argv[i]);
    strLogLine += "\n";

    bool bFits = CopyText(szServerList, argv[1]) && CopyText(szUser, argv[2]) && CopyText(szPassword, argv[3]) &&
                 (argc < 7 || CopyText(szEventName, argv[6]));
    if (!bFits)
    {
        *this = CmdLoginArgs();
        strLogLine += "Bad command params: an argument is longer than 259 characters\n";
        return 0;
    }
    nConfID = (int)strtol(argv[4], NULL, 10);
    if (argc >= 6)
        bLoginKind = (uint8_t)(strtol(argv[5], NULL, 10) & 0xFF);
    return 1;
}
