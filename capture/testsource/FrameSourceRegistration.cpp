// CFrameSourceRegistration: class object and device category entry of the test capture source.
#include "FrameSourceRegistration.h"

#include "FrameSourceFactory.h"
#include "FrameSourceFilter.h"

namespace
{
// Returns NULL when the filter mapper cannot be created; the HRESULT of CoCreateInstance is not
// kept, so callers test only the pointer.
IFilterMapper2* CreateMapper()
{
    IFilterMapper2* pMapper = NULL;
    CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                     reinterpret_cast<void**>(&pMapper));
    return pMapper;
}
} // namespace

CFrameSourceRegistration::CFrameSourceRegistration(const std::vector<SourceFormat>& formats,
                                                   const wchar_t* pszFriendlyName)
    : m_strName(pszFriendlyName), m_dwCookie(0), m_hrClass(E_FAIL), m_hrCategory(E_FAIL)
{
    CFrameSourceFactory* pFactory = new CFrameSourceFactory(formats);
    // The class object registration takes its own reference, so the creation reference is dropped
    // right after and the factory lives until CoRevokeClassObject.
    m_hrClass = CoRegisterClassObject(CLSID_SuiteFrameSource, pFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                      &m_dwCookie);
    pFactory->Release();
    // Without the class object the category entry is not attempted, so m_hrCategory stays E_FAIL
    // and Ok() reports false.
    if (FAILED(m_hrClass))
        return;

    IFilterMapper2* pMapper = CreateMapper();
    if (!pMapper)
    {
        m_hrCategory = REGDB_E_CLASSNOTREG;
        return;
    }
    // One output pin of major type video with a null subtype; MERIT_DO_NOT_USE keeps intelligent
    // connect from picking the source on its own.
    REGPINTYPES type = {&MEDIATYPE_Video, &MEDIASUBTYPE_NULL};
    REGFILTERPINS pin = {};
    pin.strName = const_cast<LPWSTR>(L"Capture");
    pin.bOutput = TRUE;
    pin.nMediaTypes = 1;
    pin.lpMediaType = &type;
    REGFILTER2 rf2 = {};
    rf2.dwVersion = 1;
    rf2.dwMerit = MERIT_DO_NOT_USE;
    rf2.cPins = 1;
    rf2.rgPins = &pin;
    m_hrCategory = pMapper->RegisterFilter(CLSID_SuiteFrameSource, m_strName.c_str(), NULL,
                                           &CLSID_VideoInputDeviceCategory, m_strName.c_str(), &rf2);
    pMapper->Release();
}

CFrameSourceRegistration::~CFrameSourceRegistration()
{
    // Each step is undone only if it succeeded, in reverse order: the category entry first, then
    // the class object.
    if (SUCCEEDED(m_hrCategory))
    {
        if (IFilterMapper2* pMapper = CreateMapper())
        {
            pMapper->UnregisterFilter(&CLSID_VideoInputDeviceCategory, m_strName.c_str(), CLSID_SuiteFrameSource);
            pMapper->Release();
        }
    }
    if (SUCCEEDED(m_hrClass))
        CoRevokeClassObject(m_dwCookie);
}
