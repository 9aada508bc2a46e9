/*
 * Runs the load, save and keep-unsaved functions of a suggestion list against real files and
 * compares the bytes, file names and error details they leave. The usual path is that WriteAll
 * lays down exact bytes, a load fills a ListBox, Additions wraps a list for the save to merge, and
 * ReadAll and FilesIn show the outcome. Other copies of the tool are played by a second open
 * handle, a thread, steps run between two file calls, or a forked process. The count of file calls
 * is shared by the whole process, so a test that arms it must disarm it before it ends.
 */
#include "records/SuggestionFile.h"
#include "tests/records/Additions.h"

#include "platform/FileFault.h"
#include "platform/StdioFile.h"
#include "tests/TempDir.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace std::string_literals;

namespace {

// A box as LoadSuggestionFile needs one: it keeps every byte of a line.
struct ListBox {
    // Holds the entries in the order the loader hands them over, so comparing it with a row checks
    // order and duplicates as well as text.
    CStringArray list;
    void AddString(CString text) { list.Add(std::move(text)); }
};

CStringArray ListOf(const std::vector<std::string>& lines)
{
    CStringArray list;
    for (const std::string& line : lines)
        list.Add(CString(line));
    return list;
}

// The names in a folder, sorted; "filler" of a full disk left out.
std::vector<std::string> FilesIn(const CString& strDir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(strDir.GetString()))
        if (entry.path().filename() != "filler")
            names.push_back(entry.path().filename().string());
    // A directory iterator promises no order. The expected lists below are compared element by
    // element, so they must be written in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
}

// What a refused or failed save leaves: the lock file stays once it is made, but there is no
// journal and no temporary file.
const std::vector<std::string> kListAndLock{"titles.txt", "titles.txt.lock"};
// A save that replaced the list tells the other copies through the journal.
const std::vector<std::string> kListLockAndJournal{"titles.txt", "titles.txt.journal", "titles.txt.lock"};

} // namespace

TEST(SuggestionFile, LoadsEveryLineAndSavesItBackWithCrLf)
{
    // For "a\nb\r\n\nc" the load gives "a", "b", "" and "c": two line ends in a row make an empty
    // entry, and a last line needs no end. The save then ends each of the four with CR LF.
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        SuggestionLoad result;
        std::string saved; // the file after saving the loaded list
    } rows[] = {
        {"LF and CR LF, empty line, last line without end",
         "a\nb\r\n\nc",
         {"a", "b", "", "c"},
         SuggestionLoad::loaded,
         "a\r\nb\r\n\r\nc\r\n"},
        {"empty file", "", {}, SuggestionLoad::loaded, ""},
        {"only an empty line", "\r\n", {""}, SuggestionLoad::loaded, "\r\n"},
        {"duplicates stay", "x\r\nx\r\n", {"x", "x"}, SuggestionLoad::loaded, "x\r\nx\r\n"},
        {"code page 1250 letters and NUL bytes",
         "\310a\232a\r\nx\0y\n"s,
         {"\310a\232a", "x\0y"s},
         SuggestionLoad::loaded,
         "\310a\232a\r\nx\0y\r\n"s},
        {"Ctrl-Z as the last byte is the old end mark", "a\r\n\032", {"a"}, SuggestionLoad::loaded, "a\r\n"},
        {"Ctrl-Z with text after it", "a\r\nb\032c\r\n", {"a", "b"}, SuggestionLoad::cutAtCtrlZ, ""},
    };
    // All rows share this folder, so the lock and journal of one row are still there for the next.
    // A change left in the journal would be merged into the next row's list and show up in its
    // bytes.
    CTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAll(dir / "titles.txt", row.bytes);
        ListBox box;
        EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), row.result);
        EXPECT_EQ(Strings(box.list), row.lines);
        // A list cut at Ctrl-Z holds only part of the file, here "a" and "b" but not "c", so it is
        // not saved back and the row's saved bytes are not used.
        if (row.result != SuggestionLoad::loaded)
            continue;
        EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(box.list)).outcome, SuggestionSave::saved);
        EXPECT_EQ(ReadAll(dir / "titles.txt"), row.saved);
        EXPECT_EQ(FilesIn(dir.Path()), kListLockAndJournal) << "no temporary file is left";
    }
}

