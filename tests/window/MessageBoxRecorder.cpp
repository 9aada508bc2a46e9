// Installs the framework's message-box hook for the life of a recorder, and
// for every test a default hook that fails the test.
#include "MessageBoxRecorder.h"

#include "platform/win32/Wnd.h"

#include <gtest/gtest.h>

namespace {

CMessageBoxRecorder* g_pRecorder = nullptr;

int Record(const std::wstring& strText, UINT)
{
    if (g_pRecorder)
        g_pRecorder->m_texts.push_back(strText);
    else
        ADD_FAILURE() << "unexpected message box: " << testing::PrintToString(strText);
    return IDOK;
}

// Every test program run starts with the failing hook in place.
struct CInstallHook {
    CInstallHook() { AfxSetMessageBoxHook(Record); }
} g_installHook;

} // namespace

CMessageBoxRecorder::CMessageBoxRecorder()
{
    g_pRecorder = this;
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    g_pRecorder = nullptr;
}
