// CListCtrl: the list-view messages behind each member, in their Unicode
// form: the texts are converted from and to code page 1250 here.
#include "platform/win32/ListCtrl.h"

namespace {

// The item for the control; pszText points into strText, which the caller keeps.
LVITEMW MakeItem(UINT nMask, int nItem, int nSubItem, std::wstring& strText, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam)
{
    LVITEMW item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    // The string comes in by reference because this pointer must stay valid after the return; a
    // by-value copy would be gone by then.
    item.pszText = strText.data();
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return item;
}

} // namespace

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    std::wstring strHeading = ToWide(lpszColumnHeading);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = strHeading.data();
    // -1 means no width was given: without the LVCF_WIDTH bit the control ignores cx. The sub-item
    // below works the same way.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return int(SendMessage(LVM_INSERTCOLUMNW, WPARAM(nCol), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(const LVITEMW* pItem)
{
    // The result is the index the item really got, which in a sorting list can differ from the one
    // asked for, or -1 on failure.
    return int(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    std::wstring strText = ToWide(lpszItem);
    // An insertion always makes the item itself, hence sub-item 0; texts of further columns are
    // set afterwards through SetItemText.
    LVITEMW item = MakeItem(nMask, nItem, 0, strText, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(const LVITEMW* pItem)
{
    return BOOL(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    std::wstring strText = ToWide(lpszItem);
    LVITEMW item = MakeItem(nMask, nItem, nSubItem, strText, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control copies at most cchTextMax characters: grow until the text fits.
    std::wstring strText;
    // A length of nSize - 1 fills the buffer up to its NUL and may be a cut text, so only shorter
    // results are accepted. With 256, a text of 254 characters is returned at once, while one of
    // 255 is read again with 512.
    for (int nSize = 256;; nSize *= 2) {
        strText.assign(size_t(nSize), L'\0');
        LVITEMW item{};
        item.iSubItem = nSubItem;
        item.cchTextMax = nSize;
        item.pszText = strText.data();
        int nLength = int(SendMessage(LVM_GETITEMTEXTW, WPARAM(nItem), reinterpret_cast<LPARAM>(&item)));
        if (nLength < nSize - 1) {
            // Drops the NUL padding, which FromWide would otherwise convert as part of the text.
            strText.resize(size_t(nLength));
            return FromWide(strText);
        }
    }
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // The width travels in the low word, so only its low 16 bits reach the control.
    return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(cx, 0)));
}