TEST(SuggestionFile, LineOfSeveralMegabytesIsOneEntry)
{
    CTempDir dir;
    std::string longLine(5 * 1024 * 1024, '\xe8');
    // The NUL stands inside the line: code that measured it as a C string would keep 1000 bytes of
    // the 5,242,880.
    longLine[1000] = '\0';
    WriteAll(dir / "titles.txt", "a\r\n" + longLine + "\r\nb");
    ListBox box;
    ASSERT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::loaded);
    EXPECT_EQ(Strings(box.list), (std::vector<std::string>{"a", longLine, "b"}));
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(box.list)).outcome, SuggestionSave::saved);
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\n" + longLine + "\r\nb\r\n");
}

TEST(SuggestionFile, FileThatCannotBeReadIsToldFromAMissingOne)
{
    CTempDir dir;
    // One box serves both loads. It must still be empty at the end, so neither a missing nor an
    // unreadable file may add an entry.
    ListBox box;
    EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::missing);

    // Another program holds the file open without sharing.
    WriteAll(dir / "titles.txt", "a\r\n");
    // Stays open until the test ends, so the file is held during the whole load.
    CFile other;
    ASSERT_TRUE(other.Open(dir / "titles.txt", CFile::modeRead | CFile::shareExclusive));
    CFileException error;
    EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box, &error), SuggestionLoad::unreadable);
    EXPECT_TRUE(box.list.IsEmpty());
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // The error names the file by its full path, whatever form of the name the caller passed in.
    EXPECT_EQ(error.m_strFileName, CFile::GetFullPath(dir / "titles.txt"));
    EXPECT_FALSE(error.GetOsErrorText().IsEmpty());
}

TEST(SuggestionFile, SaveCreatesAMissingFileEvenForAnEmptyList)
{
    CTempDir dir;
    // No additions and no file still count as something to write. Afterwards the list exists with
    // no bytes, which a load reports as loaded rather than missing.
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(CStringArray())).outcome, SuggestionSave::saved);
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "");
}

TEST(SuggestionFile, SaveIntoAFolderThatCannotBeWrittenRaises)
{
    CTempDir dir;
    CString strName = dir / "no such folder/titles.txt";
    // The failure comes back in the result, with its cause in the error member. The missing folder
    // is not created along the way, as the read below shows.
    SuggestionSaveResult saved = SaveSuggestionFile(strName, Additions(ListOf({"a"})));
    EXPECT_EQ(saved.outcome, SuggestionSave::failed);
    EXPECT_NE(saved.error.m_cause, CFileException::none);
    EXPECT_EQ(ReadAll(strName), "<missing>");
}

using SuggestionFileOnSmallDisk = SmallDiskTest;

TEST_F(SuggestionFileOnSmallDisk, FullDiskLeavesTheOldFileAsItWas)
{
    const CTempDir& dir = Dir();
    // The Ctrl-Z at the end is a marker for this test: a save that went through would drop it, so
    // finding it afterwards shows that the old bytes were not rewritten.
    const std::string old = "a\r\nb\r\n\032";
    WriteAll(dir / "titles.txt", old);
    ASSERT_TRUE(FillDisk(dir.Path(), 4096));

    CStringArray list = ListOf({"a", "b"});
    // An entry of 102,400 bytes, far more than the 4096 given to FillDisk, so the disk runs full
    // while the new list is being written.
    list.Add(CString(std::string(100 * 1024, 'x')));
    SuggestionSaveResult saved = SaveSuggestionFile(dir / "titles.txt", Additions(list));
    EXPECT_EQ(saved.outcome, SuggestionSave::failed);
    EXPECT_EQ(saved.error.m_cause, CFileException::diskFull);
    EXPECT_EQ(saved.error.m_strFileName, CFile::GetFullPath(dir / "titles.txt"));
    EXPECT_EQ(ReadAll(dir / "titles.txt"), old);
    // The half-written temporary file must be gone as well, or it would go on taking up space on a
    // disk that is already full.
    EXPECT_EQ(FilesIn(dir.Path()), kListAndLock);
}

