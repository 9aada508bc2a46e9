// What the end of a session could not show is kept for the next start: in
// the working folder, or, where that cannot take it, in the account's own
// folder for the tool, naming the working folder.
#include "app/KeptMessages.h"

#include "platform/AccountFolder.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The account's folders lie in a folder of the test's for its life.
class AccountFolders {
public:
    explicit AccountFolders(const CString& strBase) { Set(strBase); }
    ~AccountFolders() { Set(nullptr); }

private:
    static void Set(LPCTSTR psz)
    {
#ifdef _WIN32
        ::SetEnvironmentVariableA("LOCALAPPDATA", psz);
#else
        if (psz)
            ::setenv("XDG_STATE_HOME", psz, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
#endif
    }
};

} // namespace

TEST(KeptMessages, WhatTheWorkingFolderCannotTakeIsKeptForTheAccountAndShownAtTheNextStart)
{
    CTempDir account;
    AccountFolders folders(account.Path());
    const std::string text = "Popis nije mogu\346e spremiti: x\nrazlog";
    CTempDir work;
    {
        CWorkingDir cwd(work.Path());
        // A folder where the file would be: it cannot be written, as a
        // working folder that is read-only or gone.
        std::filesystem::create_directory(kKeptMessagesFile);
        EXPECT_TRUE(KeepForNextStart(CString(text)));
    }
    const CString strAccountFile = AccountFolder(kKeptMessagesFolder, false) + "/" + kKeptMessagesFile;
    EXPECT_NE(ReadAll(strAccountFile), "<missing>");

    CTempDir other;
    CWorkingDir cwd(other.Path());
    std::string shown(TakeKeptMessages().View());
    const std::string intro = "Pri odjavi ili isklju\350ivanju ra\350unala (";
    const std::string named = ") program je u mapi " + std::string(work.Path().View()) + " javio:\n" + text;
    EXPECT_EQ(shown.substr(0, intro.size()), intro) << shown;
    EXPECT_NE(shown.find(named), std::string::npos) << shown;
    EXPECT_EQ(ReadAll(strAccountFile), "<missing>");
    EXPECT_EQ(TakeKeptMessages(), "") << "shown once";
}
