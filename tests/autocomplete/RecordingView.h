// CRecordingView: a stand-in for the dropdown window that writes down every
// call the list logic makes, and acts like the window where the logic relies
// on it: showing computes the visible rows and pulls the top index back,
// hiding a shown dropdown resets the selection and the top index.
#pragma once

#include "autocomplete/SuggestionListView.h"

#include <string>
#include <vector>

template <class List>
class CRecordingView : public ISuggestionListView {
public:
    bool HasOwner() const override { return m_bHasOwner; }
    void Hide() override
    {
        m_calls.push_back("hide");
        if (m_bShown) {
            m_bShown = false;
            m_pList->OnHidden();
        }
    }
    void ShowBelowOwner() override
    {
        m_calls.push_back("show");
        m_bShown = true;
        if (m_pList->ItemCount() > 0) {
            m_pList->SetVisibleRows(m_nRows);
            m_pList->ClampTopIndex();
        }
    }
    void SetScrollPos(int nPos) override { m_calls.push_back("pos " + std::to_string(nPos)); }
    void Invalidate() override { m_calls.push_back("invalidate"); }
    void RefreshView() override { m_calls.push_back("refresh " + std::to_string(m_pList->TopIndex())); }
    void PumpPaintMessages() override { m_calls.push_back("pump"); }
    void Sleep(unsigned nMilliseconds) override { m_calls.push_back("sleep " + std::to_string(nMilliseconds)); }
    int GetRowWidth() const override { return m_nRowWidth; }
    // Counted, not written down: the list asks for idle time whenever its
    // search list changes.
    void RequestIdleTime() override { ++m_nIdleRequests; }

    List* m_pList = nullptr;
    bool m_bHasOwner = true;
    bool m_bShown = false;
    int m_nRows = 8;       // rows the window holds once shown
    int m_nRowWidth = 180; // client width less the scroll bar
    int m_nIdleRequests = 0;
    std::vector<std::string> m_calls;
};

// A list together with its stand-in window.
template <class List>
struct CListWithView {
    CRecordingView<List> view;
    List list{view};
    CListWithView() { view.m_pList = &list; }
};
