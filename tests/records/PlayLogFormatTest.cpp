/*
 * Checks the text form of play log records from both sides: records made by the formatting
 * functions are parsed back, and lines that differ slightly from them must be refused. The tables
 * hold one input per row with the expected kind or answer, and each row is traced by its name. A
 * last table covers the file names that count as logs of a given day. Nothing here touches a file
 * or the clock.
 */
#include "records/PlayLogFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

const std::string kStamp = "2005.06.08 15:31:04";

// Goes through std::string and View() rather than C strings, so that the NUL byte row keeps its
// length on the way in and out. The record comes back without a line end.
std::string Entry(const std::string& stamp, const std::string& title, const std::string& performer)
{
    return std::string(FormatEntryRecord(CString(stamp), CString(title), CString(performer)).View());
}

} // namespace

// Quotes in a text are not escaped, so the parser has to find the borders between the fields by
// itself. That works as long as the texts do not add another quote-comma-quote: the title a", "b
// has a blank in between and still comes back whole.
TEST(PlayLogFormat, EntryRecordGivesBackItsTexts)
{
    struct Row {
        const char* name;
        std::string title, performer;
    } rows[] = {
        {"plain", "Moja domovina", "Hrvatski band aid"},
        {"empty texts", "", ""},
        {"quotes", "\"Pjesma\" \"X\"", "\""},
        {"commas", "Pjesma, opet", ",,"},
        {"quote and comma apart", "a\", \"b", "\",x"},
        {"quotes at both ends of both texts", "\"a\"", "\"b\""},
        {"backslashes", "C:\\\\manually\\", "\\\\manually\\entered\\song.mp3"},
        {"Croatian letters", "\310a\232a vina \346\350\236\232\360", "\320uro \212a\232 \306\310\216\212\320"},
        {"a NUL byte", "a\0b"s, "\0"s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayLogEntry entry;
        ASSERT_EQ(ParsePlayLogRecord(Entry(kStamp, row.title, row.performer), entry), PlayLogRecord::entry);
        EXPECT_EQ(entry.strTimestamp.View(), kStamp);
        EXPECT_EQ(entry.TimeOfDay().View(), "15:31:04");
        EXPECT_EQ(entry.strTitle.View(), row.title);
        EXPECT_EQ(entry.strPerformer.View(), row.performer);
    }
}

TEST(PlayLogFormat, TellsTheClosingRecordAndRefusesWhatItDidNotWrite)
{
    // The refused lines are mostly built from these two good ones, so each differs from a valid
    // record in a single point.
    const std::string closing(FormatClosingRecord(CString(kStamp)).View());
    const std::string entry = Entry(kStamp, "a", "b");
    // The last comma followed by a quote starts the path field, so this is the path with its
    // leading comma, ready to be put after fields written by hand.
    const std::string path = entry.substr(entry.rfind(",\""));
    struct Row {
        const char* name;
        std::string line;
        PlayLogRecord kind;
    } rows[] = {
        {"the closing record", closing, PlayLogRecord::closing},
        {"closing codes with texts", kStamp + ",100,201,202,\"a\",\"b\"" + path, PlayLogRecord::other},
        {"other codes", kStamp + ",100,201,201,\"a\",\"b\"" + path, PlayLogRecord::other},
        {"another path", kStamp + ",100,201,200,\"a\",\"b\",\"C:\\song.mp3\"", PlayLogRecord::other},
        {"quote-comma-quote in the texts twice cannot be split", Entry(kStamp, "a\",\"b", "c"), PlayLogRecord::other},
        {"torn in the path", entry.substr(0, entry.size() - 3), PlayLogRecord::other},
        {"torn in the title", kStamp + ",100,201,200,\"Moja dom", PlayLogRecord::other},
        {"torn in the closing record", closing.substr(0, closing.size() - 1), PlayLogRecord::other},
        {"torn timestamp", "2005.06.0", PlayLogRecord::other},
        {"a field too few", kStamp + ",100,201,200,\"a\"" + path, PlayLogRecord::other},
        {"a field too many", kStamp + ",100,201,200,\"a\",\"b\",\"c\"" + path, PlayLogRecord::other},
        {"a blank after a comma", kStamp + ", 100,201,200,\"a\",\"b\"" + path, PlayLogRecord::other},
        {"a timestamp with a letter", Entry("2005.06.08 1x:31:04", "a", "b"), PlayLogRecord::other},
        {"the timestamp of a broken clock", Entry("Invalid DateTime", "a", "b"), PlayLogRecord::other},
        {"an empty line", "", PlayLogRecord::other},
        {"a line end inside the record", entry + "\r", PlayLogRecord::other},
    };
    // The row with the title a","b and the performer c gives the same bytes as the row with a
    // field too many. Two splits would be possible, and the parser refuses rather than guess.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayLogEntry parsed;
        EXPECT_EQ(ParsePlayLogRecord(row.line, parsed), row.kind) << row.line;
        if (row.kind == PlayLogRecord::closing) {
            EXPECT_EQ(parsed.strTimestamp.View(), kStamp);
        }
    }
}

TEST(PlayLogFormat, NamesOnlyTheLogsOfTheDay)
{
    // A name is QV, eight digits of the day, six of the time, one more digit and .log: 2 + 8 + 6 +
    // 1 + 4 = 21 characters, in upper case as written.
    struct Row {
        const char* name;
        std::string file;
        bool bOfTheDay;
    } rows[] = {
        {"a log of the day", "QV200506081530221.log", true},
        {"another digit", "QV200506081530220.log", true},
        {"a copy made by hand", "QV200506081530221 - Copy.log", false},
        {"another day", "QV200506071530221.log", false},
        {"without the digit", "QV20050608153022.log", false},
        {"a digit too many", "QV2005060815302211.log", false},
        {"a letter in the time", "QV2005060815302x1.log", false},
        {"another extension", "QV200506081530221.txt", false},
        {"a temporary name", "QV200506081530221.log.tmp", false},
        {"lower case", "qv200506081530221.log", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bool(IsPlayLogNameOfDay(row.file, "20050608")), row.bOfTheDay);
    }
    // The name does begin with QV and the very day asked for, yet a matching beginning is not
    // enough.
    EXPECT_FALSE(IsPlayLogNameOfDay("QVInvalid DateTime1.log", "Invalid DateTime")) << "a clock without a day";
}
