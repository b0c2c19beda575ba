// Memory range checks for code that must not fault on a bad pointer (the crash report, text copies).
#pragma once

#include <windows.h>

// TRUE when the whole range is committed memory of the process that can be read (written).
BOOL IsMemoryReadable(const void* p, size_t nBytes);
BOOL IsMemoryWritable(void* p, size_t nBytes);
