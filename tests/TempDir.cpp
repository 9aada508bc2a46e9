/*
 * Gives file tests their surroundings: fresh folders, a changed working folder, a disk filled to
 * the last byte, and whole-file reads and writes. Folders and the working folder are tied to
 * scopes: the constructor undoes nothing it did not finish, and the destructor ignores errors. For
 * full-disk tests SetUp takes the lock before it makes its folder, so that only the holder of the
 * lock works on the small disk.
 */
#include "tests/TempDir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// The extern declarations in the header give these constants external linkage; a namespace-scope
// const is otherwise local to its file.
const LONG kDiskFull = ERROR_DISK_FULL;
const LONG kHardIO = ERROR_WRITE_FAULT;
#else
#include <cerrno>
const LONG kDiskFull = ENOSPC;
const LONG kHardIO = EIO;
#endif

namespace fs = std::filesystem;

namespace {

// ENTRY_SMALL_DISK names a Linux folder; under Wine it lies on drive Z:.
CString ToPlatformPath(std::string path)
{
#ifdef _WIN32
    // "/mnt/small" becomes "Z:\mnt\small"; a path without a leading slash is left as it is.
    if (!path.empty() && path[0] == '/') {
        for (char& ch : path)
            if (ch == '/')
                ch = '\\';
        path = "Z:" + path;
    }
#endif
    return CString(path.c_str());
}

} // namespace

CTempDir::CTempDir() : CTempDir(CString(fs::temp_directory_path().string().c_str())) {}

CTempDir::CTempDir(const CString& strParent)
{
    std::random_device rd;
    fs::path base(strParent.GetString());
    for (;;) {
        fs::path candidate = base / ("entry-test-" + std::to_string(rd()));
        std::error_code ec;
        // False for a name that already exists, so a folder left by another test is not reused.
        if (fs::create_directory(candidate, ec)) {
            m_strPath = CString(candidate.string().c_str());
            return;
        }
        if (!fs::is_directory(base)) // a name taken is the only reason to try again
            throw std::runtime_error("no folder " + base.string());
    }
}

CTempDir::~CTempDir()
{
    // With an error code remove_all reports failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(fs::path(m_strPath.GetString()), ec);
}

CString CTempDir::operator/(const char* pszName) const
{
    return CString((fs::path(m_strPath.GetString()) / pszName).string().c_str());
}

// The old folder is read before the change. Declared after a CTempDir, this scope ends first, so
// the folder is no longer the working one when it is removed.
CWorkingDir::CWorkingDir(const CString& strDir) : m_strOld(fs::current_path().string())
{
    fs::current_path(fs::path(strDir.GetString()));
}

CWorkingDir::~CWorkingDir()
{
    std::error_code ec;
    fs::current_path(m_strOld, ec);
}

CString SmallDiskDir()
{
    const char* psz = std::getenv("ENTRY_SMALL_DISK");
    return psz && *psz ? ToPlatformPath(psz) : CString();
}

CSmallDiskLock::CSmallDiskLock()
{
    CString strLock((fs::path(SmallDiskDir().GetString()) / "lock").string().c_str());
    for (int nTry = 0;
         !m_file.Open(strLock, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive);
         ++nTry) {
        // 6000 sleeps of 20 ms make the 2 minutes.
        if (nTry == 6000)
            throw std::runtime_error("the small disk stayed held by another test for 2 minutes");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SmallDiskTest::SetUp()
{
    // GTEST_SKIP returns from SetUp, so neither the lock nor the folder is made, and the test body
    // does not run.
    if (SmallDiskDir().IsEmpty())
        GTEST_SKIP() << "ENTRY_SMALL_DISK is not set: no small file system to fill";
    m_lock.emplace();
    m_dir.emplace(SmallDiskDir());
}

bool FillDisk(const CString& strDir, size_t nLeaveFree)
{
    fs::path filler = fs::path(strDir.GetString()) / "filler";
    std::FILE* f = std::fopen(filler.string().c_str(), "wb");
    if (!f)
        return false;
    // Without a buffer fwrite's count shows at once what the disk took.
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<char> block(4096, 'x');
    size_t n = block.size();
    // A short write halves the block: 4096, 2048, down to 1. Only when a single byte fails does n
    // reach 0 and end the loop.
    while (n > 0) {
        if (std::fwrite(block.data(), 1, n, f) != n)
            n /= 2;
    }
    std::fclose(f);
    if (nLeaveFree == 0)
        return true;
    std::error_code ec;
    uintmax_t nSize = fs::file_size(filler, ec);
    if (ec || nSize < nLeaveFree)
        return false;
    fs::resize_file(filler, nSize - nLeaveFree, ec);
    return !ec;
}

std::string ReadAll(const CString& strPath)
{
    std::ifstream in(strPath.GetString(), std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream out;
    // An empty file gives "", which keeps it apart from a missing one.
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const CString& strPath, const std::string& bytes)
{
    std::ofstream out(strPath.GetString(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
