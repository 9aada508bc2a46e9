#include "platform/AtomicFileWrite.h"
#include "platform/FileFault.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>

namespace {

const char kOld[] = "stari\r\nredak\r\n";
const char kNew[] = "novi\r\nredak\r\n";

void WriteNew(CStdioFile& file)
{
    file.WriteString("novi\n");
    file.WriteString("redak\n");
}

// The names in the folder besides the file itself.
int OtherFiles(const CTempDir& dir)
{
    std::filesystem::directory_iterator it(dir.Path().GetString());
    return int(std::distance(begin(it), end(it))) - 1;
}

} // namespace

TEST(AtomicFileWrite, WritesTheNewContentsInPlaceOfTheOld)
{
    CTempDir dir;
    CString strPath = dir / "popis.txt";
    WriteAll(strPath, kOld);
    CFileException syncError;
    EXPECT_TRUE(WriteFileAtomically(strPath, WriteNew, syncError));
    EXPECT_EQ(ReadAll(strPath), kNew);
    EXPECT_EQ(OtherFiles(dir), 0);
}

// Whichever call fails, and however (a full disk once or for good, a write
// that puts half its bytes in, a hard error), the file is the old one whole,
// with nothing left beside it, and the failure is raised with the file's
// path; or it is the new one, told as not confirmed only when the folder's
// sync failed.
TEST(AtomicFileWrite, AFailureAtAnyCallLeavesTheOldFileOrTheNewOne)
{
    struct Kind {
        const char* name;
        FileFaultPlan plan;
    };
    const Kind kinds[] = {
        {"disk full once", {0, kDiskFull, 1, false}},
        {"short write, then the disk stays full", {0, kDiskFull, INT_MAX, true}},
        {"I/O error from then on", {0, kHardIO, INT_MAX, false}},
    };
    for (const Kind& kind : kinds) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(kind.name) + ", call " + std::to_string(n));
            CTempDir dir;
            CString strPath = dir / "popis.txt";
            WriteAll(strPath, kOld);
            FileFaultPlan plan = kind.plan;
            plan.nCall = n;
            ArmFileFault(plan);
            bool bThrown = false;
            BOOL bConfirmed = FALSE;
            CFileException syncError;
            try {
                bConfirmed = WriteFileAtomically(strPath, WriteNew, syncError);
            } catch (const CFileException& e) {
                bThrown = true;
                EXPECT_EQ(e.m_strFileName, CFile::GetFullPath(strPath));
            }
            int nCalls = FileCallsSinceArmed();
            DisarmFileFault();
            std::string bytes = ReadAll(strPath);
            if (bThrown) {
                EXPECT_EQ(bytes, kOld);
            } else {
                EXPECT_EQ(bytes, kNew);
                if (!bConfirmed) {
                    EXPECT_EQ(syncError.m_strFileName, CFile::GetFullPath(strPath));
                }
            }
            EXPECT_EQ(OtherFiles(dir), 0);
            if (nCalls < n) {
                EXPECT_TRUE(bConfirmed) << "untouched, yet not confirmed";
                break;
            }
        }
    }
}
