// The converter task channel: the named objects, the task record and the notification codes that the
// whiteboard's conversion dialog and the converter Pagesmith share.
#pragma once

#include <windows.h>

#include <stddef.h>

// The converter's single-instance semaphore; its existence means "a converter is running".
#define CONVERTER_INSTANCE_NAME "Pagesmith_fb283a4e-2715-45f9-ae3c-327eafdefe11_0"
// The main program's single-instance semaphore, watched by the converter.
#define MAIN_PROGRAM_INSTANCE_NAME "Quenlori_7aea7b45-f19c-4093-a061-3fff58e466a7_1"
// The task mapping (paging file, sizeof(ConvertTaskRecord) bytes) and its mutex (the name + "Mutex").
#define CONVERT_MAPPING_NAME "TolvaneConvertFileb898aeef-cc36-4af0-84e7-a635a563f62c_0"
#define CONVERT_MUTEX_SUFFIX "Mutex"
// Events: a new task (auto-reset), the task finished (auto-reset), stop the conversion (manual-reset).
#define CONVERT_EVENT_NEW_TASK "EventAddNewTask_b898aeef-cc36-4af0-84e7-a635a563f62c_0"
#define CONVERT_EVENT_FINISHED "EventFinishTask_b898aeef-cc36-4af0-84e7-a635a563f62c_1"
#define CONVERT_EVENT_STOP "EventStopConvert_b898aeef-cc36-4af0-84e7-a635a563f62c_2"

// The converter's program name in the program directory.
#define CONVERTER_PROGRAM_NAME "Pagesmith.exe"

// The message the converter posts to the conversion dialog: wParam a ConvertNotifyCode.
#define WM_CONVERT_NOTIFY 0x3500

enum ConvertNotifyCode
{
    CONVERT_STARTED = 1,   // lParam 0; again when the conversion library takes over a failed Office run
    CONVERT_PAGECOUNT = 2, // lParam: pages to come
    CONVERT_PAGEDONE = 3,  // lParam: 1-based page number, after its image was written
    CONVERT_FAILED = 4,    // lParam: a ConvertResult (negative)
    CONVERT_DONE = 6,      // lParam: the task index, before the outcome
    CONVERT_HIDE = 7,      // lParam 0; never sent by a conversion
};

// Results of a conversion: 0, the library's own nonzero codes, or these.
enum ConvertResult
{
    CONVERT_OK = 0,
    CONVERT_ERR_NO_PAGES = -6, // the library succeeded but left no page file
    CONVERT_ERR_STOPPED = -19,
    CONVERT_ERR_WORD_CREATE = -20,
    CONVERT_ERR_WORD_EXCEPTION = -21,
    CONVERT_ERR_EXCEL_CREATE = -40,
    CONVERT_ERR_EXCEL_EXCEPTION = -41,
    CONVERT_ERR_POWERPOINT_CREATE = -60,
    CONVERT_ERR_POWERPOINT_EXCEPTION = -61,
};

#pragma pack(push, 1)
// The whole mapping: one task.
struct ConvertTaskRecord
{
    char szPath[260];  // document path, NUL-terminated (the reader forces a NUL at the last byte)
    BYTE bForceAgent;  // nonzero: skip Office automation, convert with the conversion library
    DWORD dwTaskIndex; // echoed in CONVERT_DONE, part of the page file names
    DWORD dwNotifyWnd; // the conversion dialog's window handle, 0 for none
};
#pragma pack(pop)

static_assert(sizeof(ConvertTaskRecord) == 269, "the task record is 269 bytes");
static_assert(offsetof(ConvertTaskRecord, bForceAgent) == 260, "force-agent byte at 260");
static_assert(offsetof(ConvertTaskRecord, dwTaskIndex) == 261, "task index at 261");
static_assert(offsetof(ConvertTaskRecord, dwNotifyWnd) == 265, "window handle at 265");
