#include "app/EntryWorkflow.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "records/PlayLogReader.h"

#include <algorithm>
#include <ctime>
#include <string_view>

namespace {

const char kTitlesFile[] = "titles.txt";
const char kPerformersFile[] = "performers.txt";

// The texts for the operator, in code page 1250; each is followed by the
// full path and, on a line of its own, the system's reason.
const char kPlayLogNotOpened[] = "Dnevnik nije mogu\346e otvoriti: ";
const char kPlayLogNotSynced[] = "Novi dnevnik nije mogu\346e trajno upisati u mapu: ";
const char kRecordTorn[] = "Zapis nije mogu\346e upisati u dnevnik: ";
const char kRecordTornNote[] = "Zapis je mo\236da ostao u dnevniku nepotpun.";
const char kClosingRecordFailed[] = "Zapis o zatvaranju nije mogu\346e upisati u dnevnik: ";
const char kListNotRead[] = "Popis nije mogu\346e pro\350itati: ";
const char kListNotReadNote[] = "Novi unosi ove sesije bit \346e dodani u taj popis pri zatvaranju.";
const char kListNotSaved[] = "Popis nije mogu\346e spremiti: ";
const char kListKeptIn[] = "Novi unosi ove sesije spremljeni su u ";
const char kListLost[] = "Novi unosi ove sesije nisu spremljeni ni u ";
const char kRemovalsKept[] = "Prijedlozi uklonjeni u ovoj sesiji ostaju u popisu.";
const char kListUnconfirmed[] = "Popis je spremljen, ali sustav nije potvrdio da je na disku: ";
const char kIsLink[] = "Datoteka je simboli\350ka veza; u nju se ne pi\232e.";
const char kLinkToNothing[] = "Simboli\350ka veza ne pokazuje ni na jednu datoteku.";
const char kCtrlZEntries[] = "Unosi sa znakom Ctrl-Z ne mogu se spremiti u popis: ";
const char kCtrlZ[] = "Iza znaka Ctrl-Z u datoteci ima jo\232 teksta.";

// One box of the screen as LoadSuggestionFile sees it.
struct ScreenBox {
    IEntryScreen& screen;
    IEntryScreen::Box box;
    void AddString(const CString& text) { screen.AddString(box, text); }
};

// Ours for a link, else the system's words for the error, or the
// framework's where it has none.
CString Reason(const CFileException& e)
{
    if (e.m_cause == CFileException::symbolicLink)
        return kIsLink;
    if (e.m_cause == CFileException::brokenLink)
        return kLinkToNothing;
    CString strText = e.GetOsErrorText();
    return strText.IsEmpty() ? e.GetErrorMessage() : strText;
}

CString Told(const char* pszWhat, const CString& strPath, const CString& strReason)
{
    return pszWhat + strPath + "\n" + strReason;
}

CString Told(const char* pszWhat, const CFileException& e)
{
    return Told(pszWhat, e.m_strFileName, Reason(e));
}

// The text as a browser's single-line box takes a paste: each line break
// (CR LF, CR or LF) becomes a space and the other control characters go. A
// record then stays one line of the play log, an entry one line of its list,
// and a Ctrl-Z never cuts a file short for a reader in text mode.
CString OneLine(const CString& text)
{
    std::string_view view = text.View();
    if (std::none_of(view.begin(), view.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }))
        return text;
    CString strLine;
    for (size_t i = 0; i < view.size(); ++i) {
        char ch = view[i];
        bool bCrLf = ch == '\r' && i + 1 < view.size() && view[i + 1] == '\n';
        if ((ch == '\r' && !bCrLf) || ch == '\n')
            strLine += ' ';
        else if (static_cast<unsigned char>(ch) >= 32)
            strLine += ch;
    }
    return strLine;
}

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
        if (crt::mbscmp(text.GetString(), size_t(text.GetLength()), element.GetString(), size_t(element.GetLength())) ==
            0)
            return TRUE;
    return FALSE;
}

CEntryWorkflow::CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog)
    : m_screen(screen),
      m_playLog(playLog), m_lists{{kTitlesFile, IEntryScreen::titleBox, SuggestionLoad::unreadable, 0, {}},
                                  {kPerformersFile, IEntryScreen::performerBox, SuggestionLoad::unreadable, 0, {}}}
{
}

void CEntryWorkflow::Start()
{
    m_playLog.OpenNewFile();
    switch (m_playLog.GetState()) {
    case CPlayLog::State::closed: Tell(Told(kPlayLogNotOpened, m_playLog.GetOpenError())); break;
    case CPlayLog::State::openNotDurable: Tell(Told(kPlayLogNotSynced, m_playLog.GetOpenError())); break;
    case CPlayLog::State::open: break;
    }
}

void CEntryWorkflow::LoadSuggestionFiles()
{
    for (List& list : m_lists)
        Load(list);
}

