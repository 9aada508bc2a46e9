#include "app/EntryWorkflow.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "records/PlayLogReader.h"
#include "records/SuggestionFile.h"

#include <ctime>

namespace {

const char kTitlesFile[] = "titles.txt";
const char kPerformersFile[] = "performers.txt";
const char kEntryPath[] = "\\\\manually\\entered\\song.mp3";

// One box of the screen as LoadSuggestionFile sees it.
struct ScreenBox {
    IEntryScreen& screen;
    IEntryScreen::Box box;
    void AddString(const CString& text) { screen.AddString(box, text); }
};

BOOL MaySave(SuggestionLoad result) { return result != SuggestionLoad::unreadable; }

// The history's time of day; empty, unlike the record's timestamp, when the
// clock cannot be read as local time.
CString TimeOfDay()
{
    int64_t now = CurrentTime();
    struct tm tmLocal;
    if (!crt::localtime64(now, &tmLocal))
        return CString();
    return FormatLocalTime(now, "%H:%M:%S");
}

} // namespace

BOOL IsStringInArray(const CString& text, const CStringArray& list)
{
    for (const CString& element : list)
        if (crt::mbscmp(text.GetString(), size_t(text.GetLength()), element.GetString(), size_t(element.GetLength())) == 0)
            return TRUE;
    return FALSE;
}

CEntryWorkflow::CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog) : m_screen(screen), m_playLog(playLog) {}

void CEntryWorkflow::Start() { m_playLog.OpenNewFile(); }

void CEntryWorkflow::LoadSuggestionFiles()
{
    ScreenBox titles{m_screen, IEntryScreen::titleBox};
    m_bMaySaveTitles = MaySave(LoadSuggestionFile(kTitlesFile, titles));
    ScreenBox performers{m_screen, IEntryScreen::performerBox};
    m_bMaySavePerformers = MaySave(LoadSuggestionFile(kPerformersFile, performers));
}

void CEntryWorkflow::OnSuggestionRemoved(IEntryScreen::Box box, const CString& text)
{
    m_removed[box].Add(text);
}

void CEntryWorkflow::ShowTodaysEntries()
{
    m_screen.ShowEarlierRows(CPlayLogReader().ReadToday());
}

void CEntryWorkflow::OnBnClickedEnter()
{
    CString strTitle = m_screen.GetBoxText(IEntryScreen::titleBox);
    CString strPerformer = m_screen.GetBoxText(IEntryScreen::performerBox);
    m_playLog.WriteRecord(100, 201, 200, strTitle, strPerformer, kEntryPath);
    m_removed[IEntryScreen::titleBox].Forget(strTitle);
    m_removed[IEntryScreen::performerBox].Forget(strPerformer);
    if (!IsStringInArray(strTitle, m_screen.GetSearchList(IEntryScreen::titleBox)))
        m_screen.AddString(IEntryScreen::titleBox, strTitle);
    if (!IsStringInArray(strPerformer, m_screen.GetSearchList(IEntryScreen::performerBox)))
        m_screen.AddString(IEntryScreen::performerBox, strPerformer);
    m_screen.InsertHistoryRow(TimeOfDay(), strTitle, strPerformer);
    m_screen.FocusTitleBox();
}

void CEntryWorkflow::OnDestroy()
{
    if (m_bMaySaveTitles)
        SaveSuggestionFile(kTitlesFile,
                           m_removed[IEntryScreen::titleBox].LeaveOut(m_screen.GetSearchList(IEntryScreen::titleBox)));
    if (m_bMaySavePerformers)
        SaveSuggestionFile(kPerformersFile, m_removed[IEntryScreen::performerBox].LeaveOut(
                                                m_screen.GetSearchList(IEntryScreen::performerBox)));
    m_playLog.WriteRecord(100, 201, 202, "", "", "");
}
