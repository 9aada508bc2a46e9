// CEntryDlg: controls, icons, history columns, and the moments at which the
// entry workflow runs.
#include "app/EntryDlg.h"

#include "app/KeptMessages.h"
#include "app/OperatorTexts.h"
#include "platform/WideText.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/PaintDC.h"
#include "res/Version.h"
#include "res/resource.h"

#include <cwchar>
#include <iterator>

namespace {

// Posted by OnInitDialog, so the message box comes after the dialog shows.
constexpr UINT WM_SHOW_START_MESSAGES = WM_APP + 1;
// Posted by the watcher's thread: other copies' changes to take in.
constexpr UINT WM_LISTS_CHANGED = WM_APP + 2;

// The system menu's item for matching without marks. The system keeps the
// low four bits of a command for itself, and its own commands from 0xF000.
constexpr UINT IDM_IGNORE_MARKS = 0x0010;
// The system menu's item that shows the version and the working folder.
constexpr UINT IDM_ABOUT = 0x0020;

// The history's columns and their widths at 96 DPI.
struct Column {
    const char* pszHeading;
    int nWidthAt96;
};
const Column kColumns[] = {{kTimeHeading, 100}, {kTitleHeading, 300}, {kPerformerHeading, 300}};

// The working folder's full path, as the system names it.
std::wstring CurrentFolderWide()
{
    DWORD nLength = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring strFolder(nLength, L'\0');
    nLength = ::GetCurrentDirectoryW(nLength, strFolder.data());
    strFolder.resize(nLength);
    return strFolder;
}

} // namespace

BEGIN_MESSAGE_MAP(CEntryDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_ENTER_BUTTON, OnBnClickedEnter)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SHOW_START_MESSAGES, OnShowStartMessages)
    ON_NOTIFY(CN_REMOVED, IDC_TITLE_EDIT, OnSuggestionRemoved)
    ON_NOTIFY(CN_REMOVED, IDC_PERFORMER_EDIT, OnSuggestionRemoved)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_MESSAGE(WM_LISTS_CHANGED, OnListsChanged)
    ON_MESSAGE(WM_CLOSE, OnCloseRequest)
    ON_NOTIFY(LVN_KEYDOWN, IDC_HISTORY_LIST, OnHistoryKeyDown)
    ON_NOTIFY(NM_DBLCLK, IDC_HISTORY_LIST, OnHistoryDoubleClick)
END_MESSAGE_MAP()

CEntryDlg::CEntryDlg(CWnd* pParent)
    : CDialog(IDD_ENTRY_DIALOG, pParent), m_workflow(*this, m_playLog),
      m_watch(m_workflow, [this] { ::PostMessageW(m_hWnd, WM_LISTS_CHANGED, 0, 0); })
{
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    m_workflow.Start();
}

CEntryDlg::~CEntryDlg() = default;

void CEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE_EDIT, m_editTitle);
    DDX_Control(pDX, IDC_PERFORMER_EDIT, m_editPerformer);
    DDX_Control(pDX, IDC_HISTORY_LIST, m_listHistory);
}

BOOL CEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_nDpi = DpiOfWindow(m_hWnd);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_listHistory.InsertColumn(i, kColumns[i].pszHeading, LVCFMT_LEFT, ScaleForDpi(kColumns[i].nWidthAt96, m_nDpi),
                                   i);

    HMENU hSystemMenu = ::GetSystemMenu(m_hWnd, FALSE);
    ::AppendMenuW(hSystemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hSystemMenu, MF_STRING | (m_completion.IgnoreMarks() ? MF_CHECKED : MF_UNCHECKED), IDM_IGNORE_MARKS,
                  kIgnoreMarksItem);
    ::AppendMenuW(hSystemMenu, MF_STRING, IDM_ABOUT, kAboutItem);

    m_strEnterButton = GetDlgItem(IDC_ENTER_BUTTON)->GetWindowTextWide();
    m_listHistory.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);

    m_editTitle.Init();
    m_editPerformer.Init();
    SetBoxModes();
    m_workflow.LoadSuggestionFiles();
    m_editTitle.StartIndexNow();
    m_editPerformer.StartIndexNow();
    m_workflow.ShowTodaysEntries();
    RegisterForRestart();
    m_watch.Start();

    // What the end of the last session could not show comes first.
    CString strKept = TakeKeptMessages();
    m_strStartMessages = m_workflow.TakeMessages();
    if (!strKept.IsEmpty())
        m_strStartMessages = m_strStartMessages.IsEmpty() ? strKept : strKept + "\n\n" + m_strStartMessages;
    if (!m_strStartMessages.IsEmpty())
        PostMessage(WM_SHOW_START_MESSAGES);
    return TRUE;
}

