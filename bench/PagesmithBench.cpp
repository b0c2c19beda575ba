// Pages per second of a document through CConvertTask (Office stand-in or conversion library, as the
// converter runs it) beside the same document taken straight through the host tools: PDF, then pdftoppm.
// usage: pagesmith_bench.exe DOCUMENT [runs]   (from build/bin; registers OfficeAuto.dll in the prefix)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "ConvertTask.h"
#include "DocTools.h"
#include "NativeRun.h"

namespace
{
// Keeps the page count and failure code that the task reports through its callbacks; every other
// notification is ignored.
class CountingNotify : public IConvertNotify
{
public:
    void OnStarted() override {}
    void OnDone() override {}
    void OnPageCount(int n) override { nPages = n; }
    void OnPageDone(int) override {}
    void OnSuccess() override {}
    void OnFailed(int n) override { nFailed = n; }
    void OnHide() override {}
    int nPages = 0, nFailed = 0;
};

// GetTickCount counts in milliseconds. Unsigned subtraction keeps the difference right across a
// wrap, but the timer's coarse steps limit precision on short runs.
double Seconds(DWORD dwStart)
{
    return (GetTickCount() - dwStart) / 1000.0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: pagesmith_bench DOCUMENT [runs]\n");
        return 2;
    }
    // A runs argument of 0, a negative number or text gives no runs, and the program only creates
    // and removes the scratch directory.
    int nRuns = argc > 2 ? atoi(argv[2]) : 1;
    HMODULE hOffice = LoadLibraryA("OfficeAuto.dll");
    typedef HRESULT(STDAPICALLTYPE * PFN)();
    PFN pfnRegister = hOffice != NULL ? reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(
                                            GetProcAddress(hOffice, "DllRegisterServer")))
                                      : NULL;
    // If registration is missing or fails, the program only warns and goes on.
    if (pfnRegister == NULL || FAILED(pfnRegister()))
        fprintf(stderr, "OfficeAuto.dll could not be registered: Office documents go to the library\n");
    // All runs share one scratch directory, which is removed after the last run.
    std::string strOut = MakeScratchDir("pagesmith-bench-");
    for (int nRun = 0; nRun < nRuns; nRun++)
    {
        CountingNotify notify;
        CConvertTask task;
        task.SetOutputDir(strOut.c_str());
        DWORD dwStart = GetTickCount();
        int nResult = task.Run(argv[1], FALSE, (UINT)nRun, &notify);
        double dTask = Seconds(dwStart);

        dwStart = GetTickCount();
        CDocToolSession session;
        std::string strDoc = argv[1];
        // A .pdf input is used as it is; any other document is converted first. An empty result
        // leaves nPages at 0, so nothing is rendered and the direct time covers only the
        // conversion.
        std::string strPdf = LowerExtension(strDoc) == ".pdf" ? strDoc : session.ConvertToPdf(strDoc);
        int nPages = 0;
        if (!strPdf.empty())
            session.ReadPdfInfo(strPdf, &nPages, NULL, NULL);
        // The direct path renders each page in turn, from 1 to the count that ReadPdfInfo
        // reported.
        for (int n = 1; n <= nPages; n++)
            session.RenderPage(strPdf, n, "jpeg", 1010, 0, 0);
        double dDirect = Seconds(dwStart);

        // Pages per second print as 0 when a measured time is 0, instead of dividing by it.
        printf("run %d: converter %d pages in %.2f s (%.2f pages/s, result %d); direct PDF + pdftoppm %d "
               "pages in %.2f s "
               "(%.2f pages/s)\n",
               nRun + 1, notify.nPages, dTask, dTask > 0 ? notify.nPages / dTask : 0.0, nResult, nPages,
               dDirect, dDirect > 0 ? nPages / dDirect : 0.0);
    }
    RemoveTree(strOut);
    return 0;
}
