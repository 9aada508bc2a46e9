// Journals in the states that a crash, a full disk, another program or
// another account leave: what a start offers, what the operator is told,
// and that no change that can be read, and no byte that cannot, is lost.
#include "tests/app/ToolCopy.h"

#include "tests/ArrayStrings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A journal's first line.
const std::string kHeader = "#0123456789abcdef\r\n";
// Changes after their proof, the CRC-32 of sign and text as zlib computes it.
const std::string kValid = "*cc0f17fb\r\n+Valjan\r\n";
const std::string kRemoveOld = "*30ad7900\r\n-stari\r\n";
const std::string kAna = "*e6e40733\r\n+Ana\r\n";

// Bytes as a disk hands back after a crash: nothing a writer wrote, with a
// few lines that look like changes.
std::string Garbage(size_t nBytes)
{
    std::mt19937 random(33);
    std::string bytes(nBytes, '\0');
    for (char& ch : bytes)
        ch = char(random());
    for (size_t at : {nBytes / 4, nBytes / 2, nBytes - 40})
        bytes.replace(at, 12, "\n+Sme\346e\r\n-st");
    return bytes;
}

// The files beside the list that hold a journal's bytes set aside.
Texts SetAside()
{
    Texts names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".damaged")
            names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(EntryWorkflowJournalStates, ReadableChangesAreKeptAndTheRestIsSetAsideAndTold)
{
    struct Row {
        const char* name;
        std::string journal;
        Texts offered;  // at the start, before the session's own entry
        bool bSetAside; // the journal's bytes go to a file beside it, told
    } rows[] = {
        {"64 KiB of NULs", std::string(64 * 1024, '\0'), {"stari"}, true},
        {"256 KiB of random bytes", Garbage(256 * 1024), {"stari"}, true},
        {"garbage with valid changes between",
         kHeader + kValid + "\x01\x02garbage\r\n*d1d2070f\r\n+Krivo1\r\n+Kri" + std::string(1, '\0') +
             "vo2\r\n+Krivo\x1b"
             "3\r\n" +
             kRemoveOld + "*cc0f*cc0f17fb\r\n",
         {"Valjan"},
         true},
        {"a torn last line is the one silent case", kHeader + kValid + "*e6e40733\r\n+An", {"stari", "Valjan"}, false},
        {"a torn change's proof alone", kHeader + "*e6e40733\r\n" + kValid, {"stari", "Valjan"}, false},
        {"an older version's changes, without proofs, are read",
         kHeader + "+Stara\r\n" + kAna + "-stari\r\n",
         {"Stara", "Ana"},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", "stari\r\n");
        WriteAll("titles.txt.journal", row.journal);
        CString strMessages;
        {
            ToolCopy copy;
            EXPECT_EQ(copy.Titles(), row.offered);
            copy.workflow.MergeLeftovers();
            copy.workflow.TakeInChanges();
            copy.Enter("Nova");
            copy.workflow.OnDestroy();
            strMessages = copy.workflow.TakeMessages();
        }
        Texts expected = row.offered;
        expected.push_back("Nova");
        EXPECT_EQ(ToolCopy().Titles(), expected);
        Texts setAside = SetAside();
        if (row.bSetAside) {
            ASSERT_EQ(setAside.size(), 1u);
            EXPECT_EQ(ReadAll(setAside[0].c_str()), row.journal);
            EXPECT_NE(strMessages.Find(CFile::GetFullPath(setAside[0].c_str())), -1) << std::string(strMessages.View());
        } else {
            EXPECT_EQ(setAside, Texts());
            EXPECT_EQ(strMessages, "");
        }
    }
}

// A session whose list could not be saved kept its entries in .unsaved; the
// next start offers them whether or not its own save merges them, in the
// order that save makes the changes.
TEST(EntryWorkflowJournalStates, WhatUnsavedKeepsIsOfferedAtTheStart)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    WriteAll("titles.txt", "stari\r\n");
    WriteAll("titles.txt.unsaved", "Sa\x1a"
                                   "cuvano\r\nstari\r\n");
    WriteAll("titles.txt.journal", kHeader + kRemoveOld);
    ToolCopy copy;
    EXPECT_EQ(copy.Titles(), Texts{"Sacuvano"});
    copy.workflow.MergeLeftovers();
    copy.workflow.TakeInChanges();
    EXPECT_EQ(copy.Titles(), Texts{"Sacuvano"});
    EXPECT_EQ(ReadAll("titles.txt"), "Sacuvano\r\n");
}

