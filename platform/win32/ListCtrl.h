// CListCtrl: a list-view control ("SysListView32"), bound by DDX_Control;
// the entry dialog's history list in report view.
#pragma once

#include "platform/win32/Wnd.h"

#include <commctrl.h>

class CListCtrl : public CWnd {
public:
    // Index of the new column, or -1.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    // Index of the new item, or -1.
    int InsertItem(const LVITEMW* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState = 0, UINT nStateMask = 0, int nImage = 0,
                   LPARAM lParam = 0);
    BOOL SetItem(const LVITEMW* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage = 0, UINT nState = 0,
                 UINT nStateMask = 0, LPARAM lParam = 0);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int nItem) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(nItem))); }
    // The next item after nItem (-1: from the start) in the state of
    // nFlags (LVNI_SELECTED...); -1 when there is none.
    int GetNextItem(int nItem, int nFlags) const
    {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(nItem), MAKELPARAM(nFlags, 0)));
    }
    CString GetItemText(int nItem, int nSubItem) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
};
