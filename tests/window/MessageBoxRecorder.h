// Window tests never show a message box: the framework's boxes are recorded
// here instead, and a test that does not expect one fails.
#pragma once

#include <string>
#include <vector>

class CMessageBoxRecorder {
public:
    CMessageBoxRecorder();
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    // The texts shown while the recorder lived, oldest first.
    std::vector<std::wstring> m_texts;
};