void CEntryDlg::RegisterForRestart()
{
    // Windows starts the tool again after a restart for updates, where the
    // operator has that setting on; the folder goes with it, as the
    // restarted tool's working folder would be another.
    std::wstring strLine = L"/folder \"" + CurrentFolderWide() + L"\"";
    if (strLine.size() < RESTART_MAX_CMD_LINE)
        ::RegisterApplicationRestart(strLine.c_str(), RESTART_NO_CRASH | RESTART_NO_HANG);
}

LRESULT CEntryDlg::OnShowStartMessages(WPARAM, LPARAM)
{
    TellOperator(m_strStartMessages);
    return 0;
}

void CEntryDlg::SetBoxModes()
{
    DWORD dwMode = AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE;
    if (m_completion.IgnoreMarks())
        dwMode |= AC_MODE_IGNORE_MARKS;
    m_editTitle.SetMode(dwMode);
    m_editPerformer.SetMode(dwMode);
}

LRESULT CEntryDlg::OnSysCommand(WPARAM wParam, LPARAM)
{
    if ((wParam & 0xFFF0) == IDM_ABOUT) {
        ShowAbout();
        return 0;
    }
    if ((wParam & 0xFFF0) != IDM_IGNORE_MARKS)
        return Default();
    bool bIgnoreMarks = !m_completion.IgnoreMarks();
    ::CheckMenuItem(::GetSystemMenu(m_hWnd, FALSE), IDM_IGNORE_MARKS,
                    MF_BYCOMMAND | (bIgnoreMarks ? MF_CHECKED : MF_UNCHECKED));
    CString strError = m_completion.SetIgnoreMarks(bIgnoreMarks);
    SetBoxModes();
    TellOperator(strError);
    return 0;
}

void CEntryDlg::ShowAbout()
{
    // The working folder is where the lists and play logs are: a shortcut
    // or an installation may have chosen it for the operator.
    std::wstring strText = kAboutName + std::wstring(L"" ENTRY_VERSION_TEXT) + kAboutFolder;
    AfxMessageBox(strText + CurrentFolderWide(), MB_OK | MB_ICONINFORMATION);
}

void CEntryDlg::OnSuggestionRemoved(NMHDR* pNotifyStruct, LRESULT*)
{
    const auto* pNotify = reinterpret_cast<const NMSUGGESTIONREMOVED*>(pNotifyStruct);
    m_workflow.OnSuggestionRemoved(pNotifyStruct->idFrom == IDC_TITLE_EDIT ? titleBox : performerBox,
                                   *pNotify->pRemoval);
}

