// CStdioFile: a buffered file in text mode, as the platform's runtime reads
// and writes text. Writing turns every LF into CR LF. Reading takes LF or
// CR LF as a line end and stops for good at a Ctrl-Z byte (0x1A). A read
// error raises CFileException::genericException, a write or flush error
// CFileException::diskFull, both with the file's full path.
#pragma once

#include "platform/File.h"

#include <string>
#include <string_view>

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    ~CStdioFile() override;

    BOOL Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Writes what is buffered, then closes.
    void Close() override;
    void Abort() noexcept override;

    // Reads one line without its line end. FALSE only at the end of the file
    // with nothing read; an empty line is TRUE with an empty text.
    BOOL ReadString(CString& rString);
    // The same without making a string: the line stays readable until the
    // next read, for a reader that keeps many lines in few allocations.
    BOOL ReadLine(std::string_view& line);
    // Writes the text (all of its bytes) with every LF turned into CR LF.
    void WriteString(const CString& text);
    void WriteString(LPCTSTR psz);

    // Hands the buffered text to the file and then the file to the disk.
    // When this fails the buffered text is dropped, so that a later flush or
    // close can never complete a record that was already reported as failed.
    void Flush() override;
    ULONGLONG Seek(LONGLONG lOffset, UINT nFrom) override;

    // TRUE when reading stopped at a Ctrl-Z byte that had further bytes after
    // it: what the file holds past that byte was not read.
    BOOL IsCutAtCtrlZ() const noexcept { return m_bCutAtCtrlZ; }

private:
    static constexpr size_t kBufferSize = 64 * 1024;

    bool FillReadBuffer();
    void WriteText(const char* pch, size_t nLength);
    void WritePending();
    void ResetBuffers() noexcept;

    std::string m_readBuffer;
    std::string m_spannedLine; // a line that spans buffer fills
    size_t m_nReadPos = 0;
    bool m_bReadEnd = false;
    BOOL m_bCutAtCtrlZ = FALSE;
    std::string m_writeBuffer;
};