TEST(SuggestionFile, SaveMergesWithWhatTheFileHoldsNow)
{
    // The result is the file's lines in their order, then the list's entries that the file lacks,
    // each once. With "a", "x", "new" in the file and "a", "new", "new2" in the list, "new" is
    // found in third place and only "new2" is added.
    struct Row {
        const char* name;
        std::string now; // the file just before the save, "<missing>" for none
        std::vector<std::string> list;
        std::string saved;
    } rows[] = {
        {"nobody else wrote: the list itself", "a\r\nb\r\n", {"a", "b", "new"}, "a\r\nb\r\nnew\r\n"},
        {"another copy added a line", "a\r\nb\r\nother\r\n", {"a", "b", "new"}, "a\r\nb\r\nother\r\nnew\r\n"},
        {"another copy added the same line", "a\nnew", {"a", "new"}, "a\r\nnew\r\n"},
        {"the file went away", "<missing>", {"a", "new"}, "a\r\nnew\r\n"},
        {"duplicates of the file stay", "x\r\nx\r\n", {"x", "x", "y"}, "x\r\nx\r\ny\r\n"},
        {"Ctrl-Z as the last byte", "a\r\n\032", {"a", "b"}, "a\r\nb\r\n"},
        {"empty lines are entries", "\r\n", {"", "b", ""}, "\r\nb\r\n"},
        {"a new entry that another copy put further down",
         "a\r\nx\r\nnew\r\n",
         {"a", "new", "new2"},
         "a\r\nx\r\nnew\r\nnew2\r\n"},
        {"a new entry twice in the list is added once", "a\r\n", {"a", "n", "n"}, "a\r\nn\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row: the row without a file needs the list to be absent, and no
        // row may see another's journal.
        CTempDir dir;
        if (row.now != "<missing>")
            WriteAll(dir / "titles.txt", row.now);
        EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(ListOf(row.list))).outcome, SuggestionSave::saved);
        EXPECT_EQ(ReadAll(dir / "titles.txt"), row.saved);
        // The journal is expected even where the list brought nothing new, as in the row where
        // another copy had already added the same line.
        EXPECT_EQ(FilesIn(dir.Path()), kListLockAndJournal);
    }
}

TEST(SuggestionFile, FileThatCannotBeReadAtSaveIsNotReplaced)
{
    struct Row {
        const char* name;
        std::string bytes;
        // Whether another handle keeps the file open without sharing while the save runs.
        bool bHeld;
        SuggestionSave outcome;
        CFileException::Cause cause;
    } rows[] = {
        {"Ctrl-Z with text after it", "a\032b\r\n", false, SuggestionSave::cutAtCtrlZ, CFileException::none},
        {"held by another program", "a\r\n", true, SuggestionSave::failed, CFileException::sharingViolation},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        WriteAll(dir / "titles.txt", row.bytes);
        // Declared outside the if so that the handle outlives it and still holds the file during
        // the save.
        CFile other;
        if (row.bHeld) {
            ASSERT_TRUE(other.Open(dir / "titles.txt", CFile::modeRead | CFile::shareExclusive));
        }
        SuggestionSaveResult saved = SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"new"})));
        EXPECT_EQ(saved.outcome, row.outcome);
        // Text after Ctrl-Z is a refusal by the save itself, not a failed file call, so that row
        // expects no cause and is told apart by its outcome alone.
        EXPECT_EQ(saved.error.m_cause, row.cause);
        if (row.cause != CFileException::none) {
            EXPECT_EQ(saved.error.m_strFileName, CFile::GetFullPath(dir / "titles.txt"));
        }
        // The hold must end before the file is read back, because the handle shares it with
        // nobody. This also runs in the row that never opened it.
        other.Abort();
        EXPECT_EQ(ReadAll(dir / "titles.txt"), row.bytes);
        EXPECT_EQ(FilesIn(dir.Path()), kListAndLock);
    }
}