void CEntryDlg::TellOperator(const CString& strText)
{
    if (!strText.IsEmpty())
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

void CEntryDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CEntryDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CEntryDlg::OnBnClickedEnter()
{
    if (RefuseUnwritable(m_editTitle, kTitleBox) || RefuseUnwritable(m_editPerformer, kPerformerBox))
        return;
    if (m_nCorrecting < 0) {
        m_workflow.OnBnClickedEnter();
    } else if (m_workflow.CorrectEntry(m_nCorrecting)) {
        StopCorrecting();
    }
    TellOperator(m_workflow.TakeMessages());
}

void CEntryDlg::OnCancel()
{
    if (m_nCorrecting < 0) {
        CDialog::OnCancel();
        return;
    }
    StopCorrecting();
}

LRESULT CEntryDlg::OnCloseRequest(WPARAM, LPARAM)
{
    // The dialog manager makes it an IDCANCEL, as it does Esc.
    m_nCorrecting = -1;
    return Default();
}

int CEntryDlg::SelectedRow() const
{
    return m_listHistory.GetNextItem(-1, LVNI_SELECTED);
}

void CEntryDlg::OnHistoryKeyDown(NMHDR* pNotifyStruct, LRESULT*)
{
    WORD wKey = reinterpret_cast<const NMLVKEYDOWN*>(pNotifyStruct)->wVKey;
    int nRow = SelectedRow();
    if (nRow < 0)
        return;
    if (wKey == VK_F2)
        StartCorrecting(nRow);
    else if (wKey == VK_DELETE)
        AskToRemove(nRow);
}

void CEntryDlg::OnHistoryDoubleClick(NMHDR* pNotifyStruct, LRESULT*)
{
    int nRow = reinterpret_cast<const NMITEMACTIVATE*>(pNotifyStruct)->iItem;
    if (nRow >= 0)
        StartCorrecting(nRow);
}

void CEntryDlg::StartCorrecting(int nRow)
{
    const PlayLogEntry* pRecord = m_workflow.HistoryRecord(nRow);
    if (!pRecord)
        return;
    if (m_nCorrecting < 0) {
        m_strBoxesBefore[titleBox] = GetBoxText(titleBox);
        m_strBoxesBefore[performerBox] = GetBoxText(performerBox);
    }
    m_nCorrecting = nRow;
    PutBoxText(titleBox, pRecord->strTitle);
    PutBoxText(performerBox, pRecord->strPerformer);
    // The button's name is what a screen reader says of the state.
    ::SetDlgItemTextW(m_hWnd, IDC_ENTER_BUTTON, kCorrectButton);
    FocusTitleBox();
}

void CEntryDlg::StopCorrecting()
{
    if (m_nCorrecting < 0)
        return;
    m_nCorrecting = -1;
    PutBoxText(titleBox, m_strBoxesBefore[titleBox]);
    PutBoxText(performerBox, m_strBoxesBefore[performerBox]);
    ::SetDlgItemTextW(m_hWnd, IDC_ENTER_BUTTON, m_strEnterButton.c_str());
    FocusTitleBox();
}

void CEntryDlg::AskToRemove(int nRow)
{
    const PlayLogEntry* pRecord = m_workflow.HistoryRecord(nRow);
    if (!pRecord)
        return;
    // The rows below a removed one move up: correcting stops first.
    StopCorrecting();
    CString strQuestion =
        RemoveRecordQuestion(m_listHistory.GetItemText(nRow, 0), pRecord->strTitle, pRecord->strPerformer);
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        m_listHistory.SetFocus();
        return;
    }
    m_workflow.RemoveEntry(nRow);
    TellOperator(m_workflow.TakeMessages());
    m_listHistory.SetFocus();
}

void CEntryDlg::PutBoxText(Box box, const CString& text)
{
    CAutoCompleteEdit& edit = Edit(box);
    edit.m_bBusy = true; // not typed: nothing to complete
    edit.SetWindowText(text);
    edit.m_bBusy = false;
    edit.m_strTyped = text;
    edit.m_nTypedCaret = text.GetLength();
    edit.m_bWrittenOver = false;
}

bool CEntryDlg::RefuseUnwritable(CAutoCompleteEdit& edit, const wchar_t* pszBoxName)
{
    std::wstring strText = edit.GetWindowTextWide();
    size_t nAt = FindUnwritable(strText);
    if (nAt == std::wstring::npos)
        return false;
    // A letter outside the basic plane is a pair of units: name all of it.
    size_t nLength = 1;
    if (IS_HIGH_SURROGATE(strText[nAt]) && nAt + 1 < strText.size() && IS_LOW_SURROGATE(strText[nAt + 1]))
        nLength = 2;
    unsigned nCodePoint = nLength == 2 ? 0x10000 + ((strText[nAt] - 0xD800u) << 10) + (strText[nAt + 1] - 0xDC00u)
                                       : unsigned(strText[nAt]);
    wchar_t szCode[16];
    std::swprintf(szCode, 16, L"U+%04X", nCodePoint);
    std::wstring strMessage = UnwritableCharacter(strText.substr(nAt, nLength), szCode, pszBoxName);
    AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
    edit.SetFocus();
    edit.SendMessage(EM_SETSEL, WPARAM(nAt), LPARAM(nAt + nLength));
    return true;
}

LRESULT CEntryDlg::OnDpiChanged(WPARAM wParam, LPARAM)
{
    // The dialog manager scales the dialog and its controls; the history's
    // columns keep their share of the list.
    Default();
    UINT nDpi = HIWORD(wParam);
    if (nDpi == 0 || nDpi == m_nDpi)
        return 0;
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_listHistory.SetColumnWidth(i, ::MulDiv(m_listHistory.GetColumnWidth(i), int(nDpi), int(m_nDpi)));
    m_nDpi = nDpi;
    return 0;
}

