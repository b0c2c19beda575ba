// Building the downloader's tasks: the stored document's record and name, a board's page marks, and the
// local target of a download kept inside the download directory whatever the document is called.
#pragma once

#include <afx.h>

#include "SaveTask.h"

struct WBStoredItem;

// A stored document's name reduced to one plain file name: path separators, drive colons, wildcard and
// control characters dropped, leading dots and trailing dots and spaces trimmed, device names prefixed
// with "_", at most 200 characters; "" when nothing is left.
CString PlainDocumentName(LPCSTR lpszName);

// "<download directory>\<plain name>.ppt", confirmed to lie directly in the directory; FALSE (strOut
// empty) when the name reduces to nothing or the path would not fit a task.
BOOL DownloadTargetPath(const CString& strDownloadDir, LPCSTR lpszName, CString& strOut);

// A type-1 task: target, the document's record (name pointer zero) and name, file server and meeting.
// FALSE when the target does not fit.
BOOL BuildStoredFileTask(SaveTask& task, const WBStoredItem& item, LPCSTR lpszTarget, const char* pszFileServer,
                         WORD wPort, DWORD dwMeetingId);

// A type-2 task from a board's 36-byte export record and its page marks; FALSE when the target does not
// fit or there are more marks than the record holds.
BOOL BuildBoardTask(SaveTask& task, const BYTE* pRecord, int nMarks, const BYTE* pMarks, LPCSTR lpszTarget);
