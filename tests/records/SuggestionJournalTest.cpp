#include "records/SuggestionJournal.h"

#include "platform/FileFault.h"
#include "tests/ArrayStrings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

using Change = JournalEntry::Change;

namespace {

std::vector<std::string> Texts(const std::vector<JournalEntry>& entries)
{
    std::vector<std::string> texts;
    for (const JournalEntry& entry : entries)
        texts.push_back(char(entry.change) + std::string(entry.text.View()));
    return texts;
}

// A journal's first line.
const std::string kHeader = "#0123456789abcdef\r\n";
// Changes as the writer puts them, after their proof: the CRC-32 of sign and
// text (as zlib computes it).
const std::string kX = "*69771698\r\n+x\r\n";
const std::string kMine = "*38dfe587\r\n+mine\r\n";

// The journal's bytes with the number of its filling, when its first line
// names one, as "<filling>".
std::string WithoutFilling(std::string bytes)
{
    return std::regex_replace(bytes, std::regex("^#[0-9a-f]{16}"), "#<filling>");
}

} // namespace

TEST(SuggestionJournal, AppendsALineAfterWholeLinesOnly)
{
    struct Row {
        const char* name;
        std::string before; // "<missing>" for no file
        std::vector<std::string> others;
        std::string after; // with "#<filling>" for a new first line
    } rows[] = {
        {"no journal yet", "<missing>", {}, "#<filling>\r\n" + kX},
        {"an empty file", "", {}, "#<filling>\r\n" + kX},
        {"after others' changes", kHeader + "+a\r\n-b\r\n", {"+a", "-b"}, kHeader + "+a\r\n-b\r\n" + kX},
        {"a line a dead writer left unfinished is cut", kHeader + "+a\r\n+unfin", {"+a"}, kHeader + "+a\r\n" + kX},
        {"a first line left unfinished", "#0123", {}, "#<filling>\r\n" + kX},
        {"an unfinished line of NULs is ended, not cut",
         kHeader + std::string(3, '\0'),
         {},
         kHeader + std::string(3, '\0') + "\r\n" + kX},
        {"a first line that is no filling's", "kept apart\r\n+a\r\n", {}, "kept apart\r\n+a\r\n" + kX},
        {"lines that are no changes are passed over",
         kHeader + "?\r\n\r\n+a\n",
         {"+a"},
         kHeader + "?\r\n\r\n+a\n" + kX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        if (row.before != "<missing>")
            WriteAll(dir / "titles.txt.journal", row.before);
        CSuggestionJournal journal(dir / "titles.txt");
        JournalPosition pos;
        JournalRead others;
        CFileException error;
        ASSERT_TRUE(journal.Append({Change::added, "x"}, pos, others, error));
        EXPECT_FALSE(others.bRefilled);
        EXPECT_EQ(Texts(others.entries), row.others);
        std::string after = ReadAll(dir / "titles.txt.journal");
        EXPECT_EQ(WithoutFilling(after), WithoutFilling(row.after));
        EXPECT_EQ(pos.nOffset, after.size());
    }
}

// Copies of the previous version share the folder while a station's PCs are
// updated one by one. They read a journal so: a first line of exactly "#",
// 16 hexadecimal digits and CR LF, then every line that begins with "+" or
// "-" is a change, and any other line is passed over.
std::vector<std::string> AsThePreviousVersionReads(const std::string& bytes)
{
    std::vector<std::string> changes;
    EXPECT_TRUE(std::regex_search(bytes, std::regex("^#[0-9a-f]{16}\r\n")));
    std::istringstream lines(bytes.substr(19));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && (line[0] == '+' || line[0] == '-'))
            changes.push_back(line);
    }
    return changes;
}

TEST(SuggestionJournal, ThePreviousVersionReadsTheChangesThisOneWrites)
{
    CTempDir dir;
    CSuggestionJournal journal(dir / "titles.txt");
    JournalPosition pos;
    JournalRead others;
    CFileException error;
    const std::vector<std::string> changes = {"+*NSYNC", "-12345678", "+\x8a\xe8\xe6 ", "+a\tb"};
    for (const std::string& change : changes)
        ASSERT_TRUE(journal.Append({Change(change[0]), CString(change.substr(1))}, pos, others, error));
    EXPECT_EQ(AsThePreviousVersionReads(ReadAll(dir / "titles.txt.journal")), changes);

    // And its lines, without proofs, between this version's.
    WriteAll(dir / "titles.txt.journal", ReadAll(dir / "titles.txt.journal") + "+Stara\r\n");
    ASSERT_TRUE(journal.Append({Change::added, "x"}, pos, others, error));
    JournalPosition fromTop;
    JournalRead read;
    ASSERT_TRUE(journal.ReadNew(fromTop, read, error));
    EXPECT_EQ(Texts(read.entries),
              (std::vector<std::string>{"+*NSYNC", "-12345678", "+\x8a\xe8\xe6 ", "+a\tb", "+Stara", "+x"}));
    EXPECT_EQ(read.nDamaged, 0u);
}

