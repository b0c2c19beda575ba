// CmdLoginArgs: the login command line of the main program (server list, user, password, room, kind, event).
#pragma once

#include <afx.h>
#include <stdint.h>

struct CmdLoginArgs
{
    enum
    {
        TEXT_SIZE = 260, // a text argument holds at most 259 characters
    };
    char szServerList[TEXT_SIZE];
    char szUser[TEXT_SIZE];
    char szPassword[TEXT_SIZE];
    int nConfID;
    uint8_t bLoginKind;
    char szEventName[TEXT_SIZE];

    CmdLoginArgs();

    // 1 when argv (argc elements, the program name first) is a login command line: at least four arguments,
    // none of the texts longer than 259 characters; the fields are then filled. 0 otherwise, with the
    // fields emptied. strLogLine gets the line to log, with the password shown as "***".
    int Parse(int argc, char** argv, CString& strLogLine);
};
