// The choice of matching without marks, kept in entry.ini in the working
// folder: read as Windows' profile functions read it, and written back with
// every other line of the file kept.
#include "app/CompletionSettings.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

// Section and key match in any case and with spaces around them, but the key counts only inside
// its own section. A missing file, a missing key and a value such as "yes" all read as off.
TEST(CompletionSettings, ReadsTheChoiceFromTheFile)
{
    const struct {
        const char* name;
        const char* contents; // nullptr: no file
        bool bIgnoreMarks;
    } rows[] = {
        {"no file", nullptr, false},
        {"on", "[Completion]\r\nIgnoreMarks=1\r\n", true},
        {"off", "[Completion]\r\nIgnoreMarks=0\r\n", false},
        {"names in any case, spaces around", " [ completion ]\n  ignoremarks = 1 \n", true},
        {"another section's key", "[Other]\nIgnoreMarks=1\n[Completion]\n", false},
        {"after other keys and sections", "[Other]\nA=b\n[Completion]\nX=2\nIgnoreMarks=1\n", true},
        {"any other value", "[Completion]\nIgnoreMarks=yes\n", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The order matters: cwd is destroyed before dir, so the old working folder is back when
        // the temporary one is removed.
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        if (row.contents)
            WriteAll("entry.ini", row.contents);
        EXPECT_EQ(CCompletionSettings().IgnoreMarks(), row.bIgnoreMarks);
    }
}

// A key already there is replaced where it stands, as a whole line: "ignoremarks = 0" becomes
// "IgnoreMarks=1", while the header "[completion]" keeps its spelling. A new key goes after the
// section's last key, before the blank line that precedes "[B]"; a new section goes at the end of
// the file.
TEST(CompletionSettings, WritesTheChoiceAndKeepsEveryOtherLine)
{
    const struct {
        const char* name;
        const char* before; // nullptr: no file
        bool bIgnoreMarks;
        const char* after;
    } rows[] = {
        {"no file", nullptr, true, "[Completion]\r\nIgnoreMarks=1\r\n"},
        {"switched off", "[Completion]\r\nIgnoreMarks=1\r\n", false, "[Completion]\r\nIgnoreMarks=0\r\n"},
        {"in place, among others", "[A]\r\nk=v\r\n[completion]\r\nX=1\r\nignoremarks = 0\r\nY=2\r\n[B]\r\n", true,
         "[A]\r\nk=v\r\n[completion]\r\nX=1\r\nIgnoreMarks=1\r\nY=2\r\n[B]\r\n"},
        {"a key of its own in the section", "[Completion]\r\nX=1\r\n\r\n[B]\r\nk=v\r\n", true,
         "[Completion]\r\nX=1\r\nIgnoreMarks=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"a section of its own", "[B]\r\nk=v\r\n", false, "[B]\r\nk=v\r\n[Completion]\r\nIgnoreMarks=0\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        if (row.before)
            WriteAll("entry.ini", row.before);
        CCompletionSettings settings;
        // An empty string means that there is nothing to tell the operator.
        EXPECT_EQ(settings.SetIgnoreMarks(row.bIgnoreMarks), "");
        EXPECT_EQ(ReadAll("entry.ini"), row.after);
        // A new object has to get the choice from the file, not from the memory of settings.
        EXPECT_EQ(CCompletionSettings().IgnoreMarks(), row.bIgnoreMarks) << "read back at the next start";
        // The empty braces make the end iterator, so the distance is the number of entries in the
        // folder: entry.ini alone.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path().GetString()), {}), 1)
            << "no temporary file left";
    }
}

TEST(CompletionSettings, AFileThatCannotBeWrittenIsToldAndTheChoiceHolds)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    // A folder under the file's name makes the write fail whatever account runs the test, which
    // file modes would not do for root.
    std::filesystem::create_directory("entry.ini");
    CCompletionSettings settings;
    // What cannot be read as a file counts as off, like a missing one.
    EXPECT_FALSE(settings.IgnoreMarks());
    std::string told(settings.SetIgnoreMarks(true).View());
    const std::string expected = "Izbor \204Tra\236i i bez kva\350ica\223 nije mogu\346e spremiti: " +
                                 std::string(CFile::GetFullPath("entry.ini").View()) + "\n";
    // Only the start, with the full path, and the end of the message are compared; the text
    // between them is left open.
    EXPECT_EQ(told.substr(0, expected.size()), expected);
    EXPECT_TRUE(told.ends_with("\nIzbor vrijedi do zatvaranja programa.")) << told;
    // The failed write does not undo the choice in this object, as the message's last line tells
    // the operator.
    EXPECT_TRUE(settings.IgnoreMarks());
}
