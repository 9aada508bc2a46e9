// CFileFind over a real folder: every entry once, the dots and folders told
// apart, and FindNextFile returning FALSE for the last entry while still
// making it current.
#include "tests/TempDir.h"

#include "platform/win32/FileFind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(FileFind, ListsEveryEntryAndTellsDotsAndFolders)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt", "a\r\n");
    WriteAll(dir / "performers.txt", "");
    ASSERT_TRUE(::CreateDirectoryA(dir / "glazba", nullptr));

    struct Seen {
        bool bDots;
        bool bDirectory;
    };
    // Keyed by name, so a repeated entry would collapse into one; only the call count and the map
    // size together show that each came once.
    std::map<std::string, Seen> seen;
    CFileFind finder;
    // "*.*" also matches names without a dot, such as the folder's.
    ASSERT_TRUE(finder.FindFile(dir / "*.*"));
    BOOL bMore = TRUE;
    int nCalls = 0;
    while (bMore) {
        // The entry is recorded whatever the call returns. Looping on the return value itself
        // would lose the last entry, since FALSE comes along with it.
        bMore = finder.FindNextFile();
        ++nCalls;
        seen[finder.GetFileName().GetString()] = {finder.IsDots() != FALSE, finder.IsDirectory() != FALSE};
    }
    finder.Close();

    // Two dot entries, one folder and two files.
    EXPECT_EQ(5, nCalls) << "the call that returns FALSE still yields the last entry";
    struct Row {
        const char* name;
        bool bDots;
        bool bDirectory;
    };
    const Row rows[] = {
        {".", true, true},
        {"..", true, true},
        {"glazba", false, true},
        {"titles.txt", false, false},
        {"performers.txt", false, false},
    };
    ASSERT_EQ(std::size(rows), seen.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto it = seen.find(row.name);
        ASSERT_NE(seen.end(), it);
        EXPECT_EQ(row.bDots, it->second.bDots);
        EXPECT_EQ(row.bDirectory, it->second.bDirectory);
    }
}

TEST(FileFind, NothingToFind)
{
    CTempDir dir;
    CFileFind finder;
    // A new folder holds only the dot entries, which the pattern leaves out. FindNextFile must
    // then fail as well, though no search was opened.
    EXPECT_FALSE(finder.FindFile(dir / "*.mp3"));
    EXPECT_FALSE(finder.FindNextFile());
}

} // namespace
