// OLE automation: COleVariant's forms, CString::AllocSysString, and COleDispatchDriver against the test
// automation server (registered under its ProgID for the tests): properties, methods, argument types,
// missing arguments, the server's exceptions, unknown ProgIDs, and calls from a worker thread.
#include "TestAutomation.h"

#include <afxdisp.h>

#include <gtest/gtest.h>

#include <process.h>

#include <functional>
#include <string>

namespace
{
// Registers the test server's class and ProgID in the registry of this Wine prefix for the tests of
// this file, and removes them afterwards.
class AutomationRegistration : public ::testing::Environment
{
public:
    // Runs once before all tests. It maps the ProgID to the CLSID, and the CLSID back to the
    // ProgID and to the loaded test DLL, so that CreateDispatch with the ProgID can find the
    // in-process server.
    void SetUp() override
    {
        char szDll[MAX_PATH];
        // The path is that of the DLL already loaded in this process; the DLL is found by its
        // module name.
        GetModuleFileNameA(GetModuleHandleA("mfc_test_automation.dll"), szDll, MAX_PATH);
        const std::string strClsidKey = "CLSID\\" TEST_AUTOMATION_CLSID;
        SetValue(TEST_AUTOMATION_PROGID, NULL, "Test automation object");
        SetValue(TEST_AUTOMATION_PROGID "\\CLSID", NULL, TEST_AUTOMATION_CLSID);
        SetValue(strClsidKey, NULL, "Test automation object");
        SetValue(strClsidKey + "\\ProgID", NULL, TEST_AUTOMATION_PROGID);
        SetValue(strClsidKey + "\\InprocServer32", NULL, szDll);
        // "Both" lets COM create the object in any apartment, including the worker thread's.
        SetValue(strClsidKey + "\\InprocServer32", "ThreadingModel", "Both");
    }
    // Subkeys are deleted before their parents, because RegDeleteKeyA does not remove a key that
    // still has subkeys.
    void TearDown() override
    {
        const std::string strClsidKey = "CLSID\\" TEST_AUTOMATION_CLSID;
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (strClsidKey + "\\InprocServer32").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (strClsidKey + "\\ProgID").c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, strClsidKey.c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, TEST_AUTOMATION_PROGID "\\CLSID");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, TEST_AUTOMATION_PROGID);
    }

private:
    // On a create failure the ASSERT fails the setup and returns before any value is written; the
    // stored size counts the terminating NUL that REG_SZ data carries.
    static void SetValue(const std::string& strKey, const char* pszName, const std::string& strValue)
    {
        HKEY hKey = NULL;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL),
                  ERROR_SUCCESS)
            << strKey;
        RegSetValueExA(hKey, pszName, 0, REG_SZ, (const BYTE*)strValue.c_str(), (DWORD)strValue.size() + 1);
        RegCloseKey(hKey);
    }
};
::testing::Environment* const g_pRegistration = ::testing::AddGlobalTestEnvironment(new AutomationRegistration);

// OLE for the test thread.
class OleAutomation : public ::testing::Test
{
protected:
    // Initializes OLE on the test thread before each test of the fixture; a failure stops the
    // test.
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
};

// Takes the length from SysStringLen rather than from the first NUL, so an empty BSTR gives an
// empty string and the whole counted text is compared.
std::wstring WideOf(BSTR bstr)
{
    return std::wstring(bstr, SysStringLen(bstr));
}

