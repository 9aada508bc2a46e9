// The entry workflow and suggestions removed with Shift+Delete: what the
// suggestion files hold after the close.
#include "tests/app/ToolCopy.h"

#include "tests/ArrayStrings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EntryWorkflowRemoval, RemovedTextsAreLeftOutOfTheFileUnlessEnteredAgain)
{
    const IEntryScreen::Box kTitles = IEntryScreen::titleBox;
    const std::string titles = "a\r\nMoja domovnia\r\nmoja domovnia\r\nMoja domovnia\r\nb\r\n";
    struct Row {
        const char* name;
        const char* pszEnteredBefore;    // a title entered before the removal
        const char* pszEnteredAfter;     // a title entered after the removal
        const char* pszEnteredByAnother; // a title another copy enters after the removal
        std::string expected;
    } rows[] = {
        {"removed", nullptr, nullptr, nullptr, "a\r\nmoja domovnia\r\nb\r\n"},
        {"entered again", nullptr, "Moja domovnia", nullptr, "a\r\nmoja domovnia\r\nb\r\nMoja domovnia\r\n"},
        {"another spelling entered", nullptr, "moja domovnia", nullptr, "a\r\nmoja domovnia\r\nb\r\n"},
        {"a new entry of this session removed", "Zvijezda", nullptr, nullptr, titles},
        // Another copy that entered it as new after the removal keeps it.
        {"another copy entered it again", nullptr, nullptr, "Moja domovnia",
         "a\r\nmoja domovnia\r\nb\r\nMoja domovnia\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", titles);
        WriteAll("performers.txt", "Moja domovnia\r\n");
        ToolCopy copy;

        // The box drops every entry of that spelling, then tells the workflow.
        if (row.pszEnteredBefore)
            copy.Enter(row.pszEnteredBefore, "Moja domovnia");
        copy.Remove(kTitles, row.pszEnteredBefore ? row.pszEnteredBefore : "Moja domovnia");
        if (row.pszEnteredAfter)
            copy.Enter(row.pszEnteredAfter, "Moja domovnia");
        if (row.pszEnteredByAnother) {
            ToolCopy other;
            other.Enter(row.pszEnteredByAnother, "Moja domovnia");
        }
        copy.workflow.OnDestroy();
        EXPECT_EQ(row.expected, ReadAll("titles.txt"));
        EXPECT_EQ("Moja domovnia\r\n", ReadAll("performers.txt")) << "the other box keeps its text";
    }
}

// Two copies load the same list; one removes a title, the other only loaded
// it (and may add one of its own). Whichever closes last, the title stays
// removed: a copy writes back what it changed, never what it only loaded.
TEST(EntryWorkflowRemoval, AnotherCopyThatOnlyLoadedTheTitleDoesNotBringItBack)
{
    struct Row {
        const char* name;
        bool bRemoverClosesFirst;
        const char* pszOtherEnters; // a title the other copy enters, or nullptr
        std::string expected;
    } rows[] = {
        {"remover closes first", true, nullptr, "a\r\nb\r\n"},
        {"remover closes last", false, nullptr, "a\r\nb\r\n"},
        {"remover first, the other adds a title", true, "new", "a\r\nb\r\nnew\r\n"},
        {"remover last, the other adds a title", false, "new", "a\r\nb\r\nnew\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", "a\r\nY\r\nb\r\n");
        ToolCopy remover;
        ToolCopy other;
        remover.Remove(IEntryScreen::titleBox, "Y");
        if (row.pszOtherEnters)
            other.Enter(row.pszOtherEnters);
        for (ToolCopy* pCopy : row.bRemoverClosesFirst ? std::vector<ToolCopy*>{&remover, &other}
                                                       : std::vector<ToolCopy*>{&other, &remover}) {
            pCopy->workflow.OnDestroy();
            EXPECT_EQ(pCopy->workflow.TakeMessages(), "");
        }
        EXPECT_EQ(ReadAll("titles.txt"), row.expected);
    }
}

// A list with text after a Ctrl-Z byte is never rewritten: a removal from
// the part before it stays in the journal, which is told, and the next start
// does not offer the text.
TEST(EntryWorkflowRemoval, RemovalFromAListReadOnlyInPartStaysInTheJournal)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    const std::string titles = "a\r\nY\r\n\032rest\r\n";
    WriteAll("titles.txt", titles);
    {
        ToolCopy copy;
        copy.workflow.TakeMessages(); // the list was told as unreadable at start
        copy.Remove(IEntryScreen::titleBox, "Y");
        copy.workflow.OnDestroy();
        EXPECT_EQ(copy.workflow.TakeMessages(), "Popis nije mogu\346e spremiti: " + CFile::GetFullPath("titles.txt") +
                                                    "\nIza znaka Ctrl-Z u datoteci ima jo\232 teksta."
                                                    "\nPromjene popisa sa\350uvane su u " +
                                                    CFile::GetFullPath("titles.txt.journal") +
                                                    " i bit \346e upisane u popis \350im ga bude mogu\346e spremiti.");
    }
    EXPECT_EQ(ReadAll("titles.txt"), titles);
    EXPECT_EQ(ReadAll("titles.txt.unsaved"), "<missing>");
    ToolCopy next;
    EXPECT_EQ(next.Titles(), std::vector<std::string>{"a"});
}

// A removal that took nothing out of the box (a row whose text had left the
// search list already) is not stored: no copy hears of it, and the list
// keeps the text.
TEST(EntryWorkflowRemoval, ARemovalThatTookNothingIsNotStored)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    WriteAll("titles.txt", "a\r\nY\r\n");
    ToolCopy remover;
    ToolCopy other;
    remover.workflow.OnSuggestionRemoved(IEntryScreen::titleBox, SuggestionRemoval{"Y", {}});
    EXPECT_FALSE(other.workflow.PollChanges());
    remover.workflow.OnDestroy();
    EXPECT_EQ(remover.workflow.TakeMessages(), "");
    EXPECT_EQ(ReadAll("titles.txt"), "a\r\nY\r\n");
}
