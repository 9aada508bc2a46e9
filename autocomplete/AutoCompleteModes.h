// The mode flags of an autocomplete edit, the message by which an edit tells
// its parent (and a dropdown its edit) of changes and taken suggestions, and
// the code of the notification of a removed one.
#pragma once

#include "platform/Types.h"

enum : DWORD {
    AC_MODE_WHOLE_TEXT = 0x00001,
    AC_MODE_SEPARATED = 0x00002,
    AC_MODE_PATH = 0x00004,
    AC_MODE_BARE_NAMES = 0x00008,
    AC_MODE_SHOW_ALL = 0x00010,
    AC_MODE_ANYWHERE = 0x00020,
    // Shift+Delete removes the highlighted suggestion from the search list.
    AC_MODE_ALLOW_REMOVE = 0x00040,
    // A letter typed without a mark also matches the letters built on it
    // (c: č, ć; d: đ; s: š; z: ž), in whole-text, word and anywhere
    // matching; path completion stays exact.
    AC_MODE_IGNORE_MARKS = 0x00080,
    AC_MODE_NO_DIRS = 0x10000,
    AC_MODE_NO_FILES = 0x20000,
};

// WM_USER + 1200; always sent with SendMessage. wParam a CN_ code, lParam
// the control id of the sender.
constexpr UINT WM_COMPLETION_NOTIFY = 0x0400 + 1200;
constexpr UINT CN_ACCEPTED = 0x0100;
constexpr UINT CN_CHANGED = 0x0400;
// A suggestion was removed (Shift+Delete): the code of a WM_NOTIFY whose
// NMSUGGESTIONREMOVED (AutoCompleteEdit.h) says what went. Sent once every
// entry of that spelling has left the search list and the dropdown shows
// what is left.
constexpr UINT CN_REMOVED = 0x0200;
