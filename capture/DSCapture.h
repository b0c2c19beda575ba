// CDSCapture: one DirectShow capture device and the graph around it (format, crossbar, sample grabber,
// picture controls, property pages); it receives every frame through the grabber's buffer callback.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <qedit.h>

#include <vector>

namespace lensgrab
{

class CCrossbarRouter;

// What the graph is asked for (20 bytes).
struct DSCaptureParams
{
    INT32 nDevice;
    INT32 nWidth;
    INT32 nHeight;
    INT32 nFrameRate;
    INT32 nInput;
};
static_assert(sizeof(DSCaptureParams) == 20, "DSCaptureParams is 20 bytes");

struct PreviewSizeEntry
{
    INT32 nWidth;
    INT32 nHeight;
    INT32 bSupported;
};

enum
{
    PREVIEW_SIZE_COUNT = 9,
    DVRES_FULL = 1000,
    DVRES_HALF = 1001,
    DVRES_QUARTER = 1002,
    DVRES_DC = 1003,
};

// Where FindInterface looks first on the capture filter.
enum SearchOrder
{
    SEARCH_PREVIEW_FIRST,
    SEARCH_CAPTURE_FIRST,
    SEARCH_CAPTURE_ONLY,
};

class CDSCapture : public ISampleGrabberCB
{
public:
    CDSCapture();

    // ISampleGrabberCB. The object is owned by its creator, never by DirectShow: fixed reference counts.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SampleCB(double, IMediaSample*) override { return 0; }
    STDMETHODIMP BufferCB(double dblSampleTime, BYTE* pBuffer, long lBufferLen) override;

    virtual ~CDSCapture();
    // Same device: rebuilds downstream of the capture filter with the new request; another: stop and start.
    virtual int SetParam(const DSCaptureParams* pParams);
    virtual int StartCapture(const DSCaptureParams* pParams);
    virtual void StopCapture();
    // One captured frame, on the streaming thread.
    virtual void ProcessCaptureData(double dblTime, BYTE* pBuffer, int nLength);

    // Devices of the video input category with a friendly name; their names in the ANSI code page.
    static int GetDevicesCount();
    static int GetDevicesName(int nIndex, char* pszName, int nSize);

    int GetInputCount();
    int GetInputName(UINT nIndex, char* pszName, int nSize);
    int SetInput(UINT nIndex);
    int GetPreviewSizeCount();
    int GetPreviewSize(UINT n, INT32* pWH);
    int SetVideoColor(int nType, int nValue);
    int GetVideoColor(int nType, INT32* pValue);
    int SetVideoStandard(int nStandard);
    int GetVideoStandard(INT32* pStandard);
    int ShowFilterPage(HWND hParent);
    int ShowCrossBar(HWND hParent);
    int ShowConfigPage(HWND hParent);

    // Graph steps, public for the tests that walk them one by one.
    int Init(int nDevice);
    int BuildPreviewGraph();
    int ConnectGrabberDirect(IBaseFilter* pGrabber, bool bRemoveOnFailure = true);
    int ConnectGrabberByRender(IBaseFilter* pGrabber);
    void RemoveRenderFilter(IBaseFilter* pFilter);
    int StartView();
    void StopView();
    void NukeDownstream(IBaseFilter* pFilter);
    void TearDownGraph();
    int ResetProperty();
    int IsMJPGDevice();
    int IsDVDevice();
    void GetVideoInput();

    // Format negotiation (its own source file).
    void EnumVideoPreviewSize();
    void MatchPreviewSizes(SIZE minSize, SIZE maxSize, int nGranX, int nGranY);
    void ProbePreviewSizes(IAMStreamConfig* pConfig);
    void ResetPreviewSizes();
    int SetValidFormat2();
    int SetValidFormat();
    int SetValidFormat3();
    int SetValidFormat4();
    int SetDVFormat();
    int SetNewWDMDriverFormat();
    static int GetDVResolution(int nWidth, int nHeight);

    // A device interface found on the capture filter in the given search order (a reference), or NULL.
    void* FindDeviceInterface(SearchOrder order, REFIID riid);

    // Test seam: the request the negotiation steps read, without a start.
    void SetRequestForTest(const DSCaptureParams& params) { m_dsParams = params; }

    const BITMAPINFOHEADER& WorkFormat() const { return m_bihWork; }
    const BITMAPINFOHEADER& CaptureFormat() const { return m_bihCapture; }
    const DSCaptureParams& Request() const { return m_dsParams; }
    const PreviewSizeEntry* PreviewSizes() const { return m_sizes; }
    bool SizesEnumerated() const { return m_bSizesEnumerated; }
    bool IsWdmPath() const { return m_bWdmPath; }
    IGraphBuilder* Graph() const { return m_pGraph; }
    IBaseFilter* CaptureFilter() const { return m_pCap; }
    ICaptureGraphBuilder2* Builder() const { return m_pCGB2; }
    int OutputPinCount() const { return m_nOutputPins; }

protected:
    static IBaseFilter* GetDefaultCapDevice(int nDevice);
    // The filters of the graph, each with a reference the caller releases.
    std::vector<IBaseFilter*> FiltersInGraph();
    void DestroyCrossbar();
    // The modal property frame of an object that offers pages; FALSE when it offers none.
    static BOOL ShowPropertyFrame(IUnknown* pObject, HWND hParent);
    // The stream configuration in the given order, with its capability structure size checked for 128.
    IAMStreamConfig* StreamConfigWithCaps(SearchOrder order, int* pnCount);

    bool m_bWdmPath;
    bool m_bRenderFound;
    IBaseFilter* m_pRenderPre;
    int m_nInputCount;
    DSCaptureParams m_dsParams;
    BITMAPINFOHEADER m_bihWork;
    BITMAPINFOHEADER m_bihCapture;
    IMediaControl* m_pMediaControl;
    ICaptureGraphBuilder2* m_pCGB2;
    IGraphBuilder* m_pGraph;
    ISampleGrabber* m_pGrabber;
    IBaseFilter* m_pCap;
    CCrossbarRouter* m_pCrossbar;
    char m_szDeviceName[260];
    int m_nOutputPins;
    PreviewSizeEntry m_sizes[PREVIEW_SIZE_COUNT];
    bool m_bSizesEnumerated;
};

} // namespace lensgrab
