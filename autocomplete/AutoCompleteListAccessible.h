// CAutoCompleteListAccessible: the dropdown as assistive technology sees it
// (Microsoft Active Accessibility, which screen readers read and UI
// Automation maps): a list named after its box's label, with one list item
// per row of the display list. Rows are simple elements, child id = row + 1,
// so a list of 100,000 offers costs no object per row. Every answer is asked
// of the dropdown at the time of the call; the object holds nothing else.
//
// The dropdown's announcer (CAutoCompleteListAnnouncer) makes the object as
// the dropdown's owner told it, one for each window, and hands it out. A
// client may hold the object longer than the window lives: once the window
// is destroyed (the window's lifeline, which the object takes when it is
// made, ends), every call but those of IUnknown answers CO_E_OBJNOTCONNECTED.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <memory>

class CAutoCompleteList;

class CAutoCompleteListAccessible final : public IAccessible {
public:
    // Holds one reference for its creator.
    explicit CAutoCompleteListAccessible(CAutoCompleteList& list) noexcept;
    CAutoCompleteListAccessible(const CAutoCompleteListAccessible&) = delete;
    CAutoCompleteListAccessible& operator=(const CAutoCompleteListAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT varChild, BSTR szName) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR szValue) override;

private:
    ~CAutoCompleteListAccessible() = default;

    // While the dropdown's window lives: calls reach it.
    bool IsConnected() const noexcept { return !m_lifeline.expired(); }
    // The row a child id names (-1 for the list itself) in *pnRow; S_OK, or
    // the error to answer: not connected, or no such child.
    HRESULT Resolve(const VARIANT& varChild, int* pnRow) const;
    // The steps every call about a child takes first: E_POINTER without the
    // out pointer, which is emptied next; then the child is resolved, and
    // the call answers answer(row), or Resolve's error.
    template <class TOut, class TAnswer>
    HRESULT AnswerAbout(const VARIANT& varChild, TOut* pOut, TAnswer answer) const;
    // The same for a call without an out pointer.
    template <class TAnswer>
    HRESULT AnswerAbout(const VARIANT& varChild, TAnswer answer) const;
    // The same for a call about the list itself: answer(list) once the out
    // pointer is emptied, while the dropdown is connected.
    template <class TOut, class TAnswer>
    HRESULT AnswerAboutList(TOut* pOut, TAnswer answer) const;
    // The highlighted row as a child id in *pvar, or VT_EMPTY when none is.
    HRESULT HighlightedChild(VARIANT* pvar) const;

    LONG m_nRefs = 1;
    CAutoCompleteList* m_pList;
    std::weak_ptr<const void> m_lifeline;
};
