// OfficeAuto.dll: the in-process server exports, the class factories of the three applications and
// their registration under the Office ProgIDs.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <string>

#include "OfficeAuto.h"
#include "OfficeObjects.h"

// Recorded at process attach. DllRegisterServer and OfficeAutoDir use it to find this DLL's own
// path.
HMODULE g_hOfficeAutoModule = NULL;

namespace
{
// Counts LockServer(TRUE) calls not yet matched by LockServer(FALSE). DllCanUnloadNow refuses to
// unload while it is nonzero.
LONG g_nLocks = 0;

struct ApplicationClass
{
    const char* pszProgId;
    const char* pszClsid;
    CAutoObject* (*pfnCreate)();
};

// DllGetClassObject, DllRegisterServer and DllUnregisterServer all walk this table. Adding an
// application means one entry here.
const ApplicationClass kClasses[] = {
    {"Word.Application", OFFICEAUTO_WORD_CLSID, CreateWordApplication},
    {"Excel.Application", OFFICEAUTO_EXCEL_CLSID, CreateExcelApplication},
    {"PowerPoint.Application", OFFICEAUTO_POWERPOINT_CLSID, CreatePowerPointApplication},
};

// Widens each char on its own, which holds for the ASCII characters of a CLSID string.
CLSID ClsidOf(const char* pszClsid)
{
    CLSID clsid = {};
    std::wstring str(pszClsid, pszClsid + strlen(pszClsid));
    CLSIDFromString(str.c_str(), &clsid);
    return clsid;
}

class CClassFactory : public IClassFactory
{
public:
    // Keeps a reference to a kClasses entry, which lives as long as the process.
    explicit CClassFactory(const ApplicationClass& cls) : m_class(cls) {}
    virtual ~CClassFactory() {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
        {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&m_nRef); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG n = InterlockedDecrement(&m_nRef);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }
    // Every attempt is journaled before the "create:<ProgID>" fault check, so the journal shows a
    // create even when the injected fault makes it fail. The Release after QueryInterface gives up
    // the reference pfnCreate's object was handed out with, leaving only the caller's.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        *ppv = NULL;
        if (pOuter != NULL)
            return CLASS_E_NOAGGREGATION;
        CAutoObject::Journal(std::string("create ") + m_class.pszProgId);
        if (CAutoObject::HasFault(std::string("create:") + m_class.pszProgId))
            return CO_E_SERVER_EXEC_FAILURE;
        CAutoObject* pObject = m_class.pfnCreate();
        HRESULT hr = pObject->QueryInterface(riid, ppv);
        pObject->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL bLock) override
    {
        if (bLock)
            InterlockedIncrement(&g_nLocks);
        else
            InterlockedDecrement(&g_nLocks);
        return S_OK;
    }

private:
    const ApplicationClass& m_class;
    LONG m_nRef = 1;
};

// Creates or opens the key under HKEY_CLASSES_ROOT and writes a REG_SZ value. The size counts the
// terminating null. A NULL name writes the key's default value.
BOOL SetValue(const std::string& strKey, const char* pszName, const std::string& strValue)
{
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG n =
        RegSetValueExA(hKey, pszName, 0, REG_SZ, (const BYTE*)strValue.c_str(), (DWORD)strValue.size() + 1);
    RegCloseKey(hKey);
    return n == ERROR_SUCCESS;
}
} // namespace

// Only records the module handle; all other notifications are ignored.
BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        g_hOfficeAutoModule = hInstance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    *ppv = NULL;
    // Each matching call creates a new factory with one reference. QueryInterface adds the
    // caller's reference and Release drops the first, so an unsupported riid frees the factory at
    // once.
    for (const ApplicationClass& cls : kClasses)
        if (rclsid == ClsidOf(cls.pszClsid))
        {
            CClassFactory* pFactory = new CClassFactory(cls);
            HRESULT hr = pFactory->QueryInterface(riid, ppv);
            pFactory->Release();
            return hr;
        }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // The DLL can be unloaded only when no automation object is alive and no server lock is held.
    return CAutoObject::LiveObjects() == 0 && g_nLocks == 0 ? S_OK : S_FALSE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
    char szDll[MAX_PATH];
    GetModuleFileNameA(g_hOfficeAutoModule, szDll, MAX_PATH);
    for (const ApplicationClass& cls : kClasses)
    {
        std::string strClsidKey = std::string("CLSID\\") + cls.pszClsid;
        // Each class gets its ProgID-to-CLSID and CLSID-to-ProgID keys and the DLL path with
        // Apartment threading. The first failed write stops the loop, leaving the keys of earlier
        // classes in place.
        if (!SetValue(cls.pszProgId, NULL, cls.pszProgId) ||
            !SetValue(std::string(cls.pszProgId) + "\\CLSID", NULL, cls.pszClsid) ||
            !SetValue(strClsidKey, NULL, cls.pszProgId) ||
            !SetValue(strClsidKey + "\\ProgID", NULL, cls.pszProgId) ||
            !SetValue(strClsidKey + "\\InprocServer32", NULL, szDll) ||
            !SetValue(strClsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    for (const ApplicationClass& cls : kClasses)
    {
        std::string strClsidKey = std::string("CLSID\\") + cls.pszClsid;
        // Subkeys are deleted before their parents because RegDeleteKeyA does not remove a key
        // that still has subkeys. Results are ignored, so keys that are already missing do not
        // fail the call.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (strClsidKey + "\\InprocServer32").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (strClsidKey + "\\ProgID").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, strClsidKey.c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(cls.pszProgId) + "\\CLSID").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, cls.pszProgId);
    }
    return S_OK;
}
