/*
 * Keeps a read buffer and a write buffer between callers and the raw CFile calls, translating line
 * ends on the way. ReadLine takes lines out of the read buffer, which FillReadBuffer refills.
 * WriteText collects output that WritePending hands on when the buffer is full and before a flush,
 * a seek or a close. Open and Abort drop whatever both buffers hold.
 */
#include "platform/StdioFile.h"

#include <cstring>

namespace {

const char kCtrlZ = 0x1A;

} // namespace

// The text must go out here, since the write buffer is gone by the time the base class is
// destroyed.
CStdioFile::~CStdioFile()
{
    try {
        WritePending();
    } catch (const CFileException&) {
        // A destructor cannot report; Close() is the place to learn of it.
    }
}

BOOL CStdioFile::Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError)
{
    ResetBuffers();
    return CFile::Open(pszFileName, nOpenFlags, pError);
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    try {
        WritePending();
    } catch (...) {
        // Drops the buffers and gives up the file before the caller sees the error, as
        // CFile::Close() below is not reached.
        Abort();
        throw;
    }
    CFile::Close();
}

void CStdioFile::Abort() noexcept
{
    ResetBuffers();
    CFile::Abort();
}

void CStdioFile::ResetBuffers() noexcept
{
    m_readBuffer.clear();
    m_nReadPos = 0;
    m_bReadEnd = false;
    m_bCutAtCtrlZ = FALSE;
    m_writeBuffer.clear();
}

// Returns true only with at least one byte in the buffer; ReadLine relies on that to make
// progress. Once the end mark is set, nothing more is read until ResetBuffers or Seek clears it.
bool CStdioFile::FillReadBuffer()
{
    if (m_bReadEnd)
        return false;
    m_readBuffer.resize(kBufferSize);
    UINT nRead;
    try {
        nRead = Read(m_readBuffer.data(), UINT(kBufferSize));
    } catch (const CFileException& e) {
        CFileException::Throw(CFileException::genericException, e.m_lOsError, GetFilePath());
    }
    m_readBuffer.resize(nRead);
    m_nReadPos = 0;
    if (nRead == 0) {
        m_bReadEnd = true;
        return false;
    }
    const void* pCtrlZ = std::memchr(m_readBuffer.data(), kCtrlZ, nRead);
    if (pCtrlZ) {
        size_t nKeep = size_t(static_cast<const char*>(pCtrlZ) - m_readBuffer.data());
        // When Ctrl-Z is the last byte of this read, one more byte is read to tell a closing
        // Ctrl-Z from one that cuts the file short.
        bool bMore = nKeep + 1 < nRead;
        if (!bMore) {
            char ch;
            try {
                bMore = Read(&ch, 1) > 0;
            } catch (const CFileException& e) {
                CFileException::Throw(CFileException::genericException, e.m_lOsError, GetFilePath());
            }
        }
        m_bCutAtCtrlZ = bMore;
        m_readBuffer.resize(nKeep);
        m_bReadEnd = true;
        return nKeep > 0;
    }
    return true;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string_view line;
    if (!ReadLine(line)) {
        rString.Empty();
        return FALSE;
    }
    rString = CString(line);
    return TRUE;
}

BOOL CStdioFile::ReadLine(std::string_view& line)
{
    m_spannedLine.clear();
    bool bAny = false;
    for (;;) {
        if (m_nReadPos >= m_readBuffer.size() && !FillReadBuffer())
            break;
        const char* pStart = m_readBuffer.data() + m_nReadPos;
        size_t nAvail = m_readBuffer.size() - m_nReadPos;
        const char* pLf = static_cast<const char*>(std::memchr(pStart, '\n', nAvail));
        if (!pLf) {
            m_spannedLine.append(pStart, nAvail);
            m_nReadPos = m_readBuffer.size();
            bAny = true;
            continue;
        }
        size_t nLength = size_t(pLf - pStart);
        m_nReadPos += nLength + 1;
        if (m_spannedLine.empty()) {
            if (nLength > 0 && pStart[nLength - 1] == '\r')
                --nLength;
            line = std::string_view(pStart, nLength);
        } else {
            m_spannedLine.append(pStart, nLength);
            // The CR may have ended the previous fill: "ab\r" followed by "\n" still gives "ab".
            if (m_spannedLine.back() == '\r')
                m_spannedLine.pop_back();
            line = m_spannedLine;
        }
        return TRUE;
    }
    // The file ended without a final LF; a CR at the end of this last line stays part of the text.
    line = m_spannedLine;
    return bAny;
}

void CStdioFile::WriteText(const char* pch, size_t nLength)
{
    const char* pEnd = pch + nLength;
    while (pch < pEnd) {
        const char* pLf = static_cast<const char*>(std::memchr(pch, '\n', size_t(pEnd - pch)));
        const char* pStop = pLf ? pLf : pEnd;
        m_writeBuffer.append(pch, size_t(pStop - pch));
        if (pLf)
            m_writeBuffer.append("\r\n", 2);
        pch = pLf ? pLf + 1 : pEnd;
        // Checked once per line, so the buffer may grow past kBufferSize by the piece just added.
        if (m_writeBuffer.size() >= kBufferSize)
            WritePending();
    }
}

void CStdioFile::WriteString(const CString& text)
{
    WriteText(text.GetString(), size_t(text.GetLength()));
}

void CStdioFile::WriteString(LPCTSTR psz)
{
    WriteText(psz, std::strlen(psz));
}

void CStdioFile::WritePending()
{
    if (m_writeBuffer.empty() || !IsOpen())
        return;
    // The buffered text is dropped whether or not the write succeeds.
    try {
        Write(m_writeBuffer.data(), UINT(m_writeBuffer.size()));
    } catch (const CFileException& e) {
        // Throw leaves the function, so the clear at the end would not be reached.
        m_writeBuffer.clear();
        CFileException::Throw(CFileException::diskFull, e.m_lOsError, GetFilePath());
    }
    m_writeBuffer.clear();
}

void CStdioFile::Flush()
{
    WritePending();
    try {
        CFile::Flush();
    } catch (const CFileException& e) {
        CFileException::Throw(CFileException::diskFull, e.m_lOsError, GetFilePath());
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOffset, UINT nFrom)
{
    // Pending text belongs at the old position, so it goes out before the move; buffered input
    // comes from the old position and is dropped.
    WritePending();
    m_readBuffer.clear();
    m_nReadPos = 0;
    m_bReadEnd = false;
    return CFile::Seek(lOffset, nFrom);
}