TEST(SuggestionFile, FolderOrPipeInPlaceOfTheListIsUnreadableAtOnce)
{
    CTempDir dir;
    std::filesystem::create_directory((dir / "titles.txt").GetString());
#ifndef _WIN32
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a load or save that opened it plainly would hang the test.
    ASSERT_EQ(mkfifo(dir / "performers.txt", 0666), 0);
#endif
    for (const char* pszName : {"titles.txt", "performers.txt"}) {
        // On Windows no pipe is made, and a name that does not exist would load as missing instead
        // of unreadable.
        if (!std::filesystem::exists((dir / pszName).GetString()))
            continue;
        SCOPED_TRACE(pszName);
        ListBox box;
        CFileException error;
        EXPECT_EQ(LoadSuggestionFile(dir / pszName, box, &error), SuggestionLoad::unreadable);
        EXPECT_EQ(error.m_strFileName, CFile::GetFullPath(dir / pszName));
        EXPECT_FALSE(error.GetOsErrorText().IsEmpty());
        EXPECT_EQ(SaveSuggestionFile(dir / pszName, Additions(ListOf({"new"}))).outcome, SuggestionSave::failed);
        // A save that wrote a temporary file and renamed it over the pipe would leave a regular
        // file here.
        EXPECT_FALSE(std::filesystem::is_regular_file((dir / pszName).GetString()));
    }
}

TEST(SuggestionFile, UnsavedLinesAreAppendedOnLinesOfTheirOwn)
{
    CTempDir dir;
    CFileException error;
    // The lines go beside the list, under its name with .unsaved added. The list itself does not
    // exist here and is not needed.
    EXPECT_TRUE(KeepUnsavedLines(dir / "titles.txt", ListOf({"a", "b"}), error));
    EXPECT_EQ(ReadAll(dir / "titles.txt.unsaved"), "a\r\nb\r\n");
    WriteAll(dir / "titles.txt.unsaved", "a\r\nto"); // torn by a crash
    // The torn "to" has no line end, so one is added before "c". Without it the two would join
    // into a single entry "toc"; the piece itself is kept as a line.
    EXPECT_TRUE(KeepUnsavedLines(dir / "titles.txt", ListOf({"c"}), error));
    EXPECT_EQ(ReadAll(dir / "titles.txt.unsaved"), "a\r\nto\r\nc\r\n");
    EXPECT_EQ(UnsavedFileName("x\\titles.txt"), "x\\titles.txt.unsaved");
}

// Another copy is writing its lines to .unsaved: this one waits for it, as
// for the list's lock, and keeps its own lines too. Once the writer has
// tried the held file more often than a whole write needs calls, it is
// waiting, and the holder lets go.
TEST(SuggestionFile, UnsavedLinesWaitForAnotherCopyWritingThere)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt.unsaved", "theirs\r\n");
    CFile other;
    ASSERT_TRUE(other.Open(dir / "titles.txt.unsaved", CFile::modeReadWrite | CFile::shareExclusive));
    std::atomic<bool> bDone{false};
    BOOL bKept = FALSE;
    CFileException error;
    ArmFileFault({INT_MAX, 0}); // fails nothing; counts the file calls
    // Use no ASSERT between here and the join: it would return from the test, and destroying a
    // thread that was not joined ends the whole program.
    std::thread writer([&] {
        bKept = KeepUnsavedLines(dir / "titles.txt", ListOf({"mine"}), error);
        bDone = true;
    });
    constexpr int kCallsOfAWholeWrite = 10;
    // Ends in one of two ways: the writer finished while the file was held, or it made its
    // eleventh call and so must be trying again.
    while (!bDone && FileCallsSinceArmed() <= kCallsOfAWholeWrite)
        std::this_thread::yield();
    // Taken before the file is let go. Afterwards the writer finishes in any case, and bDone would
    // no longer tell waiting from giving up.
    const bool bGaveUpWhileHeld = bDone;
    other.Close();
    // bKept and error are plain variables written by the other thread, so they may be read only
    // after the join.
    writer.join();
    DisarmFileFault();
    EXPECT_FALSE(bGaveUpWhileHeld) << "the writer did not wait for the other copy";
    EXPECT_TRUE(bKept) << error.GetOsErrorText().GetString();
    EXPECT_EQ(ReadAll(dir / "titles.txt.unsaved"), "theirs\r\nmine\r\n");
}

