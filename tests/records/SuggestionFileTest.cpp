#include "records/SuggestionFile.h"

#include "platform/StdioFile.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::string_literals;

namespace {

// A box as LoadSuggestionFile needs one: it keeps every byte of a line.
struct ListBox {
    CStringArray list;
    void AddString(CString text) { list.Add(std::move(text)); }
};

std::vector<std::string> Lines(const CStringArray& list)
{
    std::vector<std::string> lines;
    for (const CString& text : list)
        lines.emplace_back(text.View());
    return lines;
}

CStringArray ListOf(const std::vector<std::string>& lines)
{
    CStringArray list;
    for (const std::string& line : lines)
        list.Add(CString(line));
    return list;
}

} // namespace

TEST(SuggestionFile, LoadsEveryLineAndSavesItBackWithCrLf)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        SuggestionLoad result;
        std::string saved; // the file after saving the loaded list
    } rows[] = {
        {"LF and CR LF, empty line, last line without end", "a\nb\r\n\nc", {"a", "b", "", "c"},
         SuggestionLoad::loaded, "a\r\nb\r\n\r\nc\r\n"},
        {"empty file", "", {}, SuggestionLoad::loaded, ""},
        {"only an empty line", "\r\n", {""}, SuggestionLoad::loaded, "\r\n"},
        {"duplicates stay", "x\r\nx\r\n", {"x", "x"}, SuggestionLoad::loaded, "x\r\nx\r\n"},
        {"code page 1250 letters and NUL bytes", "\xc8" "a\x9a" "a\r\nx\0y\n"s, {"\xc8" "a\x9a" "a", "x\0y"s},
         SuggestionLoad::loaded, "\xc8" "a\x9a" "a\r\nx\0y\r\n"s},
        {"Ctrl-Z as the last byte is the old end mark", "a\r\n\x1a", {"a"}, SuggestionLoad::loaded, "a\r\n"},
        {"Ctrl-Z with text after it", "a\r\nb\x1a" "c\r\n", {"a", "b"}, SuggestionLoad::unreadable, ""},
    };
    CTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAll(dir / "titles.txt", row.bytes);
        ListBox box;
        EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), row.result);
        EXPECT_EQ(Lines(box.list), row.lines);
        if (row.result != SuggestionLoad::loaded)
            continue;
        EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", box.list), SuggestionSave::saved);
        EXPECT_EQ(ReadAll(dir / "titles.txt"), row.saved);
        EXPECT_EQ(ReadAll(dir / "titles.txt.tmp"), "<missing>");
    }
}

TEST(SuggestionFile, LineOfSeveralMegabytesIsOneEntry)
{
    CTempDir dir;
    std::string longLine(5 * 1024 * 1024, '\xe8');
    longLine[1000] = '\0';
    WriteAll(dir / "titles.txt", "a\r\n" + longLine + "\r\nb");
    ListBox box;
    ASSERT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::loaded);
    EXPECT_EQ(Lines(box.list), (std::vector<std::string>{"a", longLine, "b"}));
    SaveSuggestionFile(dir / "titles.txt", box.list);
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\n" + longLine + "\r\nb\r\n");
}

TEST(SuggestionFile, FileThatCannotBeReadIsToldFromAMissingOne)
{
    CTempDir dir;
    ListBox box;
    EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::missing);

    // Another program holds the file open without sharing.
    WriteAll(dir / "titles.txt", "a\r\n");
    CFile other;
    ASSERT_TRUE(other.Open(dir / "titles.txt", CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(LoadSuggestionFile(dir / "titles.txt", box), SuggestionLoad::unreadable);
    EXPECT_TRUE(box.list.IsEmpty());
}

TEST(SuggestionFile, SaveCreatesAMissingFileEvenForAnEmptyList)
{
    CTempDir dir;
    EXPECT_EQ(SaveSuggestionFile(dir / "titles.txt", CStringArray()), SuggestionSave::saved);
    EXPECT_EQ(ReadAll(dir / "titles.txt"), "");
}

TEST(SuggestionFile, SaveIntoAFolderThatCannotBeWrittenIsSkipped)
{
    CTempDir dir;
    CString strName = dir / "no such folder/titles.txt";
    EXPECT_EQ(SaveSuggestionFile(strName, ListOf({"a"})), SuggestionSave::skipped);
    EXPECT_EQ(ReadAll(strName), "<missing>");
}

TEST(SuggestionFile, FullDiskLeavesTheOldFileAsItWas)
{
    if (SmallDiskDir().IsEmpty())
        GTEST_SKIP() << "ENTRY_SMALL_DISK is not set: no small file system to fill";
    CSmallDiskLock diskLock;
    CTempDir dir(SmallDiskDir());
    const std::string old = "a\r\nb\r\n\x1a";
    WriteAll(dir / "titles.txt", old);
    ASSERT_TRUE(FillDisk(dir.Path(), 4096));

    CStringArray list = ListOf({"a", "b"});
    list.Add(CString(std::string(100 * 1024, 'x')));
    try {
        SaveSuggestionFile(dir / "titles.txt", list);
        FAIL() << "a save onto a full disk raised nothing";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, CFile::GetFullPath(dir / "titles.txt"));
    }
    EXPECT_EQ(ReadAll(dir / "titles.txt"), old);
    EXPECT_EQ(ReadAll(dir / "titles.txt.tmp"), "<missing>");
}
