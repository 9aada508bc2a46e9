// Test helpers for file tests: a fresh temporary folder that is removed with
// everything in it afterwards, a scope that works inside a folder, and the
// small file system that the test command prepares for full-disk tests.
#pragma once

#include "platform/File.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class CTempDir {
public:
    CTempDir();
    // A fresh folder inside strParent (SmallDiskDir(), for example).
    explicit CTempDir(const CString& strParent);
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder, in this platform's form, without a trailing separator.
    const CString& Path() const { return m_strPath; }
    // Path() joined with a name.
    CString operator/(const char* pszName) const;

private:
    CString m_strPath;
};

// Makes a folder the working folder for the life of the scope.
class CWorkingDir {
public:
    explicit CWorkingDir(const CString& strDir);
    ~CWorkingDir();

private:
    std::string m_strOld;
};

// The folder on a small file system (ENTRY_SMALL_DISK), or empty when the
// test command did not prepare one.
CString SmallDiskDir();
// Holds the small file system for one test at a time: ctest runs test
// programs side by side, and a test that fills the disk would make the writes
// of another one fail. Waits while another test holds it.
class CSmallDiskLock {
public:
    CSmallDiskLock();

private:
    CFile m_file;
};

// The fixture of a test on the small file system: a fresh folder there,
// Dir(), with the file system held for this test alone (CSmallDiskLock).
// The test is skipped when the test command prepared no small file system.
class SmallDiskTest : public testing::Test {
protected:
    void SetUp() override;
    const CTempDir& Dir() const { return *m_dir; }

private:
    std::optional<CSmallDiskLock> m_lock;
    std::optional<CTempDir> m_dir; // removed before the lock is let go
};

// Fills the file system under strDir with a file named "filler" until no
// byte more fits, then gives nLeaveFree bytes back, so that a write can get
// part of its bytes in before the disk is full. Returns false when it could not.
bool FillDisk(const CString& strDir, size_t nLeaveFree = 0);

// The system's errors of a full disk and of a failing disk, for injected
// failures (FileFault).
extern const LONG kDiskFull;
extern const LONG kHardIO;

// The whole contents of a file, or "<missing>".
std::string ReadAll(const CString& strPath);
void WriteAll(const CString& strPath, const std::string& bytes);