TEST(OleVariant, FormsOfTheConstructors)
{
    COleVariant empty;
    EXPECT_EQ(empty.vt, VT_EMPTY);

    COleVariant i2((short)-1);
    EXPECT_EQ(i2.vt, VT_I2);
    EXPECT_EQ(i2.iVal, -1);
    // Any nonzero short given with VT_BOOL is stored as VARIANT_TRUE.
    COleVariant boolTrue((short)TRUE, VT_BOOL);
    EXPECT_EQ(boolTrue.vt, VT_BOOL);
    EXPECT_EQ(boolTrue.boolVal, VARIANT_TRUE) << "any nonzero value is VARIANT_TRUE (-1)";
    COleVariant boolFalse((long)0, VT_BOOL);
    EXPECT_EQ(boolFalse.vt, VT_BOOL);
    EXPECT_EQ(boolFalse.boolVal, VARIANT_FALSE);
    COleVariant i4((long)70000);
    EXPECT_EQ(i4.vt, VT_I4);
    EXPECT_EQ(i4.lVal, 70000);
    // VT_ERROR holding DISP_E_PARAMNOTFOUND is the form used later for arguments left out of a
    // call.
    COleVariant missing((long)DISP_E_PARAMNOTFOUND, VT_ERROR);
    EXPECT_EQ(missing.vt, VT_ERROR);
    EXPECT_EQ(missing.scode, DISP_E_PARAMNOTFOUND);
    COleVariant r4(1.5f);
    EXPECT_EQ(r4.vt, VT_R4);
    EXPECT_EQ(r4.fltVal, 1.5f);
    COleVariant r8(2.25);
    EXPECT_EQ(r8.vt, VT_R8);
    EXPECT_EQ(r8.dblVal, 2.25);

    // Text from the ANSI code page (936 here): "中文" becomes two UTF-16 characters.
    COleVariant text("A\xD6\xD0\xCE\xC4");
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(WideOf(text.bstrVal), L"A\x4E2D\x6587");
    COleVariant fromString(CString("abc"));
    EXPECT_EQ(WideOf(fromString.bstrVal), L"abc");
    // Even empty text gives a VT_BSTR of length zero, not VT_EMPTY.
    COleVariant emptyText("");
    EXPECT_EQ(emptyText.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(emptyText.bstrVal), 0u);
}

TEST(OleVariant, CopiesOwnTheirTextAndCompareByValue)
{
    COleVariant text("copy me");
    COleVariant copy(text);
    // The copy allocates its own BSTR, while == compares the contents, so the two are equal but
    // separate; changing the original afterwards leaves the copy as it was.
    EXPECT_NE(copy.bstrVal, text.bstrVal) << "a copy holds its own text";
    EXPECT_TRUE(copy == text);
    text = "changed";
    EXPECT_FALSE(copy == text);
    EXPECT_EQ(WideOf(copy.bstrVal), L"copy me");

    COleVariant number((long)5);
    // Equality needs the same vt, so I4 5 and I2 5 are unequal.
    EXPECT_FALSE(number == COleVariant((short)5)) << "another type is another value";
    number = text;
    EXPECT_EQ(number.vt, VT_BSTR);
    EXPECT_TRUE(number == text);

    COleVariant converted("42");
    // ChangeType converts in place: the text "42" becomes the VT_I4 value 42.
    converted.ChangeType(VT_I4);
    EXPECT_EQ(converted.vt, VT_I4);
    EXPECT_EQ(converted.lVal, 42);
    COleVariant notANumber("forty-two");
    bool bThrown = false;
    try
    {
        // A failed conversion throws a heap COleException carrying the SCODE; it is caught with
        // plain C++ catch and freed with Delete.
        notANumber.ChangeType(VT_I4);
    }
    catch (COleException* e)
    {
        bThrown = true;
        EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
        e->Delete();
    }
    EXPECT_TRUE(bThrown);

    // Detach hands the VARIANT and its BSTR to raw and leaves the temporary empty, so the
    // temporary's destructor frees nothing.
    VARIANT raw = COleVariant("detached").Detach();
    EXPECT_EQ(raw.vt, VT_BSTR);
    COleVariant attached;
    // Attach takes ownership and sets raw to VT_EMPTY, so raw must not be cleared again.
    attached.Attach(raw);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    EXPECT_EQ(WideOf(attached.bstrVal), L"detached");
}