// Other copies merge a change, remove its text and merge again while this
// save waits for the list's lock: what the journal held before the lock is
// gone from it by then, and must not bring the removed text back. Those
// copies' steps come before each of the save's file calls in turn (at the
// calls it makes while it holds the lock, they would only wait for it).
TEST(SuggestionFile, SaveMergesTheJournalAsItIsOnceItHoldsTheLock)
{
    for (SaveWhen when : {SaveWhen::always, SaveWhen::onlyIfChanged}) {
        // Each round steps in one call later. If the save makes 12 calls, rounds 1 to 12 have a
        // call to step in before; round 13 has none, checks the undisturbed save and ends the
        // loop.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(when == SaveWhen::onlyIfChanged ? "only if changed" : "always") +
                         ", before call " + std::to_string(n));
            CTempDir dir;
            const CString strName = dir / "titles.txt";
            WriteAll(strName, "a\r\n");
            CSuggestionJournal journal(strName);
            JournalPosition pos;
            JournalRead others;
            CFileException error;
            ASSERT_TRUE(journal.Append({JournalEntry::Change::added, "X"}, pos, others, error));
            bool bInterleaved = false;
            ArmInterleave(n, [&] {
                CFile lock;
                // Used as a probe: if the lock cannot be taken, the save under test holds it, and
                // the saves below would wait for a lock that cannot be freed until this function
                // returns.
                if (!lock.Open(strName + ".lock",
                               CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead | CFile::shareExclusive))
                    return; // this save holds it
                // Let go at once, because the saves below need to take this same lock themselves.
                lock.Abort();
                bInterleaved = true;
                // The first save moves "X" from the journal into the list; the removal and the
                // second save take it out again, leaving "a". A save that had read the journal
                // before its lock would still know "+X" and add it once more.
                EXPECT_EQ(SaveSuggestionFile(strName).outcome, SuggestionSave::saved);
                ASSERT_TRUE(journal.Append({JournalEntry::Change::removed, "X"}, pos, others, error));
                EXPECT_EQ(SaveSuggestionFile(strName).outcome, SuggestionSave::saved);
            });
            // Nothing is passed to add, so an "X" in the list can only have come by way of the
            // journal.
            SuggestionSave outcome = SaveSuggestionFile(strName, {}, when).outcome;
            const int nCalls = FileCallsSinceArmed();
            DisarmFileFault();
            // Only failure is ruled out: with onlyIfChanged the save may find that the other
            // copies left it nothing to write.
            EXPECT_NE(outcome, SuggestionSave::failed);
            EXPECT_EQ(ReadAll(strName), bInterleaved ? "a\r\n" : "a\r\nX\r\n");
            if (nCalls < n)
                break;
        }
    }
}

