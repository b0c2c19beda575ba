// DownloadPoll: what one progress poll of the installer's download means for the progress window.
#pragma once

#include <windows.h>

enum DownloadPollAction
{
    POLL_KEEP_POLLING, // no file yet: poll again
    POLL_SUCCEEDED,    // the installer arrived whole: stop the task and run it
    POLL_FAILED,       // the download failed: tell the user, delete the file, quit
};

struct DownloadPollResult
{
    DownloadPollAction action;
    BOOL bShowPercent; // the percentage goes to the label and the bar (it is at most 90)
};

// Decides on the result of FerrymoorGetRecProgress for a one-file task, with the percent and files-done
// values it wrote. Success needs the file really done: a status of at least one completed file
// (RUNNING, or ENDED with files done) or an ended task's count of at least 1. An ended task with no file
// done, or the 0 returned for a task the library does not hold, is a failure, as is CONNECT_FAILED.
DownloadPollResult DecideDownloadPoll(DWORD dwStatus, int nPercent, int nDone);
