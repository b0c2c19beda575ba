// The crash report: an unhandled-exception filter that appends a text report to "<program>.ERR".
#include "CrashReport.h"
#include "MemoryProbe.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace
{
// The buffer is sized for a MAX_PATH program path plus the ".ERR" suffix. An empty string here
// makes CrashFilter build the name again.
char s_szReportFile[MAX_PATH + 8];

const struct
{
    DWORD dwCode;
    const char* pszName;
} s_names[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

// The name of an exception code: from the table, else the system's message text for it.
const char* ExceptionName(DWORD dwCode, char* pszBuffer, DWORD dwSize)
{
    for (const auto& entry : s_names)
    {
        if (entry.dwCode == dwCode)
            return entry.pszName;
    }
    pszBuffer[0] = '\0';
    // The buffer is emptied first, so a code with no message text yields "". The last byte is
    // forced to NUL because the message may fill the whole buffer.
    FormatMessageA(FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_HMODULE, GetModuleHandleA("NTDLL.DLL"),
                   dwCode, 0, pszBuffer, dwSize, NULL);
    pszBuffer[dwSize - 1] = '\0';
    return pszBuffer;
}

// Formats one line into a 1024-character buffer and writes it with one file write.
void WriteLine(HANDLE hFile, const char* pszFormat, ...)
{
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    // One byte is kept back for the terminator. A negative or oversized count means the output was
    // cut, so the length is taken from the terminated buffer instead.
    int n = _vsnprintf(szLine, sizeof(szLine) - 1, pszFormat, args);
    va_end(args);
    szLine[sizeof(szLine) - 1] = '\0';
    if (n < 0 || n > (int)sizeof(szLine) - 1)
        n = (int)strlen(szLine);
    DWORD dwDone = 0;
    WriteFile(hFile, szLine, (DWORD)n, &dwDone, NULL);
}

// One stack line per frame, walked with the x64 unwind data of each module. The frame column holds
// the frame's stack pointer. The walk stops when the next frame is not above the current one, is not
// 8-byte aligned or does not lie in writable memory, and after a bounded number of frames.
void WriteCallStack(HANDLE hFile, const CONTEXT* pContext)
{
    // The walk works on a copy, because unwinding rewrites the context at each frame.
    CONTEXT context = *pContext;
    for (int nFrame = 0; nFrame < 1024; nFrame++)
    {
        char szModule[MAX_PATH];
        DWORD dwSection = 0;
        DWORD_PTR dwOffset = 0;
        szModule[0] = '\0';
        // If the address is not in a module image, the line still shows the address with section
        // 0, offset 0 and no module.
        if (!GetLogicalAddress(reinterpret_cast<const void*>(context.Rip), szModule, sizeof(szModule), dwSection,
                               dwOffset))
        {
            szModule[0] = '\0';
            dwSection = 0;
            dwOffset = 0;
        }
        WriteLine(hFile, "%016I64X  %016I64X  %04X:%08X %s\r\n", context.Rip, context.Rsp, (unsigned)dwSection,
                  (unsigned)dwOffset, szModule);

        DWORD64 qwFrame = context.Rsp;
        // The current stack pointer must be 8-byte aligned and writable before anything is read
        // from it or unwound past it.
        if ((qwFrame & 7) != 0 || !IsMemoryWritable(reinterpret_cast<void*>(qwFrame), 8))
            break;
        DWORD64 qwImageBase = 0;
        PRUNTIME_FUNCTION pFunction = RtlLookupFunctionEntry(context.Rip, &qwImageBase, NULL);
        if (pFunction != NULL)
        {
            void* pHandlerData = NULL;
            DWORD64 qwEstablisher = 0;
            // With the function's unwind data, the copied context is rewritten in place to the
            // caller's Rip and Rsp. Handlers are not called.
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, qwImageBase, context.Rip, pFunction, &context, &pHandlerData,
                             &qwEstablisher, NULL);
        }
        else
        {
            // A leaf function (or code without unwind data): the return address is on top of the stack.
            context.Rip = *reinterpret_cast<const DWORD64*>(qwFrame);
            context.Rsp = qwFrame + 8;
        }
        // The walk ends on a zero return address, or when the new stack pointer does not move up,
        // is misaligned or points at memory that is not writable.
        if (context.Rip == 0 || context.Rsp <= qwFrame || (context.Rsp & 7) != 0 ||
            !IsMemoryWritable(reinterpret_cast<void*>(context.Rsp), 8))
            break;
    }
}
} // namespace

