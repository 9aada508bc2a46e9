// The program entry: finds the application object, puts the thread in its
// COM apartment and runs InitInstance; whatever is thrown outside a window
// procedure is reported before the program ends.
#include "platform/win32/MessageBox.h"
#include "platform/win32/WinApp.h"

#include <objbase.h>

namespace {

// The UI thread's COM apartment, from before the first window until the
// program ends: assistive technology reaches a window's accessible object
// through COM (LresultFromObject), which Wine refuses without it.
class CComApartment {
public:
    CComApartment() noexcept : m_bEntered(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~CComApartment()
    {
        if (m_bEntered)
            ::CoUninitialize();
    }
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

private:
    bool m_bEntered;
};

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_nCmdShow = nCmdShow;
    if (pApp->m_strAppName.IsEmpty())
        pApp->m_strAppName = AfxGetAppName();
    CComApartment apartment;
    // Nothing thrown outside a window procedure may end the program unseen.
    try {
        if (!pApp->InitInstance())
            return pApp->ExitInstance();
        return pApp->Run();
    } catch (...) {
        AfxReportCurrentException();
        return -1;
    }
}
