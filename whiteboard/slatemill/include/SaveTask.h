// SaveTask: the record the whiteboard hands to the downloader Haulfetch through a one-slot named mapping,
// with the names of the mapping, its mutex, the wake-up event and the downloader's presence semaphore.
#pragma once

#include <windows.h>

#include <stddef.h>

#define SAVE_TASK_MAPPING_NAME "TolvaneSaveFtpFileShareMemoryFileName"
#define SAVE_TASK_MUTEX_SUFFIX "Mutex"
#define SAVE_TASK_EVENT_NAME "EventAddNewTask_5d59319c-75bb-4e08-b176-d6794fbf88d6"
#define DOWNLOADER_INSTANCE_NAME "Tolvane_SaveFtp_File_2a198b69-2f48-4e46-8c6e-2bf1b773eb13"
#define DOWNLOADER_PROGRAM_NAME "Haulfetch.exe"
#define DOWNLOADER_WINDOW_TITLE "Haulfetch"

enum SaveTaskType
{
    SAVE_TASK_EMPTY = 0,      // the slot is free
    SAVE_TASK_STORED_FILE = 1, // fetch a stored document's pages
    SAVE_TASK_BOARD_PPT = 2,  // collect the current board's exported pages
};

enum
{
    SAVE_TASK_SIZE = 1196,
    SAVE_TASK_MAX_MARKS = 888,
    SAVE_TASK_NAME_SIZE = 260,
};

#pragma pack(push, 1)
// The stored document a type-1 task fetches. The name is carried as text in the task (a pointer means
// nothing in another process), so the pointer field stays zero.
struct SaveFileRecord
{
    BYTE fileId[16];
    DWORD dwAccess;
    BYTE bCompress;
    BYTE bReserved;
    WORD wPageWidth;
    WORD wPageHeight;
    WORD wPageCount;
    BYTE namePointer[8]; // always zero
};

struct SaveTask
{
    DWORD dwType;     // SaveTaskType
    DWORD dwReserved; // not written
    char szTarget[260];
    BYTE record[36]; // SaveFileRecord for type 1, the board's export record for type 2
    union
    {
        struct
        {
            char szFileServer[16]; // NUL-padded
            WORD wFileServerPort;
            DWORD dwMeetingId;
            WORD wReserved;
            char szName[SAVE_TASK_NAME_SIZE]; // the stored document's name, NUL-terminated
        } file;
        struct
        {
            DWORD dwMarks;
            BYTE marks[SAVE_TASK_MAX_MARKS]; // 1 where the page carries drawing
        } board;
    };
};
#pragma pack(pop)

static_assert(sizeof(SaveFileRecord) == 36, "the file record is 36 bytes");
static_assert(offsetof(SaveFileRecord, wPageCount) == 26, "page count at 26");
static_assert(offsetof(SaveFileRecord, namePointer) == 28, "the name pointer field at 28");
static_assert(sizeof(SaveTask) == SAVE_TASK_SIZE, "a save task is 1196 bytes");
static_assert(offsetof(SaveTask, szTarget) == 8, "target path at 8");
static_assert(offsetof(SaveTask, record) == 268, "file record at 268");
static_assert(offsetof(SaveTask, file.szFileServer) == 304, "file server address at 304");
static_assert(offsetof(SaveTask, file.wFileServerPort) == 320, "file server port at 320");
static_assert(offsetof(SaveTask, file.dwMeetingId) == 322, "meeting id at 322");
static_assert(offsetof(SaveTask, file.szName) == 328, "document name at 328");
static_assert(offsetof(SaveTask, board.dwMarks) == 304, "page mark count at 304");
static_assert(offsetof(SaveTask, board.marks) == 308, "page marks at 308");