TEST(OleVariant, AllocSysStringConvertsFromTheCodePage)
{
    struct Case
    {
        const char* psz;
        const wchar_t* pwsz;
    } cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"\xD6\xD0\xCE\xC4 and \x81\x5C", L"\x4E2D\x6587 and \x4E57"},
    };
    for (const Case& c : cases)
    {
        // Converts through the ANSI code page; the caller owns the BSTR and frees it with
        // SysFreeString.
        BSTR bstr = CString(c.psz).AllocSysString();
        ASSERT_NE(bstr, nullptr) << "an empty text is an empty BSTR, not NULL";
        EXPECT_EQ(WideOf(bstr), c.pwsz) << c.psz;
        SysFreeString(bstr);
    }
    BSTR bstr = SysAllocString(L"old");
    // SetSysString reallocates the BSTR it is given to hold the new text.
    CString("new").SetSysString(&bstr);
    EXPECT_EQ(WideOf(bstr), L"new");
    SysFreeString(bstr);
}

TEST_F(OleAutomation, PropertiesGetAndPut)
{
    COleDispatchDriver app;
    COleException error;
    // On failure error.m_sc holds the status, which the message prints in hex.
    ASSERT_TRUE(app.CreateDispatch(TEST_AUTOMATION_PROGID, &error)) << std::hex << error.m_sc;
    ASSERT_NE(app.m_lpDispatch, nullptr);

    CString strName;
    app.GetProperty(dispidName, VT_BSTR, &strName);
    EXPECT_EQ(strName, "automation");
    app.SetProperty(dispidName, VT_BSTR, "\xD6\xD0\xCE\xC4 name");
    app.GetProperty(dispidName, VT_BSTR, &strName);
    EXPECT_EQ(strName, "\xD6\xD0\xCE\xC4 name");

    // The vararg must match the VT_ code given: VT_I4 reads a long, hence the L suffix.
    app.SetProperty(dispidCount, VT_I4, 123456L);
    long nCount = 0;
    app.GetProperty(dispidCount, VT_I4, &nCount);
    EXPECT_EQ(nCount, 123456);
    // The result converted to the type asked for.
    CString strCount;
    // Asking for VT_BSTR converts the integer result to text: 123456 becomes "123456".
    app.GetProperty(dispidCount, VT_BSTR, &strCount);
    EXPECT_EQ(strCount, "123456");
    short nShort = 0;
    app.SetProperty(dispidCount, VT_I2, (short)-7);
    app.GetProperty(dispidCount, VT_I2, &nShort);
    EXPECT_EQ(nShort, -7);

    BOOL bVisible = TRUE;
    app.SetProperty(dispidVisible, VT_BOOL, FALSE);
    app.GetProperty(dispidVisible, VT_BOOL, &bVisible);
    EXPECT_FALSE(bVisible);
    COleVariant visible;
    // VT_VARIANT passes a pointer to a VARIANT; the temporary COleVariant lives until the end of
    // the full expression, so it outlasts the call.
    app.SetProperty(dispidVisible, VT_VARIANT, (const VARIANT*)COleVariant((short)TRUE, VT_BOOL));
    // A VT_VARIANT result is stored without conversion, so the server's VT_BOOL comes back as it
    // is.
    app.InvokeHelper(dispidVisible, DISPATCH_PROPERTYGET, VT_VARIANT, (void*)&visible, NULL);
    EXPECT_EQ(visible.vt, VT_BOOL);
    EXPECT_EQ(visible.boolVal, VARIANT_TRUE);

    float fWidth = 0;
    double dWidth = 0;
    long nWidth = 0;
    app.GetProperty(dispidWidth, VT_R4, &fWidth);
    app.GetProperty(dispidWidth, VT_R8, &dWidth);
    // The conversion to an integer rounds, so 720.75 gives 721 rather than 720.
    app.GetProperty(dispidWidth, VT_I4, &nWidth);
    EXPECT_EQ(fWidth, 720.75f);
    EXPECT_EQ(dWidth, 720.75);
    EXPECT_EQ(nWidth, 721) << "a conversion to an integer rounds";
}