#ifndef _WIN32
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A journal or .unsaved that is no file, or another account's: the session
// runs as an account that did not make it, enters "Nova" and removes
// "Iz dnevnika" with Shift+Delete where it is offered.
struct OddRow {
    const char* name;
    void (*make)();
    Texts offeredNext; // by the next start
    std::string list;  // titles.txt after the session
    bool bTold = true; // with the path
};

void MakeFolder(const char* pszName)
{
    std::filesystem::create_directory(pszName);
}

const OddRow kOddRows[] = {
    {"the journal is a folder", [] { MakeFolder("titles.txt.journal"); }, {"stari", "Nova"}, "stari\r\nNova\r\n"},
    {"the journal is a FIFO",
     [] { ASSERT_EQ(mkfifo("titles.txt.journal", 0666), 0); },
     {"stari", "Nova"},
     "stari\r\nNova\r\n"},
    {"the journal may not be read (mode 000)",
     [] {
         WriteAll("titles.txt.journal", kHeader + kAna);
         chmod("titles.txt.journal", 0);
     },
     {"stari", "Nova", "Ana"},
     "stari\r\nNova\r\n"},
    {"the journal may not be written (mode 444): a removal stays a removal",
     [] {
         WriteAll("titles.txt.journal", kHeader + "*5d298843\r\n+Iz dnevnika\r\n");
         chmod("titles.txt.journal", 0444);
     },
     {"stari", "Nova"},
     "stari\r\nNova\r\n",
     false}, // the start merges the journal and removes it: nothing is amiss
    {".unsaved is a folder", [] { MakeFolder("titles.txt.unsaved"); }, {"stari", "Nova"}, "stari\r\nNova\r\n"},
    {".unsaved is a FIFO",
     [] { ASSERT_EQ(mkfifo("titles.txt.unsaved", 0666), 0); },
     {"stari", "Nova"},
     "stari\r\nNova\r\n"},
};

// The session of another account, in the working folder; what it told goes
// to "told.txt".
void RunOtherSession()
{
    CString strMessages;
    {
        ToolCopy copy;
        copy.workflow.MergeLeftovers();
        copy.workflow.TakeInChanges();
        copy.Enter("Nova");
        if (copy.screen.HasString(IEntryScreen::titleBox, "Iz dnevnika"))
            copy.Remove(IEntryScreen::titleBox, "Iz dnevnika");
        copy.workflow.OnDestroy();
        strMessages = copy.workflow.TakeMessages();
    }
    WriteAll("told.txt", std::string(strMessages.View()));
}

} // namespace

// Run by the test below as another account (nobody), when the tests run as
// root, which no file mode keeps out.
TEST(EntryWorkflowJournalStates, OtherAccountsSession)
{
    const char* pszDir = std::getenv("ENTRY_OTHER_ACCOUNT_DIR");
    if (!pszDir)
        GTEST_SKIP() << "run by OddJournalsAndUnsavedStopNoSaveAndLoseNothing";
    CWorkingDir cwd(pszDir);
    RunOtherSession();
}

TEST(EntryWorkflowJournalStates, OddJournalsAndUnsavedStopNoSaveAndLoseNothing)
{
    for (const OddRow& row : kOddRows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", "stari\r\nIz dnevnika\r\n");
        row.make();
        if (geteuid() == 0) {
            // The folder is every account's, as a shared one is; the files
            // in it are root's.
            chmod(dir.Path().GetString(), 0777);
            chmod("titles.txt", 0666);
            std::string command = "ENTRY_OTHER_ACCOUNT_DIR='" + std::string(dir.Path().View()) +
                                  "' setpriv --reuid=65534 --regid=65534 --clear-groups /proc/" +
                                  std::to_string(getpid()) +
                                  "/exe --gtest_filter=EntryWorkflowJournalStates.OtherAccountsSession >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0);
        } else {
            RunOtherSession();
        }
        std::string told = ReadAll("told.txt");
        EXPECT_EQ(told.find("titles.txt") != std::string::npos, row.bTold) << told;
        EXPECT_EQ(ReadAll("titles.txt"), row.list) << told;
        chmod("titles.txt.journal", 0644); // the next start may read it
        EXPECT_EQ(ToolCopy().Titles(), row.offeredNext) << told;
    }
}
#endif
