// What crosses a module boundary: CStrings allocated in one module and grown or freed in another, and
// string resources found in each module's own image.
#include "ModuleDll.h"

#include <gtest/gtest.h>

#include <string>

TEST(Module, StringsCrossModuleBoundaries)
{
    CString a = ModuleMakeString("abc"); // the DLL's buffer
    a += "def";                          // reallocated and freed here
    std::string big(1000, 'x');
    ModuleAppend(&a, big.c_str()); // this module's buffer reallocated and freed by the DLL
    EXPECT_EQ(1006, a.GetLength());
    EXPECT_EQ(std::string("abcdef") + big, (LPCSTR)a);
    ModuleEmpty(&a);
    EXPECT_TRUE(a.IsEmpty());

    // Each module has its own empty string; neither may free the other's.
    CString e = ModuleEmptyString();
    EXPECT_TRUE(e.IsEmpty());
    e += "x";
    CString f;
    ModuleAppend(&f, "y");
    ModuleAppend(&f, "z");
    EXPECT_STREQ("x", (LPCSTR)e);
    EXPECT_STREQ("yz", (LPCSTR)f);
    CString g = ModuleEmptyString();
    g.Empty();
    ModuleEmpty(&g);
}

TEST(Module, EachModuleFindsItsOwnResources)
{
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    EXPECT_EQ(GetModuleHandleA(NULL), (HMODULE)AfxGetResourceHandle());
    EXPECT_EQ(GetModuleHandleA("mfc_test_module.dll"), (HMODULE)ModuleResourceHandle());

    CString here, there;
    ASSERT_TRUE(here.LoadString(101));
    ASSERT_TRUE(ModuleLoadString(101, &there));
    EXPECT_STREQ("Hello \xD6\xD0\xCE\xC4", (LPCSTR)here);
    EXPECT_STREQ("模块 text", (LPCSTR)there);

    // A program may send its own lookups elsewhere, as the window part does for resource DLLs.
    AfxSetResourceHandle((HINSTANCE)GetModuleHandleA("mfc_test_module.dll"));
    EXPECT_TRUE(here.LoadString(101));
    AfxSetResourceHandle(NULL);
    EXPECT_STREQ("模块 text", (LPCSTR)here);
}
