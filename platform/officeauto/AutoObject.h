// CAutoObject: an automation object of the stand-in: IDispatch with the call journal and injected faults;
// each Office object answers its members in Member.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentModel.h"

// The arguments of one call in the caller's order, references followed.
class CAutoArgs
{
public:
    explicit CAutoArgs(DISPPARAMS* pParams);
    size_t Count() const { return m_args.size(); }
    BOOL IsMissing(size_t i) const;
    // The argument converted, or the default when it is missing or does not convert.
    long Long(size_t i, long nDefault) const;
    double Double(size_t i, double dDefault) const;
    std::string String(size_t i) const;
    std::string Describe() const;

private:
    std::vector<const VARIANT*> m_args;
};

class CAutoObject : public IDispatch
{
public:
    // strName: "Word.Selection" and so on, as journal lines and faults name it.
    CAutoObject(const std::string& strName, std::shared_ptr<CDocumentModel> pModel);
    virtual ~CAutoObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams,
                                     VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // Objects alive in the process.
    static LONG LiveObjects();
    // Appends a line to the journal file, if one is named.
    static void Journal(const std::string& strLine);
    // The injected fault list holds this entry.
    static BOOL HasFault(const std::string& strEntry);

protected:
    // The member's name for the journal, or NULL when the object has no such member; bPut for a put.
    virtual const char* MemberName(DISPID dispid, BOOL bPut) const = 0;
    // Answers the member; a failure is reported to the caller as the application's exception.
    virtual HRESULT Member(DISPID dispid, BOOL bPut, const CAutoArgs& args, VARIANT* pResult) = 0;

    static void SetLong(VARIANT* pResult, long nValue);
    static void SetObject(VARIANT* pResult, CAutoObject* pObject);

    std::string m_strName;
    std::shared_ptr<CDocumentModel> m_pModel;

private:
    LONG m_nRef;
};