TEST_F(OleAutomation, MethodsGetTheirArgumentsInOrderAndTyped)
{
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(TEST_AUTOMATION_PROGID));
    // vtTrue and vtFalse are VT_I2, not VT_BOOL, so the server reports them as I2:-1 and I2:0.
    COleVariant vtTrue((short)-1), vtFalse((short)0), vtMissing((long)DISP_E_PARAMNOTFOUND, VT_ERROR);
    struct Case
    {
        const char* pszName;
        std::function<CString(COleDispatchDriver&)> call;
        const char* pszSeen;
    } cases[] = {
        {"none",
         [](COleDispatchDriver& d) {
             CString s;
             d.InvokeHelper(dispidDescribe, DISPATCH_METHOD, VT_BSTR, &s, NULL);
             return s;
         },
         ""},
        {"scalars",
         [](COleDispatchDriver& d) {
             // Each VTS_ entry states the type of the matching vararg, in order; a mismatch would
             // read the argument list wrongly.
             static const BYTE params[] = VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BOOL VTS_SCODE VTS_UI1;
             CString s;
             d.InvokeHelper(dispidDescribe, DISPATCH_METHOD, VT_BSTR, &s, params, (short)-2, 70000L, 1.5f,
                            2.25, TRUE, (SCODE)E_FAIL, (BYTE)200);
             return s;
         },
         "I2:-2,I4:70000,R4:1.5,R8:2.25,BOOL:-1,ERROR:0x80004005,UI1:200"},
        {"texts",
         [](COleDispatchDriver& d) {
             static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR;
             CString s;
             // An empty text still arrives as a BSTR, shown as "BSTR:" with nothing after it.
             d.InvokeHelper(dispidDescribe, DISPATCH_METHOD, VT_BSTR, &s, params, "A61", "",
                            "\xD6\xD0\xCE\xC4");
             return s;
         },
         "BSTR:A61,BSTR:,BSTR:\xD6\xD0\xCE\xC4"},
        {"variants with missing ones, as an open call passes them",
         [&](COleDispatchDriver& d) {
             static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
             COleVariant path("C:\\doc.doc");
             CString s;
             d.InvokeHelper(dispidDescribe, DISPATCH_METHOD, VT_BSTR, &s, params, (const VARIANT*)path,
                            (const VARIANT*)vtFalse, (const VARIANT*)vtTrue, (const VARIANT*)vtMissing,
                            (const VARIANT*)vtMissing);
             return s;
         },
         "BSTR:C:\\doc.doc,I2:0,I2:-1,missing,missing"},
        {"by reference",
         [](COleDispatchDriver& d) {
             // VTS_PI4 and VTS_PVARIANT pass pointers, so the server sees them by reference and
             // reads 9 and I4:3 through them.
             static const BYTE params[] = VTS_PI4 VTS_PVARIANT;
             long n = 9;
             COleVariant v((long)3);
             CString s;
             d.InvokeHelper(dispidDescribe, DISPATCH_METHOD, VT_BSTR, &s, params, &n, (VARIANT*)v);
             return s;
         },
         "PI4:9,PVARIANT:I4:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(app), c.pszSeen) << c.pszName;
    // Passing a variant in leaves it with the caller: vtMissing is still VT_ERROR after every
    // call.
    EXPECT_EQ(vtMissing.vt, VT_ERROR) << "a variant passed in is the caller's still";

    long nValue = 21;
    static const BYTE paramsTwice[] = VTS_PI4;
    // VT_EMPTY with a NULL result pointer means no return value; the server doubles 21 to 42
    // through the pointer.
    app.InvokeHelper(dispidTwice, DISPATCH_METHOD, VT_EMPTY, NULL, paramsTwice, &nValue);
    EXPECT_EQ(nValue, 42) << "a by-reference argument comes back changed";
}

TEST_F(OleAutomation, ObjectResultsAreTheCallersToRelease)
{
    // The counts are checked against the number alive at the start, not as absolute values.
    LONG nBefore = TestAutomationLiveObjects();
    {
        COleDispatchDriver app;
        ASSERT_TRUE(app.CreateDispatch(TEST_AUTOMATION_PROGID));
        EXPECT_EQ(TestAutomationLiveObjects(), nBefore + 1);
        LPDISPATCH lpChild = NULL;
        // A VT_DISPATCH result carries a reference the caller owns, which keeps the child alive:
        // the count rises by one.
        app.GetProperty(dispidChild, VT_DISPATCH, &lpChild);
        ASSERT_NE(lpChild, nullptr);
        EXPECT_EQ(TestAutomationLiveObjects(), nBefore + 2);
        // Built from a bare pointer, the driver takes over that reference, so ReleaseDispatch
        // releases the child and sets m_lpDispatch to NULL.
        COleDispatchDriver child(lpChild);
        CString strName;
        child.GetProperty(dispidName, VT_BSTR, &strName);
        EXPECT_EQ(strName, "child");
        child.ReleaseDispatch();
        EXPECT_EQ(child.m_lpDispatch, nullptr);
        EXPECT_EQ(TestAutomationLiveObjects(), nBefore + 1);

        // A copy holds its own reference; a driver that does not own its object leaves it alone.
        COleDispatchDriver copy(app);
        // The copy holds its own reference, so releasing app leaves the object alive.
        app.ReleaseDispatch();
        EXPECT_EQ(TestAutomationLiveObjects(), nBefore + 1);
        // FALSE means the driver does not own the reference, so its ReleaseDispatch only forgets
        // the pointer.
        COleDispatchDriver borrowed(copy.m_lpDispatch, FALSE);
        borrowed.ReleaseDispatch();
        EXPECT_EQ(TestAutomationLiveObjects(), nBefore + 1);
    }
    // Leaving the scope releases the copy's reference, which is the last one.
    EXPECT_EQ(TestAutomationLiveObjects(), nBefore) << "every object is released";
}

TEST_F(OleAutomation, ServerExceptionsFillTheDispatchException)
{
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(TEST_AUTOMATION_PROGID));
    static const BYTE params[] = VTS_I4;
    struct Case
    {
        // nKind is passed to dispidFail to choose how the server fails; the other fields are the
        // values the exception must carry.
        long nKind;
        WORD wCode;
        SCODE scError;
        const char* pszDescription;
        const char* pszHelpFile;
        DWORD dwHelpContext;
    } cases[] = {
        {1, 1001, 0, "Scripted failure", "automation.hlp", 77},
        {2, 0, E_ACCESSDENIED, "Filled in late", "", 0},
    };
    for (const Case& c : cases)
    {
        bool bCaught = false;
        TRY
        {
            app.InvokeHelper(dispidFail, DISPATCH_METHOD, VT_EMPTY, NULL, params, c.nKind);
        }
        // Exception information filled in by the server arrives as a COleDispatchException; a
        // plain COleException would mean only an SCODE came back.
        CATCH(COleDispatchException, e)
        {
            bCaught = true;
            EXPECT_EQ(e->m_wCode, c.wCode);
            EXPECT_EQ(e->m_scError, c.scError);
            EXPECT_EQ(e->m_strSource, TEST_AUTOMATION_PROGID);
            EXPECT_EQ(e->m_strDescription, c.pszDescription);
            EXPECT_EQ(e->m_strHelpFile, c.pszHelpFile);
            EXPECT_EQ(e->m_dwHelpContext, c.dwHelpContext);
            char szMessage[128];
            EXPECT_TRUE(e->GetErrorMessage(szMessage, sizeof(szMessage)));
            // The text GetErrorMessage produces is exactly the server's description.
            EXPECT_STREQ(szMessage, c.pszDescription);
        }
        AND_CATCH(COleException, e)
        {
            ADD_FAILURE() << "an OLE exception where the server's own was due: " << std::hex << e->m_sc;
        }
        END_CATCH
        EXPECT_TRUE(bCaught) << c.nKind;
    }
}