// Temporary files that killed writers left beside the list go at the next
// save; one that a running writer may still rename stays.
TEST(SuggestionFile, SaveRemovesTemporaryFilesThatNoWriterOwns)
{
    CTempDir dir;
    // Names of this process, which runs, and of a process that does not.
    const std::string own(CFile::OwnTempName(dir / "titles.txt").View());
    const std::string ownOld(CFile::OwnTempName(dir / "titles.txt").View());
    const std::string ended((dir / "titles.txt.999999999-1.tmp").View());
    // Two things decide: whether the process in the name still runs, and how old the file is. An
    // ended writer's file goes even when fresh, a running writer's only when old, and names that
    // do not fit the pattern stay whatever their age.
    struct Row {
        const char* name;
        std::string path;
        bool bOld; // last written an hour ago
        bool bKept;
    } rows[] = {
        {"a writer that has ended", ended, false, false},
        {"a running writer's, fresh", own, false, true},
        {"a running writer's, older than the lock wait", ownOld, true, false},
        {"not a temporary name", std::string((dir / "titles.txt.x-1.tmp").View()), true, true},
        {"another list's", std::string((dir / "performers.txt.999999999-1.tmp").View()), false, true},
        {"not ending in .tmp", ended + ".bak", false, true},
    };
    WriteAll(dir / "titles.txt", "a\r\n");
    namespace fs = std::filesystem;
    for (const Row& row : rows) {
        WriteAll(row.path.c_str(), "x");
        if (row.bOld)
            fs::last_write_time(row.path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"new"}))).outcome, SuggestionSave::saved);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs::exists(row.path), row.bKept);
    }
    // The leftovers were only deleted, not merged: none of their "x" reaches the list.
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\nnew\r\n");
}

// A copy that hangs while it holds the lock costs the start nothing: the
// list is only ever replaced whole, so it is read without the lock.
TEST(SuggestionFile, LoadReadsTheListWithoutWaitingForTheLock)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt", "a\r\nb\r\n");
    CFile hung;
    // Held until the test ends, so a load that needed the lock could not get it.
    ASSERT_TRUE(hung.Open(dir / "titles.txt.lock", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    ArmFileFault({INT_MAX, 0}); // fails nothing; counts the file calls
    ListBox box;
    // An EXPECT, not an ASSERT, so that a failure still reaches the disarm below and the counting
    // does not run on into later tests.
    EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::loaded);
    const int nCalls = FileCallsSinceArmed();
    DisarmFileFault();
    EXPECT_EQ(Strings(box.list), (std::vector<std::string>{"a", "b"}));
    EXPECT_LT(nCalls, 10) << "the load tried to take the lock again and again";
}

#ifndef _WIN32
TEST(SuggestionFile, LinkedListIsReplacedBehindItsLink)
{
    CTempDir dir;
    std::filesystem::create_directory((dir / "shared").GetString());
    WriteAll(dir / "shared/list.txt", "a\r\n");
    // A relative target is looked up from the folder of the link, not from the working directory.
    // Renaming a new file onto titles.txt would replace the link, so the save has to work on the
    // file behind it.
    ASSERT_EQ(symlink("shared/list.txt", dir / "titles.txt"), 0);
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"a", "new"}))).outcome, SuggestionSave::saved);
    EXPECT_TRUE(std::filesystem::is_symlink((dir / "titles.txt").GetString()));
    EXPECT_EQ(ReadAll(dir / "shared/list.txt"), "a\r\nnew\r\n");
    // The lock lies beside the real list, so a copy that opens the list by its real name meets the
    // same lock. The journal is not expected in this folder.
    EXPECT_EQ(FilesIn(dir / "shared"), (std::vector<std::string>{"list.txt", "list.txt.lock"}));
}

TEST(SuggestionFile, SaveKeepsThePermissionsAndLeavesAReadOnlyListAlone)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt", "a\r\n");
    // The save puts a new file in place of the old one, which would come with default permissions
    // unless the old ones were carried over.
    ASSERT_EQ(chmod(dir / "titles.txt", 0640), 0);
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"a", "b"}))).outcome, SuggestionSave::saved);
    struct stat st;
    ASSERT_EQ(stat(dir / "titles.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Renaming over a file needs write access to its folder, not to the file. The system would
    // therefore let a read-only list be replaced, and the save has to refuse by itself.
    ASSERT_EQ(chmod(dir / "titles.txt", 0444), 0);
    SuggestionSaveResult saved = SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"a", "b", "c"})));
    EXPECT_EQ(saved.outcome, SuggestionSave::failed) << "a read-only list was replaced";
    EXPECT_EQ(saved.error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(saved.error.m_strFileName, CFile::GetFullPath(dir / "titles.txt"));
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\nb\r\n");
    // The journal dates from the first save, which went through; the refused one leaves no
    // temporary file.
    EXPECT_EQ(FilesIn(dir.Path()), kListLockAndJournal);
}

