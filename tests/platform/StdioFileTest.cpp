/*
 * Tests text-mode reading and writing, sharing between two open files, length changes, and the
 * paths that errors and full names carry. Most tests put exact bytes in a temporary folder with
 * WriteAll, act through CStdioFile, and compare lines or the bytes ReadAll returns, so line-end
 * translation shows on either side.
 */
#include "platform/StdioFile.h"
#include "platform/WideText.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects lines until ReadString reports the end, so an empty file gives no lines while an empty
// line gives an empty string. View keeps NUL bytes in the result.
std::vector<std::string> ReadLines(const CString& strPath, BOOL* pbCut = nullptr)
{
    CStdioFile file;
    EXPECT_TRUE(file.Open(strPath, CFile::modeRead));
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line))
        lines.emplace_back(line.View());
    // Asked only after the last line is read, since the reader has to reach the Ctrl-Z first, and
    // while the file is still open.
    if (pbCut)
        *pbCut = file.IsCutAtCtrlZ();
    return lines;
}

} // namespace

TEST(CStdioFile, ReadsLinesAsTextMode)
{
    // Only the CR directly before a LF belongs to the line end: "a\rb\r\r\n" reads as "a\rb\r".
    // Ctrl-Z ends the text, but counts as a cut only when bytes follow it.
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        BOOL bCut;
    } rows[] = {
        {"mixed line ends, last without", "a\nb\r\n\r\nc", {"a", "b", "", "c"}, FALSE},
        {"empty file", "", {}, FALSE},
        {"lone CR stays", "a\rb\r\r\n", {"a\rb\r"}, FALSE},
        {"Ctrl-Z at the end", "a\r\n\032", {"a"}, FALSE},
        {"Ctrl-Z with more after it", "a\r\nb\032c\r\n", {"a", "b"}, TRUE},
        {"high bytes and NUL", std::string("\350\232\0x\n", 5), {std::string("\350\232\0x", 4)}, FALSE},
    };
    CTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAll(dir / "f.txt", row.bytes);
        BOOL bCut = FALSE;
        EXPECT_EQ(ReadLines(dir / "f.txt", &bCut), row.lines);
        EXPECT_EQ(bCut, row.bCut);
    }
}

TEST(CStdioFile, LinesLongerThanTheBufferArriveWhole)
{
    CTempDir dir;
    // Three megabytes and an odd 7 bytes, so that the line's end is unlikely to fall on a buffer
    // boundary.
    std::string longLine(3 * 1024 * 1024 + 7, 'x');
    WriteAll(dir / "f.txt", longLine + "\r\nend");
    std::vector<std::string> lines = ReadLines(dir / "f.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "end");
}

TEST(CStdioFile, WritesEveryLineFeedAsCrLf)
{
    CTempDir dir;
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(dir / "f.txt", CFile::modeCreate | CFile::modeWrite));
        file.WriteString("a\nb");
        // The explicit length keeps the NUL, at which a plain literal would end.
        file.WriteString(CString("\0\n", 2));
        file.Close();
    }
    // Seven bytes: a, CR, LF, b, NUL, CR, LF. The LF inside a string is translated like the one at
    // its end.
    EXPECT_EQ(ReadAll(dir / "f.txt"), std::string("a\r\nb\0\r\n", 7));
}

TEST(CFile, RefusedSecondOpenLeavesTheHoldersFileAsItIs)
{
    // In the second row the refused open also asks to truncate, so the refusal must come before
    // any emptying for "held" to survive.
    struct Row {
        const char* name;
        UINT nFirst;
        UINT nSecond;
    } rows[] = {
        {"both deny writing", CFile::modeWrite | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyWrite},
        {"the second one would empty it",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive,
         CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive},
    };
    CTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAll(dir / "f.txt", "held");
        CStdioFile first;
        ASSERT_TRUE(first.Open(dir / "f.txt", row.nFirst));
        CStdioFile second;
        CFileException error;
        EXPECT_FALSE(second.Open(dir / "f.txt", row.nSecond, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        // Strictly above 0, because a bare "f.txt" would be found at index 0.
        EXPECT_TRUE(error.m_strFileName.Find("f.txt") > 0) << "the error names the full path";
        // The holder lets go first, as its exclusive mode would stand in the way of reading the
        // file back.
        first.Close();
        EXPECT_EQ(ReadAll(dir / "f.txt"), "held");
    }
}

// SetLength moves nothing: reading goes on where it was, from what the
// file had buffered, on every system.
TEST(CFile, SetLengthKeepsThePositionAndWhatIsBuffered)
{
    CTempDir dir;
    WriteAll(dir / "f.txt", "a\nb\nc\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(dir / "f.txt", CFile::modeReadWrite));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // The first read left the position at 2; cutting to 4 drops "c\n" and leaves "b\n" to be read
    // next.
    file.SetLength(4);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "b");
    EXPECT_EQ(file.Seek(1, CFile::begin), 1u);
    // The position, 1, lies within the new length of 2 and must still be 1 afterwards.
    file.SetLength(2);
    EXPECT_EQ(file.Seek(0, CFile::current), 1u);
    file.Close();
    EXPECT_EQ(ReadAll(dir / "f.txt"), "a\n");
}

TEST(CFileException, MessageNamesTheFullPath)
{
    CFileException e(CFileException::diskFull, -1, CString("C:\\radio\\titles.txt"));
    EXPECT_EQ(e.GetErrorMessage(), "Disk full while accessing C:\\radio\\titles.txt.");
}

// One rule makes a name full, in the code page and in UTF-16 alike.
TEST(CFile, GetFullPathJoinsARelativeNameToTheWorkingFolder)
{
    CTempDir dir;
    // Declared after dir, so it is destroyed before the folder object it was given.
    CWorkingDir cwd(dir.Path());
    const CString strFull = CFile::GetFullPath("titles.txt");
    EXPECT_EQ(strFull, dir / "titles.txt");
    EXPECT_EQ(CFile::GetFullPath(std::wstring(L"titles.txt")), ToWide(strFull));
    EXPECT_EQ(CFile::GetFullPath(strFull), strFull) << "a full path stays as it is";
}
