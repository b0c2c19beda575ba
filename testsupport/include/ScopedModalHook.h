// Answers modal dialogs through the test hook for one scope (tests that link mfc).
#pragma once

#include <afxwin.h>

#include <functional>

// Installs a modal hook for one test and removes it at the end of the scope.
class ScopedModalHook
{
public:
    typedef std::function<BOOL(const AFX_MODAL_REQUEST*, INT_PTR*)> Fn;
    explicit ScopedModalHook(Fn fn) : m_fn(fn) { AfxSetModalHook(&ScopedModalHook::Call, this); }
    ~ScopedModalHook() { AfxSetModalHook(NULL, NULL); }
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    static BOOL CALLBACK Call(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
    {
        return ((ScopedModalHook*)pParam)->m_fn(pRequest, pnResult);
    }
    Fn m_fn;
};
