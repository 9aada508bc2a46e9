// The entry dialog's controls as plain objects, for the workflow's tests:
// one text and one search list per box, the history rows newest first, how
// often the title box got the focus, and how often each box was told that
// its suggestions changed.
#pragma once

#include "app/EntryScreen.h"
#include "tests/ArrayStrings.h"

#include <string>
#include <vector>

class ScreenStandIn : public IEntryScreen {
public:
    CString GetBoxText(Box box) override { return m_strText[box]; }
    void AddString(Box box, const CString& text) override { m_arrSearch[box].Add(text); }
    SuggestionRemoval RemoveString(Box box, const CString& text) override
    {
        return {text, RemoveEvery(m_arrSearch[box], text)};
    }
    const CStringArray& GetSearchList(Box box) override { return m_arrSearch[box]; }
    void SuggestionsChanged(Box box) override { ++m_nChanged[box]; }
    void InsertHistoryRow(const CString& strTime, const CString& strTitle, const CString& strPerformer) override
    {
        m_rows.insert(m_rows.begin(),
                      {std::string(strTime.View()), std::string(strTitle.View()), std::string(strPerformer.View())});
    }
    void UpdateHistoryRow(int nRow, const CString& strTitle, const CString& strPerformer) override
    {
        m_rows.at(size_t(nRow))[1] = strTitle.View();
        m_rows.at(size_t(nRow))[2] = strPerformer.View();
    }
    void DeleteHistoryRow(int nRow) override { m_rows.erase(m_rows.begin() + nRow); }
    void FocusTitleBox() override { ++m_nFocused; }

    void Type(const char* pszTitle, const char* pszPerformer)
    {
        m_strText[titleBox] = pszTitle;
        m_strText[performerBox] = pszPerformer;
    }
    std::vector<std::string> List(Box box) const { return Strings(m_arrSearch[box]); }

    CString m_strText[2];
    CStringArray m_arrSearch[2];
    std::vector<std::vector<std::string>> m_rows;
    int m_nFocused = 0;
    int m_nChanged[2] = {0, 0};
};