TEST_F(OleAutomation, OtherFailuresThrowOleExceptions)
{
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(TEST_AUTOMATION_PROGID));
    struct Case
    {
        const char* pszName;
        std::function<void(COleDispatchDriver&)> call;
        SCODE sc;
    } cases[] = {
        {"plain failure",
         [](COleDispatchDriver& d) {
             // Kind 3 fails with a plain E_FAIL and no exception information, so a COleException
             // is thrown.
             static const BYTE params[] = VTS_I4;
             d.InvokeHelper(dispidFail, DISPATCH_METHOD, VT_EMPTY, NULL, params, 3L);
         },
         E_FAIL},
        {"unknown member", [](COleDispatchDriver& d) { d.InvokeHelper(999, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); },
         DISP_E_MEMBERNOTFOUND},
        {"wrong argument count",
         [](COleDispatchDriver& d) { d.InvokeHelper(dispidFail, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); },
         DISP_E_BADPARAMCOUNT},
        {"result that does not convert",
         [](COleDispatchDriver& d) {
             // Name becomes text that cannot convert to I4, so the result conversion fails with
             // DISP_E_TYPEMISMATCH.
             d.SetProperty(dispidName, VT_BSTR, "not a number");
             long n = 0;
             d.GetProperty(dispidName, VT_I4, &n);
         },
         DISP_E_TYPEMISMATCH},
        {"no object",
         [](COleDispatchDriver& d) {
             // All cases share one driver and this one releases it, so it must stay last; after it
             // m_lpDispatch is NULL and the call throws E_POINTER.
             d.ReleaseDispatch();
             long n = 0;
             d.GetProperty(dispidCount, VT_I4, &n);
         },
         E_POINTER},
    };
    for (const Case& c : cases)
    {
        // Starting at S_OK makes a call that throws nothing fail the check.
        SCODE sc = S_OK;
        try
        {
            c.call(app);
        }
        catch (COleException* e)
        {
            sc = e->m_sc;
            e->Delete();
        }
        EXPECT_EQ(sc, c.sc) << c.pszName;
    }
}

