// Public interface of the Pacegauge network speed test: the test object and its result record.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Exports, by ordinal only: 1 PacegaugeCreate() -> IPacegauge*, 2 PacegaugeRelease(test).
//
// This stand-in measures nothing: it answers from a table in Pacegauge.ini in the DLL's folder (or the file
// named by the environment variable PACEGAUGE_INI), read when Start is called:
//   [Speed]
//   127.0.0.1=20,0                 delay in ms, loss in percent
//   10.0.0.2=40,0;30,0;25,5        one pair per GetResult call; the last pair repeats
//   Default=10,0                   any other address (without it: 10 ms, 0 %)

#pragma pack(push, 1)
struct SpeedTestResult
{
    uint8_t reserved0;
    uint32_t dwDelay; // milliseconds
    uint8_t reserved5[12];
    uint32_t dwLoss; // percent
    uint8_t reserved21[3];
};
#pragma pack(pop)
static_assert(sizeof(SpeedTestResult) == 24, "SpeedTestResult is 24 bytes");
static_assert(offsetof(SpeedTestResult, dwDelay) == 1 && offsetof(SpeedTestResult, dwLoss) == 17,
              "delay at 1, loss at 17");

class IPacegauge
{
public:
    // Starts measuring the server at that address (nA, nB: the caller passes 8000 and 4000).  0 on success.
    virtual int Start(const char* pszAddress, int nA, int nB) = 0;
    virtual void Stop() = 0;
    // Fills the latest delay and loss; 0 on success, negative before Start.
    virtual int GetResult(SpeedTestResult* pResult) = 0;
};

typedef IPacegauge* (*PFN_PacegaugeCreate)();
typedef void (*PFN_PacegaugeRelease)(IPacegauge* pTest);
