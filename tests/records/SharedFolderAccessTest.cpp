// Files the tool creates beside a list in a folder that several accounts
// share: whoever may write the list may write them too, or one account's
// session would leave the next account a journal it cannot empty.
#ifndef _WIN32
#include "records/SuggestionFile.h"
#include "records/SuggestionJournal.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t ModeOf(const CString& strName)
{
    struct stat st = {};
    EXPECT_EQ(::stat(strName, &st), 0) << strName.GetString();
    return st.st_mode & 07777;
}

} // namespace

TEST(SharedFolderAccess, FilesBesideTheListTakeItsPermissions)
{
    mode_t oldMask = ::umask(022);
    for (mode_t listMode : {mode_t(0664), mode_t(0666), mode_t(0644)}) {
        SCOPED_TRACE(listMode);
        CTempDir dir;
        CString strList = dir / "titles.txt";
        WriteAll(strList, "stari\r\n");
        ::chmod(strList, listMode);
        CSuggestionJournal journal(strList);
        JournalPosition pos;
        JournalRead others;
        CFileException error;
        ASSERT_TRUE(journal.Append({JournalEntry::Change::added, "Nova"}, pos, others, error));
        CStringArray kept;
        kept.Add("Sa\x9auvana");
        ASSERT_TRUE(KeepUnsavedLines(strList, kept, error));
        EXPECT_EQ(ModeOf(strList + ".journal"), listMode);
        EXPECT_EQ(ModeOf(strList + ".unsaved"), listMode);
        ASSERT_EQ(SaveSuggestionFile(strList).outcome, SuggestionSave::saved);
        EXPECT_EQ(ModeOf(strList + ".lock"), listMode);
        EXPECT_EQ(ModeOf(strList), listMode);

        // A journal with lines keeps what it has: its owner set it.
        ::chmod(strList + ".journal", 0600);
        ASSERT_TRUE(journal.Append({JournalEntry::Change::added, "Druga"}, pos, others, error));
        EXPECT_EQ(ModeOf(strList + ".journal"), 0600u);
    }
    ::umask(oldMask);
}
#endif
