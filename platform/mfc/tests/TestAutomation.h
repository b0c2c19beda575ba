// A small automation server for the dispatch driver's tests: one IDispatch class in
// mfc_test_automation.dll, made through COM by its ProgID once the test has registered it.
#pragma once

#include <windows.h>

#ifdef MFC_TEST_AUTOMATION_BUILD
#define TEST_AUTOMATION_API extern "C" __declspec(dllexport)
#else
#define TEST_AUTOMATION_API extern "C" __declspec(dllimport)
#endif

#define TEST_AUTOMATION_PROGID "MfcTest.Automation"
#define TEST_AUTOMATION_CLSID "{6C3B7E52-9A41-4D8C-B1E7-2F5A0C9D3E18}"

// Dispatch ids of the object's members.
enum TestAutomationDispid
{
    dispidName = 1,     // property, text
    dispidCount = 2,    // property, long
    dispidVisible = 3,  // property, VARIANT_BOOL
    dispidDescribe = 4, // method (any arguments) -> text "TYPE:value,..." in the caller's order
    dispidFail = 5,     // method (kind): 1 exception with an error number, 2 with a status code filled in
                        // late, anything else a plain E_FAIL
    dispidChild = 6,    // property get -> a new object (its Name "child")
    dispidWidth = 7,    // property get -> R4 720.75
    dispidTwice = 8,    // method (long* value): doubles the value in place
};

// Objects of the class alive now (each made by the class factory or as a child).
TEST_AUTOMATION_API LONG TestAutomationLiveObjects();
