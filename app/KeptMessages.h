// Texts for the operator that could not be shown when they arose: the
// Windows session was ending (a log-off, a shutdown, a restart for updates)
// while the tool saved. They are kept in "entry.messages" in the working
// folder, in code page 1250, each after a line that says when, and shown
// when the tool next starts in that folder. Where the working folder cannot
// take them (it cannot be written, or it is gone: the usual reason why the
// lists could not be saved either), they go to the account's own folder for
// the tool (AccountFolder.h), after a line that names the working folder
// too, and are shown at the next start in any folder.
#pragma once

#include "platform/String.h"

// The file's name in the working folder, and in the account's folder.
extern const char kKeptMessagesFile[];
// The account's folder for the tool.
extern const char kKeptMessagesFolder[];

// Appends the text to the kept ones and puts it on the disk, waiting a
// little while another copy of the tool writes there. FALSE when it could
// be kept in neither place.
BOOL KeepForNextStart(const CString& strText);

// The kept texts of both places, each after its line that says when, and
// removes the files; empty when there are none.
CString TakeKeptMessages();
