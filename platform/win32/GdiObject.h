// CGdiObject: a GDI object (a font, a pen, a bitmap) deleted with the C++
// object. CFont, CPen and CBitmap add only the call that makes theirs.
#pragma once

#include <windows.h>

template <class THandle>
class CGdiObject {
public:
    CGdiObject() noexcept = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() { DeleteObject(); }

    BOOL DeleteObject()
    {
        if (!m_hObject)
            return FALSE;
        BOOL bResult = ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return bResult;
    }
    operator THandle() const noexcept { return m_hObject; }

protected:
    // Deletes the object held, then holds the one just made; TRUE unless
    // making it failed.
    BOOL Take(THandle hObject)
    {
        DeleteObject();
        m_hObject = hObject;
        return hObject != nullptr;
    }

private:
    THandle m_hObject = nullptr;
};