TEST_F(OleAutomation, UnknownProgIdFailsWithItsStatus)
{
    COleDispatchDriver app;
    COleException error;
    // For an unregistered ProgID, CreateDispatch returns FALSE with CO_E_CLASSSTRING in error and
    // leaves m_lpDispatch nullptr.
    EXPECT_FALSE(app.CreateDispatch("MfcTest.NoSuchServer", &error));
    EXPECT_EQ(app.m_lpDispatch, nullptr);
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
    // Without an exception object the failure is only the FALSE return.
    EXPECT_FALSE(app.CreateDispatch("MfcTest.NoSuchServer")) << "no exception object is needed";

    // A registered class whose server cannot be loaded fails too.
    CLSID clsid;
    // This CLSID is not one of those registered in SetUp; CreateDispatch reports
    // REGDB_E_CLASSNOTREG through error.
    CLSIDFromString(L"{6C3B7E52-9A41-4D8C-B1E7-2F5A0C9D3E19}", &clsid);
    EXPECT_FALSE(app.CreateDispatch(clsid, &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
}

// Runs on its own thread and writes its outcome into the test's string, which is "ok" only if
// every step succeeds; it always returns 0.
unsigned __stdcall WorkerCalls(void* pParam)
{
    std::string* pResult = (std::string*)pParam;
    if (!AfxOleInit())
    {
        *pResult = "AfxOleInit failed";
        return 0;
    }
    // A second AfxOleInit on the same thread must succeed as well.
    if (!AfxOleInit())
    {
        *pResult = "a second AfxOleInit failed";
        return 0;
    }
    // The driver is created and released on this thread, inside its own OLE initialization.
    COleDispatchDriver app;
    COleException error;
    if (!app.CreateDispatch(TEST_AUTOMATION_PROGID, &error))
    {
        *pResult = "CreateDispatch failed";
        return 0;
    }
    app.SetProperty(dispidCount, VT_I4, 5L);
    long n = 0;
    app.GetProperty(dispidCount, VT_I4, &n);
    *pResult = n == 5 ? "ok" : "wrong count";
    return 0;
}

TEST(OleAutomationThreads, AWorkerThreadInitialisesOleForItself)
{
    std::string strResult;
    // _beginthreadex returns 0 when the thread cannot be started.
    HANDLE hThread = (HANDLE)_beginthreadex(NULL, 0, WorkerCalls, &strResult, 0, NULL);
    ASSERT_NE(hThread, nullptr);
    // Waits up to 20000 ms; strResult lives on this stack, so it is read only after the thread has
    // ended.
    EXPECT_EQ(WaitForSingleObject(hThread, 20000), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_EQ(strResult, "ok");
}

} // namespace