CString CEntryDlg::Close()
{
    if (m_bClosed)
        return CString();
    m_bClosed = true;
    m_watch.Stop();
    m_workflow.OnDestroy();
    return m_workflow.TakeMessages();
}

void CEntryDlg::OnDestroy()
{
    TellOperator(Close());
    CDialog::OnDestroy();
}

LRESULT CEntryDlg::OnQueryEndSession(WPARAM, LPARAM)
{
    return TRUE;
}

LRESULT CEntryDlg::OnEndSession(WPARAM wParam, LPARAM)
{
    if (!wParam)
        return 0; // another program kept the session alive
    // Windows shows this while it waits for the tool.
    ::ShutdownBlockReasonCreate(m_hWnd, kSavingAtSessionEnd);
    CString strTold = Close();
    if (!strTold.IsEmpty())
        KeepForNextStart(strTold);
    ::ShutdownBlockReasonDestroy(m_hWnd);
    // Closed: nothing more may be entered. A log-off ends the process
    // anyway; the Restart Manager (an installer updating the tool) only
    // waits for it to end.
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT CEntryDlg::OnListsChanged(WPARAM, LPARAM)
{
    if (m_bClosed)
        return 0;
    m_workflow.TakeInChanges();
    TellOperator(m_workflow.TakeMessages());
    return 0;
}

CString CEntryDlg::GetBoxText(Box box)
{
    CString strText;
    Edit(box).GetWindowText(strText);
    return strText;
}

void CEntryDlg::AddString(Box box, const CString& text)
{
    Edit(box).AddString(text);
}

SuggestionRemoval CEntryDlg::RemoveString(Box box, const CString& text)
{
    return Edit(box).RemoveString(text);
}

void CEntryDlg::RemoveStrings(Box box, const std::vector<CString>& texts)
{
    Edit(box).RemoveStrings(texts);
}

BOOL CEntryDlg::HasString(Box box, const CString& text)
{
    return Edit(box).HasString(text);
}

void CEntryDlg::SuggestionsChanged(Box box)
{
    Edit(box).RefreshMatches();
}

const CStringArray& CEntryDlg::GetSearchList(Box box)
{
    return Edit(box).m_wndList.Suggestions().m_arrSearch;
}

void CEntryDlg::InsertHistoryRow(const CString& strTime, const CString& strTitle, const CString& strPerformer)
{
    m_listHistory.InsertItem(LVIF_TEXT, 0, strTime);
    m_listHistory.SetItem(0, 1, LVIF_TEXT, strTitle);
    m_listHistory.SetItem(0, 2, LVIF_TEXT, strPerformer);
}

void CEntryDlg::ShowEarlierRows(const std::vector<PlayLogEntry>& entries)
{
    // A thousand rows: appended in order, without a redraw for each, and
    // with room for them made at once.
    m_listHistory.SendMessage(WM_SETREDRAW, FALSE, 0);
    m_listHistory.SendMessage(LVM_SETITEMCOUNT, entries.size(), 0);
    int nRow = 0;
    for (const PlayLogEntry& entry : entries) {
        m_listHistory.InsertItem(LVIF_TEXT, nRow, entry.TimeOfDay());
        m_listHistory.SetItem(nRow, 1, LVIF_TEXT, entry.strTitle);
        m_listHistory.SetItem(nRow, 2, LVIF_TEXT, entry.strPerformer);
        ++nRow;
    }
    m_listHistory.SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CEntryDlg::UpdateHistoryRow(int nRow, const CString& strTitle, const CString& strPerformer)
{
    m_listHistory.SetItemText(nRow, 1, strTitle);
    m_listHistory.SetItemText(nRow, 2, strPerformer);
}

void CEntryDlg::DeleteHistoryRow(int nRow)
{
    m_listHistory.DeleteItem(nRow);
    // The row below takes the selection, for the keyboard's next step.
    int nNext = nRow < m_listHistory.GetItemCount() ? nRow : nRow - 1;
    if (nNext >= 0) {
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        m_listHistory.SendMessage(LVM_SETITEMSTATE, WPARAM(nNext), reinterpret_cast<LPARAM>(&item));
    }
}

void CEntryDlg::FocusTitleBox()
{
    m_editTitle.SetFocus();
    m_editTitle.SendMessage(EM_SETSEL, 0, -1);
}
