// Visual-style functions looked up at run time in UxTheme.dll, with replacements when it is missing.
#include "ThemeFunctions.h"

namespace
{

// Only the pointer is kept, so a name set through SetThemeLibraryName must stay valid until the
// library is loaded.
LPCSTR g_pszLibrary = "UxTheme.dll";
HMODULE g_hLibrary = NULL;
// The load is attempted once, so a missing library is not looked for on every call.
BOOL g_bLoadTried = FALSE;

typedef BOOL(WINAPI* IsAppThemedFn)();
typedef HTHEME(WINAPI* OpenThemeDataFn)(HWND, LPCWSTR);
typedef HRESULT(WINAPI* CloseThemeDataFn)(HTHEME);
typedef HRESULT(WINAPI* DrawThemeBackgroundFn)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT(WINAPI* GetThemePartSizeFn)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
typedef HRESULT(WINAPI* GetThemeBackgroundContentRectFn)(HTHEME, HDC, int, int, const RECT*, RECT*);

// The replacements report no theme: FALSE, a NULL handle, or E_FAIL.
BOOL WINAPI NoIsAppThemed()
{
    return FALSE;
}
HTHEME WINAPI NoOpenThemeData(HWND, LPCWSTR)
{
    return NULL;
}
HRESULT WINAPI NoCloseThemeData(HTHEME)
{
    return E_FAIL;
}
HRESULT WINAPI NoDrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*)
{
    return E_FAIL;
}
HRESULT WINAPI NoGetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*)
{
    return E_FAIL;
}
HRESULT WINAPI NoGetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT*, RECT*)
{
    return E_FAIL;
}

// One looked-up entry point: NULL until its first use.
struct Entry
{
    LPCSTR pszName;
    FARPROC pfn;
    // bLooked keeps a missing entry point from being looked up again.
    BOOL bLooked;
};

// The order here must match the indexes 0 to 5 that the Theme wrappers pass to LoadThemeFunction.
Entry g_entries[] = {{"IsAppThemed", NULL, FALSE},      {"OpenThemeData", NULL, FALSE},
                     {"CloseThemeData", NULL, FALSE},   {"DrawThemeBackground", NULL, FALSE},
                     {"GetThemePartSize", NULL, FALSE}, {"GetThemeBackgroundContentRect", NULL, FALSE}};

// The entry point by name, or the replacement when the library or the entry point is missing.
template <typename Fn> Fn LoadThemeFunction(int nEntry, Fn pfnReplacement)
{
    if (!g_bLoadTried)
    {
        g_bLoadTried = TRUE;
        g_hLibrary = LoadLibraryA(g_pszLibrary);
    }
    Entry& e = g_entries[nEntry];
    if (!e.bLooked)
    {
        e.bLooked = TRUE;
        e.pfn = g_hLibrary != NULL ? GetProcAddress(g_hLibrary, e.pszName) : NULL;
    }
    FARPROC pfn = e.pfn;
    if (pfn == NULL)
        return pfnReplacement;
    // memcpy turns the FARPROC into the typed pointer without a cast between function pointer
    // types.
    Fn pfnFound;
    static_assert(sizeof(pfnFound) == sizeof(pfn), "function pointers of one size");
    memcpy(&pfnFound, &pfn, sizeof(pfn));
    return pfnFound;
}

} // namespace

// Unloads any loaded library and forgets every entry point; the next call loads the library under
// the new name.
void SetThemeLibraryName(LPCSTR pszName)
{
    if (g_hLibrary != NULL)
        FreeLibrary(g_hLibrary);
    g_hLibrary = NULL;
    g_bLoadTried = FALSE;
    for (Entry& e : g_entries)
        e.pfn = NULL, e.bLooked = FALSE;
    g_pszLibrary = pszName;
}

BOOL ThemeIsAppThemed()
{
    return LoadThemeFunction(0, &NoIsAppThemed)();
}

HTHEME ThemeOpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    return LoadThemeFunction(1, &NoOpenThemeData)(hWnd, pszClassList);
}

HRESULT ThemeCloseThemeData(HTHEME hTheme)
{
    return LoadThemeFunction(2, &NoCloseThemeData)(hTheme);
}

HRESULT ThemeDrawThemeBackground(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                 const RECT* pClip)
{
    return LoadThemeFunction(3, &NoDrawThemeBackground)(hTheme, hDC, nPart, nState, pRect, pClip);
}

HRESULT ThemeGetThemePartSize(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                              THEMESIZE eSize, SIZE* pSize)
{
    return LoadThemeFunction(4, &NoGetThemePartSize)(hTheme, hDC, nPart, nState, pRect, eSize, pSize);
}

HRESULT ThemeGetThemeBackgroundContentRect(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pBounds,
                                           RECT* pContent)
{
    return LoadThemeFunction(5, &NoGetThemeBackgroundContentRect)(hTheme, hDC, nPart, nState, pBounds,
                                                                  pContent);
}
