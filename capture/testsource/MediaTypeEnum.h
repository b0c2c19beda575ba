// CMediaTypeEnum: IEnumMediaTypes over a fixed list of media types (copied).
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

class CMediaTypeEnum : public IEnumMediaTypes
{
public:
    // nPos lets Clone start the copy where its source stands; a new object starts with one
    // reference for its creator.
    explicit CMediaTypeEnum(const std::vector<AM_MEDIA_TYPE>& types, ULONG nPos = 0);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG cTypes, AM_MEDIA_TYPE** ppTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    // Private destructor: only Release reaching zero deletes the object, and that frees each
    // copied format block.
    virtual ~CMediaTypeEnum();

    LONG m_lRef;
    std::vector<AM_MEDIA_TYPE> m_types;
    ULONG m_nPos;
};