// A journal of megabytes is read in pieces: no change is lost or split where
// a piece ends, a line longer than a piece included, and a proof whose change
// is not finished yet is read again with it.
TEST(SuggestionJournal, ALongJournalReadsWhole)
{
    CTempDir dir;
    std::string bytes = kHeader;
    std::vector<std::string> expected;
    for (int i = 0; bytes.size() < 3u << 20; ++i) {
        std::string text = "naslov " + std::to_string(i) + std::string(size_t(i % 97), 'x');
        if (i == 20000)
            text = std::string(5u << 19, 'd'); // 2.5 MiB
        Change change = i % 5 == 0 ? Change::removed : Change::added;
        bytes += JournalLine({change, CString(text)});
        expected.push_back(char(change) + text);
    }
    WriteAll(dir / "titles.txt.journal", bytes + "*0badc0de\r\n+unfini");
    CSuggestionJournal journal(dir / "titles.txt");
    JournalPosition pos;
    JournalRead read;
    CFileException error;
    ASSERT_TRUE(journal.ReadNew(pos, read, error));
    EXPECT_EQ(Texts(read.entries), expected);
    EXPECT_EQ(read.nDamaged, 0u);
    EXPECT_EQ(pos.nOffset, bytes.size());
}

TEST(SuggestionJournal, ReadersFollowEachOtherAndStartAgainAfterTheJournalWasEmptied)
{
    CTempDir dir;
    CSuggestionJournal writer(dir / "titles.txt");
    CSuggestionJournal reader(dir / "titles.txt");
    JournalPosition writerPos;
    JournalPosition readerPos;
    JournalRead last;
    CFileException error;
    auto append = [&](Change change, const char* psz) {
        JournalRead others;
        ASSERT_TRUE(writer.Append({change, psz}, writerPos, others, error));
        EXPECT_TRUE(others.entries.empty());
    };
    auto read = [&] {
        last = JournalRead();
        EXPECT_TRUE(reader.ReadNew(readerPos, last, error));
        return Texts(last.entries);
    };

    EXPECT_EQ(read(), std::vector<std::string>{}) << "no journal reads as empty";
    append(Change::added, "a");
    append(Change::removed, "b");
    EXPECT_EQ(read(), (std::vector<std::string>{"+a", "-b"}));
    EXPECT_FALSE(last.bRefilled);
    EXPECT_TRUE(last.saves.empty());
    append(Change::added, "c\xe8");
    EXPECT_EQ(read(), std::vector<std::string>{"+c\xe8"}) << "only what came since";
    EXPECT_EQ(read(), std::vector<std::string>{});

    // Emptied after a save that merged up to the reader's place; the next
    // change is read from the top of the new filling.
    JournalPosition merged = readerPos;
    EXPECT_EQ(writer.ListSaved(merged), merged.nFilling);
    EXPECT_NE(merged.nFilling, readerPos.nFilling);
    EXPECT_EQ(WithoutFilling(ReadAll(dir / "titles.txt.journal")), "#<filling>\r\n");
    writerPos = merged;
    append(Change::added, "d");
    EXPECT_EQ(read(), std::vector<std::string>{"+d"});
    EXPECT_TRUE(last.bRefilled);
    EXPECT_EQ(last.saves, std::vector<unsigned long long>{merged.nFilling});
}

TEST(SuggestionJournal, ChangesThatCameAfterTheSaveStayAndTheSaveIsMarked)
{
    CTempDir dir;
    CSuggestionJournal journal(dir / "titles.txt");
    JournalPosition pos;
    JournalRead others;
    CFileException error;
    ASSERT_TRUE(journal.Append({Change::added, "a"}, pos, others, error));
    JournalPosition merged = pos;
    ASSERT_TRUE(journal.Append({Change::added, "later"}, pos, others, error));
    std::string before = ReadAll(dir / "titles.txt.journal");
    unsigned long long nSave = journal.ListSaved(merged);
    EXPECT_NE(nSave, 0u);
    char szMark[32];
    std::snprintf(szMark, sizeof szMark, "=%016llx\r\n", nSave);
    EXPECT_EQ(ReadAll(dir / "titles.txt.journal"), before + szMark);
    CSuggestionJournal reader(dir / "titles.txt");
    JournalRead read;
    EXPECT_TRUE(reader.ReadNew(pos, read, error));
    EXPECT_EQ(read.saves, std::vector<unsigned long long>{nSave});
    EXPECT_FALSE(read.bRefilled);

    // Only a line never finished after the save's place: nothing to keep.
    WriteAll(dir / "titles.txt.journal", ReadAll(dir / "titles.txt.journal") + "+unfin");
    EXPECT_EQ(journal.ListSaved(pos), pos.nFilling);
    EXPECT_EQ(WithoutFilling(ReadAll(dir / "titles.txt.journal")), "#<filling>\r\n");
}

