// One copy of the tool in the working folder, for the workflow's tests: its
// stand-in screen, play log and workflow, from its start (the lists loaded).
// What its operator does goes the way the dialog's does: an entry through
// the boxes' texts, a Shift+Delete through the box, which hands what went
// to the workflow.
#pragma once

#include "app/EntryWorkflow.h"
#include "tests/app/ScreenStandIn.h"

#include <string>
#include <vector>

struct ToolCopy {
    ScreenStandIn screen;
    CPlayLog playLog;
    CEntryWorkflow workflow{screen, playLog};

    ToolCopy()
    {
        workflow.Start();
        workflow.LoadSuggestionFiles();
    }
    void Enter(const char* pszTitle, const char* pszPerformer = "")
    {
        screen.Type(pszTitle, pszPerformer);
        workflow.OnBnClickedEnter();
    }
    void Remove(IEntryScreen::Box box, const char* pszText)
    {
        workflow.OnSuggestionRemoved(box, screen.RemoveString(box, pszText));
    }
    std::vector<std::string> Titles() const { return screen.List(IEntryScreen::titleBox); }
    std::vector<std::string> Performers() const { return screen.List(IEntryScreen::performerBox); }
};
