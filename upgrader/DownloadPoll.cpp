// DownloadPoll: the decision table of the download poll.
#include "DownloadPoll.h"

#include "Ferrymoor.h"

namespace
{
// Values below this are counts of files done; the statuses lie above it.
const DWORD FIRST_STATUS = 0xF0000000u;
// Percentages above this are left to the installer phase (91 to 99) and the end (100).
const int MAX_DOWNLOAD_PERCENT = 90;
} // namespace

DownloadPollResult DecideDownloadPoll(DWORD dwStatus, int nPercent, int nDone)
{
    DownloadPollResult result = {POLL_KEEP_POLLING, nPercent <= MAX_DOWNLOAD_PERCENT};
    if (dwStatus < FIRST_STATUS)
        result.action = dwStatus >= 1 ? POLL_SUCCEEDED : POLL_FAILED;
    else if (dwStatus == FILE_TASK_RUNNING || dwStatus == FILE_TASK_ENDED)
        result.action = nDone >= 1 ? POLL_SUCCEEDED : (dwStatus == FILE_TASK_ENDED ? POLL_FAILED : POLL_KEEP_POLLING);
    else if (dwStatus == FILE_TASK_CONNECT_FAILED)
        result.action = POLL_FAILED;
    return result;
}