// Another copy holds the journal's lock (it is writing a line): Append waits
// for it, and its line comes after.
TEST(SuggestionJournal, AppendWaitsWhileAnotherCopyHoldsTheLock)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt.journal", kHeader);
    CFile holder;
    ASSERT_TRUE(holder.Open(dir / "titles.txt.journal", CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(holder.LockRange(1ULL << 62, 1));
    ArmFileFault({INT_MAX, 0}); // counts the calls, fails none
    BOOL bAppended = FALSE;
    std::thread copy([&] {
        CSuggestionJournal journal(dir / "titles.txt");
        JournalPosition pos;
        JournalRead others;
        CFileException error;
        bAppended = journal.Append({Change::added, "mine"}, pos, others, error);
    });
    // Seen trying again: open, then lock after lock.
    while (FileCallsSinceArmed() < 5)
        std::this_thread::yield();
    holder.Seek(0, CFile::end);
    holder.Write("+theirs\r\n", 9);
    holder.UnlockRange(1ULL << 62, 1);
    copy.join();
    DisarmFileFault();
    holder.Abort();
    EXPECT_TRUE(bAppended);
    EXPECT_EQ(ReadAll(dir / "titles.txt.journal"), kHeader + "+theirs\r\n" + kMine);
}

// Readers take no lock: a save may empty the journal, and others append to
// the new filling, between any two of a reader's file calls. The reader
// then has the old filling's lines or the new one's, never a piece of a new
// line read at an old offset ("-DC\r\n" of "+AC-DC\r\n", here right where
// the reader's place was).
TEST(SuggestionJournal, AReaderNeverTakesPiecesOfANewFillingsLines)
{
    const std::string old = kHeader + "+Stara1\r\n+drugi\r\n";
    const JournalPosition afterFirst{0x0123456789abcdef, kHeader.size() + 9};
    for (int n = 1;; ++n) {
        SCOPED_TRACE("before call " + std::to_string(n));
        CTempDir dir;
        WriteAll(dir / "titles.txt.journal", old);
        ArmInterleave(n, [&] {
            CSuggestionJournal other(dir / "titles.txt");
            JournalPosition merged{afterFirst.nFilling, old.size()};
            ASSERT_NE(other.ListSaved(merged), 0u);
            JournalRead others;
            CFileException error;
            ASSERT_TRUE(other.Append({Change::added, "Ana"}, merged, others, error));
            ASSERT_TRUE(other.Append({Change::added, "AC-DC"}, merged, others, error));
        });
        CSuggestionJournal reader(dir / "titles.txt");
        JournalPosition pos = afterFirst;
        JournalRead read;
        CFileException error;
        EXPECT_TRUE(reader.ReadNew(pos, read, error));
        const int nCalls = FileCallsSinceArmed();
        DisarmFileFault();
        // The new filling's lines that were whole when the reader took the
        // journal's length; the rest comes with the next read.
        const std::vector<std::string> newLines{"+Ana", "+AC-DC"};
        if (read.bRefilled) {
            std::vector<std::string> texts = Texts(read.entries);
            EXPECT_TRUE(texts.size() <= 2 && std::equal(texts.begin(), texts.end(), newLines.begin())) << texts.size();
            EXPECT_TRUE(reader.ReadNew(pos, read, error));
            EXPECT_EQ(Texts(read.entries), newLines);
        } else {
            EXPECT_EQ(Texts(read.entries), std::vector<std::string>{"+drugi"});
        }
        EXPECT_EQ(pos.nOffset, ReadAll(dir / "titles.txt.journal").size());
        if (nCalls < n)
            break;
    }
}

TEST(SuggestionJournal, ChangesAreMadeInTheirOrder)
{
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> changes;
        std::vector<std::string> after;
    } rows[] = {
        {"a removal takes every line of that spelling", {"a", "X", "x", "X", "b"}, {"-X"}, {"a", "x", "b"}},
        {"an addition goes to the end", {"a"}, {"+n"}, {"a", "n"}},
        {"a text the list holds is not added again", {"a", "b"}, {"+a"}, {"a", "b"}},
        {"removed, then added again: at the end", {"X", "a"}, {"-X", "+X"}, {"a", "X"}},
        {"added, then removed: gone", {"a"}, {"+n", "-n"}, {"a"}},
        {"made twice, the same", {"X", "a"}, {"-X", "+X", "-X", "+X"}, {"a", "X"}},
        {"lines no change names keep their copies", {"d", "d", "a"}, {"+a", "-b"}, {"d", "d", "a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStringArray lines;
        for (const std::string& line : row.lines)
            lines.Add(CString(line));
        std::vector<JournalEntry> changes;
        for (const std::string& change : row.changes)
            changes.push_back({Change(change[0]), CString(change.substr(1))});
        CStringArray after = ApplyJournalEntries(lines, changes);
        EXPECT_EQ(Strings(after), row.after);
        EXPECT_EQ(Strings(ApplyJournalEntries(after, changes)), row.after) << "made again: no change";
    }
}