// titles.txt.lock was made by another account and may not be written by
// this one: it still locks, opened for reading, and the save goes through.
// As root, a child process becomes an account without rights ("nobody").
TEST(SuggestionFile, LockFileThatThisAccountMayNotWriteStillLocks)
{
    CTempDir dir;
    // The child may run as another account and must be able to create its own files in this
    // folder.
    ASSERT_EQ(chmod(dir.Path(), 0777), 0);
    WriteAll(dir / "titles.txt", "a\r\n");
    ASSERT_EQ(chmod(dir / "titles.txt", 0666), 0);
    WriteAll(dir / "titles.txt.lock", "");
    ASSERT_EQ(chmod(dir / "titles.txt.lock", 0444), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit. Returning would run destructors on the parent's files
    // and carry on with the remaining tests as a second test run.
    if (child == 0) {
        const uid_t kNobody = 65534;
        // The group goes first: once the process has given up root, it may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(77);
        // If the lock file can be written after all, the case is not being tested. Codes 77 and 78
        // make the parent skip, while 1 means that the save failed.
        if (access(dir / "titles.txt.lock", W_OK) == 0)
            _exit(78);
        _exit(SaveSuggestionFile(dir / "titles.txt", Additions(ListOf({"new"}))).outcome == SuggestionSave::saved ? 0
                                                                                                                  : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(child, &nStatus, 0), child);
    ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
    if (WEXITSTATUS(nStatus) == 77 || WEXITSTATUS(nStatus) == 78)
        GTEST_SKIP() << "no account here is kept from writing the lock file (setuid to nobody failed)";
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the save failed";
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\nnew\r\n");
}

// Two processes (two copies of the tool) save the same list at the same
// moment, round after round: both new lines arrive, the file is never torn.
TEST(SuggestionFile, TwoProcessesSavingTogetherKeepBothNewLines)
{
    CTempDir dir;
    CString strName = dir / "titles.txt";
    for (int nRound = 0; nRound < 40; ++nRound) {
        SCOPED_TRACE(nRound);
        // Only the list is reset each round; the lock and journal stay. A change left over from an
        // earlier round would therefore show up as an extra line.
        WriteAll(strName, "old\r\n");
        // Holds the child back: its read blocks until the parent writes one byte, so both saves
        // start at nearly the same time.
        int pipeGo[2];
        ASSERT_EQ(pipe(pipeGo), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // Worked out after the fork, so each process has its own text to add.
        const char* pszMine = child == 0 ? "child" : "parent";
        if (child == 0) {
            char ch;
            ssize_t n = read(pipeGo[0], &ch, 1);
            if (SaveSuggestionFile(strName, Additions(ListOf({"old", pszMine}))).outcome != SuggestionSave::saved)
                _exit(2);
            _exit(n == 1 ? 0 : 3);
        }
        ASSERT_EQ(write(pipeGo[1], "g", 1), 1);
        EXPECT_EQ(SaveSuggestionFile(strName, Additions(ListOf({"old", pszMine}))).outcome, SuggestionSave::saved);
        int nStatus = 0;
        // The child must have finished before the list is read, or its line could still be on the
        // way.
        waitpid(child, &nStatus, 0);
        close(pipeGo[0]);
        close(pipeGo[1]);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
        std::string saved = ReadAll(strName);
        // Either process may win the lock, so both orders are right. The second one merges with
        // what the first wrote, which keeps both new lines and leaves "old" there once.
        EXPECT_TRUE(saved == "old\r\nchild\r\nparent\r\n" || saved == "old\r\nparent\r\nchild\r\n") << saved;
    }
    EXPECT_EQ(FilesIn(dir.Path()), kListLockAndJournal);
}
#endif