void CEntryWorkflow::Load(List& list)
{
    ScreenBox box{m_screen, list.box};
    CFileException error;
    list.load = LoadSuggestionFile(list.pszName, box, &error);
    list.nLoaded = m_screen.GetSearchList(list.box).GetSize();
    if (list.load == SuggestionLoad::unreadable)
        Tell(Told(kListNotRead, error) + "\n" + kListNotReadNote);
    else if (list.load == SuggestionLoad::cutAtCtrlZ)
        Tell(Told(kListNotRead, CFile::GetFullPath(list.pszName), kCtrlZ) + "\n" + kListNotReadNote);
}

void CEntryWorkflow::OnSuggestionRemoved(IEntryScreen::Box box, const CString& text)
{
    // The box is about to drop every entry of that spelling; those before
    // the session's own entries were read from the file.
    List& list = m_lists[box];
    const CStringArray& search = m_screen.GetSearchList(box);
    INT_PTR nFromFile = 0;
    for (INT_PTR i = 0; i < list.nLoaded && i < search.GetSize(); ++i)
        if (search[i] == text)
            ++nFromFile;
    list.removed.Add(text, nFromFile);
    list.nLoaded -= nFromFile;
}

void CEntryWorkflow::ShowTodaysEntries()
{
    m_screen.ShowEarlierRows(CPlayLogReader().ReadToday());
}

void CEntryWorkflow::OnBnClickedEnter()
{
    CString strTitle = OneLine(m_screen.GetBoxText(IEntryScreen::titleBox));
    CString strPerformer = OneLine(m_screen.GetBoxText(IEntryScreen::performerBox));
    try {
        m_playLog.WriteEntry(strTitle, strPerformer);
    } catch (const CFileException& e) {
        if (!m_playLog.MayHoldPartOfRecord())
            throw;
        Tell(Told(kRecordTorn, e) + "\n" + kRecordTornNote);
        return;
    }
    if (!IsStringInArray(strTitle, m_screen.GetSearchList(IEntryScreen::titleBox)))
        m_screen.AddString(IEntryScreen::titleBox, strTitle);
    if (!IsStringInArray(strPerformer, m_screen.GetSearchList(IEntryScreen::performerBox)))
        m_screen.AddString(IEntryScreen::performerBox, strPerformer);
    m_screen.InsertHistoryRow(TimeOfDay(), strTitle, strPerformer);
    m_screen.FocusTitleBox();
}

void CEntryWorkflow::OnDestroy()
{
    for (List& list : m_lists)
        Save(list);
    try {
        m_playLog.WriteClosing();
    } catch (const CFileException& e) {
        CString strText = Told(kClosingRecordFailed, e);
        if (m_playLog.MayHoldPartOfRecord())
            strText += CString("\n") + kRecordTornNote;
        Tell(strText);
    }
}

void CEntryWorkflow::Save(List& list)
{
    // Only what this session changed is written: a line it merely loaded
    // may have been removed by another copy meanwhile.
    const CStringArray& search = m_screen.GetSearchList(list.box);
    CStringArray added;
    for (INT_PTR i = list.nLoaded; i < search.GetSize(); ++i)
        added.Add(search[i]);
    // A list read only in part is left alone unless this session changed it.
    bool bReadWhole = list.load == SuggestionLoad::loaded || list.load == SuggestionLoad::missing;
    if (!bReadWhole && added.IsEmpty() && list.removed.IsEmpty())
        return;
    CString strPath = CFile::GetFullPath(list.pszName);
    CString strText;
    CStringArray unsaved;
    SuggestionSaveResult saved = SaveSuggestionFile(list.pszName, added, list.removed);
    switch (saved.outcome) {
    case SuggestionSave::saved:
        if (saved.leftOut.IsEmpty())
            return;
        strText = kCtrlZEntries + strPath;
        unsaved = saved.leftOut;
        break;
    case SuggestionSave::savedUnconfirmed:
        // The list holds the entries: a copy in .unsaved would only double them.
        strText = Told(kListUnconfirmed, saved.error);
        unsaved = saved.leftOut;
        break;
    case SuggestionSave::cutAtCtrlZ:
        strText = Told(kListNotSaved, strPath, kCtrlZ);
        unsaved = added;
        break;
    case SuggestionSave::failed:
        strText = Told(kListNotSaved, saved.error);
        unsaved = added;
        break;
    }
    bool bSaved = saved.outcome == SuggestionSave::saved || saved.outcome == SuggestionSave::savedUnconfirmed;
    if (!bSaved && !list.removed.IsEmpty())
        strText += CString("\n") + kRemovalsKept;
    if (!unsaved.IsEmpty()) {
        CString strUnsaved = CFile::GetFullPath(UnsavedFileName(list.pszName));
        CFileException error;
        if (KeepUnsavedLines(list.pszName, unsaved, error))
            strText += "\n" + (kListKeptIn + strUnsaved) + ".";
        else
            strText += "\n" + (kListLost + strUnsaved) + "\n" + Reason(error);
    }
    Tell(strText);
}

void CEntryWorkflow::Tell(const CString& strText)
{
    if (!m_strMessages.IsEmpty())
        m_strMessages += "\n\n";
    m_strMessages += strText;
}

CString CEntryWorkflow::TakeMessages()
{
    CString strText = m_strMessages;
    m_strMessages.Empty();
    return strText;
}