BOOL BuildCrashReportName(const char* pszProgram, char* pszOut, size_t nOutSize)
{
    size_t nLength = strlen(pszProgram);
    const char* pszSlash = strrchr(pszProgram, '\\');
    const char* pszDot = strrchr(pszProgram, '.');
    // Only a dot in the file name itself starts an extension.
    if (pszDot != NULL && pszSlash != NULL && pszDot < pszSlash)
        pszDot = NULL;
    size_t nKeep = nLength;
    // Only an extension longer than 2 characters is replaced. For example, "C:\app\prog.exe" gives
    // "C:\app\prog.ERR", while "C:\app\x.ab" gives "C:\app\x.ab.ERR".
    if (pszDot != NULL && strlen(pszDot + 1) > 2)
        nKeep = pszDot - pszProgram;
    // The 5 extra bytes are for ".ERR" and its NUL. If they do not fit, the output buffer is left
    // untouched and FALSE is returned.
    if (nKeep + 5 > nOutSize)
        return FALSE;
    memcpy(pszOut, pszProgram, nKeep);
    memcpy(pszOut + nKeep, ".ERR", 5);
    return TRUE;
}

const char* GetCrashReportName()
{
    return s_szReportFile;
}

void InstallCrashFilter()
{
    // The current error mode is read by setting 0, then restored with the flag that suppresses the
    // system's fault dialog added to it.
    SetErrorMode(SetErrorMode(0) | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(CrashFilter);
}

namespace
{
void FixReportName()
{
    char szProgram[MAX_PATH];
    // A result equal to the buffer size means the path was cut off. In that case, as on failure,
    // the report name is left empty.
    DWORD dwLength = GetModuleFileNameA(NULL, szProgram, sizeof(szProgram));
    if (dwLength == 0 || dwLength >= sizeof(szProgram) ||
        !BuildCrashReportName(szProgram, s_szReportFile, sizeof(s_szReportFile)))
        s_szReportFile[0] = '\0';
}
} // namespace

CCrashReport::CCrashReport()
{
    InstallCrashFilter();
    FixReportName();
}

BOOL GetLogicalAddress(const void* pAddress, char* pszModule, DWORD dwModuleSize, DWORD& dwSection,
                       DWORD_PTR& dwOffset)
{
    MEMORY_BASIC_INFORMATION mbi;
    // Only memory mapped from an image file has a module. Its allocation base is the module's load
    // address, which is used as the HMODULE.
    if (VirtualQuery(pAddress, &mbi, sizeof(mbi)) == 0 || mbi.AllocationBase == NULL || mbi.Type != MEM_IMAGE)
        return FALSE;
    HMODULE hModule = static_cast<HMODULE>(mbi.AllocationBase);
    if (GetModuleFileNameA(hModule, pszModule, dwModuleSize) == 0)
        return FALSE;

    const BYTE* pBase = static_cast<const BYTE*>(mbi.AllocationBase);
    const IMAGE_DOS_HEADER* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    if (!IsMemoryReadable(pDos, sizeof(*pDos)) || pDos->e_magic != IMAGE_DOS_SIGNATURE)
        return FALSE;
    const IMAGE_NT_HEADERS* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    if (!IsMemoryReadable(pNt, sizeof(*pNt)) || pNt->Signature != IMAGE_NT_SIGNATURE)
        return FALSE;
    const IMAGE_SECTION_HEADER* pSection = IMAGE_FIRST_SECTION(pNt);
    WORD nSections = pNt->FileHeader.NumberOfSections;
    // The section table is checked as readable before the loop reads from it.
    if (!IsMemoryReadable(pSection, nSections * sizeof(*pSection)))
        return FALSE;

    DWORD_PTR dwRva = static_cast<const BYTE*>(pAddress) - pBase;
    for (WORD i = 0; i < nSections; i++, pSection++)
    {
        DWORD_PTR dwStart = pSection->VirtualAddress;
        // A section's extent is the larger of its raw and virtual sizes.
        DWORD dwSize = pSection->SizeOfRawData > pSection->Misc.VirtualSize ? pSection->SizeOfRawData
                                                                         : pSection->Misc.VirtualSize;
        DWORD_PTR dwEnd = dwStart + dwSize;
        if (dwRva >= dwStart && dwRva <= dwEnd)
        {
            // Section numbers start at 1 and the offset is measured from the section's start. For
            // example, an RVA of 0x1234 in a section starting at 0x1000 gives 1:00000234.
            dwSection = i + 1;
            dwOffset = dwRva - dwStart;
            return TRUE;
        }
    }
    return FALSE;
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    // The name is built again if construction never ran or could not build it.
    if (s_szReportFile[0] == '\0')
        FixReportName();
    // OPEN_ALWAYS followed by a seek to the end appends each crash to any earlier reports.
    // Write-through puts the bytes on disk before the process ends.
    HANDLE hFile = CreateFileA(s_szReportFile, GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return EXCEPTION_EXECUTE_HANDLER;
    SetFilePointer(hFile, 0, NULL, FILE_END);

    const EXCEPTION_RECORD* pRecord = pExceptionInfo->ExceptionRecord;
    const CONTEXT* pContext = pExceptionInfo->ContextRecord;

    SYSTEMTIME st;
    GetLocalTime(&st);
    WriteLine(hFile, "//=====================================================\r\n");
    WriteLine(hFile, "%4d年%2d月%2d日 %2d:%2d:%2d\r\n", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
              st.wSecond);
    WriteLine(hFile, "//=====================================================\r\n");

    char szName[512];
    WriteLine(hFile, "Exception code: %08X %s\r\n", (unsigned)pRecord->ExceptionCode,
              ExceptionName(pRecord->ExceptionCode, szName, sizeof(szName)));

    char szModule[MAX_PATH];
    DWORD dwSection = 0;
    DWORD_PTR dwOffset = 0;
    szModule[0] = '\0';
    // If the fault address is not in a module image, the fault line shows section 0, offset 0 and
    // no module.
    if (!GetLogicalAddress(pRecord->ExceptionAddress, szModule, sizeof(szModule), dwSection, dwOffset))
    {
        szModule[0] = '\0';
        dwSection = 0;
        dwOffset = 0;
    }
    WriteLine(hFile, "Fault address:  %016I64X %02X:%08X %s\r\n", (DWORD64)(DWORD_PTR)pRecord->ExceptionAddress,
              (unsigned)dwSection, (unsigned)dwOffset, szModule);

    WriteLine(hFile, "\r\nRegisters:\r\n");
    WriteLine(hFile,
              "RAX:%016I64X\r\nRBX:%016I64X\r\nRCX:%016I64X\r\nRDX:%016I64X\r\nRSI:%016I64X\r\nRDI:%016I64X\r\n",
              pContext->Rax, pContext->Rbx, pContext->Rcx, pContext->Rdx, pContext->Rsi, pContext->Rdi);
    WriteLine(hFile,
              "R8:%016I64X\r\nR9:%016I64X\r\nR10:%016I64X\r\nR11:%016I64X\r\nR12:%016I64X\r\nR13:%016I64X\r\n"
              "R14:%016I64X\r\nR15:%016I64X\r\n",
              pContext->R8, pContext->R9, pContext->R10, pContext->R11, pContext->R12, pContext->R13, pContext->R14,
              pContext->R15);
    WriteLine(hFile, "CS:RIP:%04X:%016I64X\r\n", pContext->SegCs, pContext->Rip);
    WriteLine(hFile, "SS:RSP:%04X:%016I64X  RBP:%016I64X\r\n", pContext->SegSs, pContext->Rsp, pContext->Rbp);
    WriteLine(hFile, "DS:%04X  ES:%04X  FS:%04X  GS:%04X\r\n", pContext->SegDs, pContext->SegEs, pContext->SegFs,
              pContext->SegGs);
    WriteLine(hFile, "Flags:%08X\r\n", (unsigned)pContext->EFlags);

    WriteLine(hFile, "\r\nCall stack:\r\n");
    WriteLine(hFile, "Address           Frame             Logical addr  Module\r\n");
    WriteCallStack(hFile, pContext);
    WriteLine(hFile, "\r\n");
    WriteLine(hFile, "\r\n");

    CloseHandle(hFile);
    return EXCEPTION_EXECUTE_HANDLER;
}
