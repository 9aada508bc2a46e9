// The entry workflow and suggestions removed with Shift+Delete: what the
// suggestion files hold after the close.
#include "app/EntryWorkflow.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two boxes as plain search lists and texts; the history is not looked at.
class ListsStandIn : public IEntryScreen {
public:
    CString GetBoxText(Box box) override { return m_strText[box]; }
    void AddString(Box box, const CString& text) override { m_arrSearch[box].Add(text); }
    const CStringArray& GetSearchList(Box box) override { return m_arrSearch[box]; }
    void InsertHistoryRow(const CString&, const CString&, const CString&) override {}
    void FocusTitleBox() override {}

    CString m_strText[2];
    CStringArray m_arrSearch[2];
};

} // namespace

TEST(EntryWorkflowRemoval, RemovedTextsAreLeftOutOfTheFileUnlessEnteredAgain)
{
    const IEntryScreen::Box kTitles = IEntryScreen::titleBox;
    const std::string titles = "a\r\nMoja domovnia\r\nmoja domovnia\r\nMoja domovnia\r\nb\r\n";
    struct Row {
        const char* name;
        bool bFromList;            // the box took it out of its list as well
        const char* pszEnteredAfter; // a title entered after the removal
        std::string expected;
    } rows[] = {
        {"removed from the list", true, nullptr, "a\r\nmoja domovnia\r\nb\r\n"},
        // The lines being saved may hold it again (another copy's file).
        {"still in the lines being saved", false, nullptr, "a\r\nmoja domovnia\r\nb\r\n"},
        {"entered again", true, "Moja domovnia", "a\r\nmoja domovnia\r\nb\r\nMoja domovnia\r\n"},
        {"another spelling entered", true, "moja domovnia", "a\r\nmoja domovnia\r\nb\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", titles);
        WriteAll("performers.txt", "Moja domovnia\r\n");
        ListsStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        workflow.Start();
        workflow.LoadSuggestionFiles();

        const CString removed("Moja domovnia");
        if (row.bFromList) {
            CStringArray kept;
            for (const CString& text : screen.m_arrSearch[kTitles])
                if (text != removed)
                    kept.Add(text);
            screen.m_arrSearch[kTitles] = kept;
        }
        workflow.OnSuggestionRemoved(kTitles, removed);
        if (row.pszEnteredAfter) {
            screen.m_strText[kTitles] = row.pszEnteredAfter;
            screen.m_strText[IEntryScreen::performerBox] = "Moja domovnia";
            workflow.OnBnClickedEnter();
        }
        workflow.OnDestroy();
        EXPECT_EQ(row.expected, ReadAll("titles.txt"));
        EXPECT_EQ("Moja domovnia\r\n", ReadAll("performers.txt")) << "the other box keeps its text";
    }
}
