// Texts for the operator that could not be shown when they arose: the
// Windows session was ending (a log-off, a shutdown, a restart for updates)
// while the tool saved. They are kept in "entry.messages" in the working
// folder, in code page 1250, each after a line that says when, and shown
// when the tool next starts in that folder.
#pragma once

#include "platform/String.h"

// The file's name in the working folder.
extern const char kKeptMessagesFile[];

// Appends the text to the kept ones and puts it on the disk, waiting a
// little while another copy of the tool writes there. FALSE when it could
// not be kept.
BOOL KeepForNextStart(const CString& strText);

// The kept texts, each after its line that says when, and removes the file;
// empty when there are none.
CString TakeKeptMessages();
