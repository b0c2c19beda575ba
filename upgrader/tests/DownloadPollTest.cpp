// The decision on each download poll: what counts as the installer having arrived, and what is shown.
#include <gtest/gtest.h>

#include "DownloadPoll.h"
#include "Ferrymoor.h"

namespace
{
struct PollCase
{
    const char* name;
    DWORD dwStatus;
    int nPercent;
    int nDone;
    DownloadPollAction action;
    BOOL bShowPercent;
};

const PollCase kCases[] = {
    {"waiting, nothing yet", FILE_TASK_WAITING, 0, 0, POLL_KEEP_POLLING, TRUE},
    {"waiting at 40%", FILE_TASK_WAITING, 40, 0, POLL_KEEP_POLLING, TRUE},
    {"waiting at 90% is shown", FILE_TASK_WAITING, 90, 0, POLL_KEEP_POLLING, TRUE},
    {"waiting at 95% is not shown", FILE_TASK_WAITING, 95, 0, POLL_KEEP_POLLING, FALSE},
    {"no file table yet", FILE_TASK_INVALID, 1, 0, POLL_KEEP_POLLING, TRUE},
    {"running with the file done", FILE_TASK_RUNNING, 100, 1, POLL_SUCCEEDED, FALSE},
    {"ended status with the file done", FILE_TASK_ENDED, 100, 1, POLL_SUCCEEDED, FALSE},
    {"ended task, one file done", 1, 100, 1, POLL_SUCCEEDED, FALSE},
    {"connect failed", FILE_TASK_CONNECT_FAILED, 1, 0, POLL_FAILED, TRUE},
    // A task that ended without its file (refused five times, cut for good) must not run anything.
    {"ended task, no file done", 0, 37, 0, POLL_FAILED, TRUE},
    // The 0 of a task id the library does not hold: the outputs are not written.
    {"unknown task", 0, 101, 0, POLL_FAILED, FALSE},
    {"ended status without a file", FILE_TASK_ENDED, 1, 0, POLL_FAILED, TRUE},
    {"running without a file done yet", FILE_TASK_RUNNING, 50, 0, POLL_KEEP_POLLING, TRUE},
    {"unknown status above the codes", 0xF0000009u, 20, 0, POLL_KEEP_POLLING, TRUE},
};
} // namespace

TEST(DownloadPoll, DecisionTable)
{
    for (const PollCase& c : kCases)
    {
        DownloadPollResult r = DecideDownloadPoll(c.dwStatus, c.nPercent, c.nDone);
        EXPECT_EQ(r.action, c.action) << c.name;
        EXPECT_EQ(r.bShowPercent, c.bShowPercent) << c.name;
    }
}
