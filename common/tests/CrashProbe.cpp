// A program that installs the crash report and then faults in the way its argument names; the crash
// report tests start it and read its report. It prints the addresses the tests check first.
#include "CrashReport.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

static CCrashReport s_crashReport;

extern "C" char ProbeFaultSite[];

namespace
{
// Fills registers with patterns the report must show, then writes through a null pointer.
__attribute__((noinline)) void FaultWithPatterns()
{
    asm volatile("movabsq $0x1111111111111111, %%rbx\n\t"
                 "movabsq $0x2222222222222222, %%rsi\n\t"
                 "movabsq $0x3333333333333333, %%rdi\n\t"
                 "movabsq $0x4444444444444444, %%r12\n\t"
                 "movabsq $0x5555555555555555, %%r13\n\t"
                 "movabsq $0x6666666666666666, %%r14\n\t"
                 "movabsq $0x7777777777777777, %%r15\n\t"
                 "xorl %%eax, %%eax\n\t"
                 ".globl ProbeFaultSite\n"
                 "ProbeFaultSite:\n\t"
                 "movl $1, (%%rax)\n\t"
                 :
                 :
                 : "rax", "rbx", "rsi", "rdi", "r12", "r13", "r14", "r15", "memory");
}

volatile int g_nZero = 0;
__attribute__((noinline)) int DivideByZero()
{
    return 100 / g_nZero;
}

typedef void (*VoidProc)();
volatile VoidProc g_pfnNull = NULL;

// Calls the fault of the mode; the code after the call keeps the return address inside this function.
__attribute__((noinline)) int CallFault(const char* pszMode)
{
    int nResult = 0;
    if (strcmp(pszMode, "av") == 0)
        FaultWithPatterns();
    else if (strcmp(pszMode, "div") == 0)
        nResult = DivideByZero();
    else if (strcmp(pszMode, "raise") == 0)
        RaiseException(0xE0425A01, 0, 0, NULL);
    else if (strcmp(pszMode, "nullcall") == 0)
        g_pfnNull();
    return nResult + 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    printf("site=%llx callfault=%llx main=%llx\n", (unsigned long long)reinterpret_cast<uintptr_t>(ProbeFaultSite),
           (unsigned long long)reinterpret_cast<uintptr_t>(&CallFault),
           (unsigned long long)reinterpret_cast<uintptr_t>(&main));
    fflush(stdout);
    return CallFault(argv[1]);
}
