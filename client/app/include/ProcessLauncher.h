// CProcessLauncher: the one way the main program starts outside programs; tests can redirect it.
#pragma once

#include <afx.h>

class CProcessLauncher
{
public:
    // Starts the program at the full path strProgram with the given argument text (arguments already quoted
    // with QuoteArg). The program path is passed as the application name and, quoted, as the first element
    // of the command line, so no part of a path with spaces is taken for another program. TRUE when the
    // process started; its handles are closed at once.
    static BOOL Start(const CString& strProgram, const CString& strArguments, BOOL bHidden = FALSE);

    // One argument as the C runtime splits it back: in double quotes, with backslashes before a quote
    // doubled and quotes escaped.
    static CString QuoteArg(const CString& strArg);

    // Tests replace the start: the hook gets the program path and the whole command line and returns what
    // Start returns. NULL restores the real start.
    typedef BOOL (*StartHook)(const CString& strProgram, const CString& strCommandLine, void* pParam);
    static void SetStartHook(StartHook pfnHook, void* pParam);
};
