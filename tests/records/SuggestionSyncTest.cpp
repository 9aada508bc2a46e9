#include "records/SuggestionSync.h"

#include "tests/ArrayStrings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

using Change = JournalEntry::Change;

namespace {

// A copy of the tool as its sync sees it: the box's search list, which takes
// in the queued changes in their order, and the operator's own changes.
struct Copy {
    explicit Copy(const CString& strList) : sync(strList)
    {
        CStringArray lines;
        CFileException error;
        CFileException journalError;
        sync.Load(lines, error, journalError);
        box = Strings(lines);
    }

    void Make(Change change, const std::string& text)
    {
        auto it = std::find(box.begin(), box.end(), text);
        if (change == Change::added && it == box.end())
            box.push_back(text);
        else if (change == Change::removed)
            box.erase(std::remove(box.begin(), box.end(), text), box.end());
    }
    void TakeIn()
    {
        for (const JournalEntry& change : sync.TakeChanges())
            Make(change.change, std::string(change.text.View()));
    }
    // As the workflow does: the journal, what others did before, then the
    // change itself.
    void Do(Change change, std::string text) // a copy: the box may drop the one it came from
    {
        if (change == Change::removed)
            Make(change, text); // the box removes first
        CFileException error;
        EXPECT_TRUE(sync.Record({change, CString(text)}, error));
        TakeIn();
        Make(change, text);
    }
    void Poll()
    {
        sync.Poll();
        TakeIn();
    }
    std::set<std::string> Offers() const { return {box.begin(), box.end()}; }

    CSuggestionSync sync;
    std::vector<std::string> box;
};

// What a copy that starts now offers.
std::set<std::string> Stored(const CString& strList)
{
    return Copy(strList).Offers();
}

} // namespace

TEST(SuggestionSync, AnotherCopysChangesArriveAndACopysOwnDoNotComeBack)
{
    CTempDir dir;
    WriteAll(dir / "titles.txt", "a\r\nY\r\nY\r\n");
    Copy first(dir / "titles.txt");
    Copy second(dir / "titles.txt");
    first.Do(Change::added, "n");
    first.Do(Change::removed, "Y");
    EXPECT_FALSE(first.sync.Poll()) << "its own changes";
    EXPECT_TRUE(second.sync.Poll());
    second.TakeIn();
    EXPECT_EQ(second.box, (std::vector<std::string>{"a", "n"}));
    // And back: the second copy enters the removed text again.
    second.Do(Change::added, "Y");
    first.Poll();
    EXPECT_EQ(first.box, (std::vector<std::string>{"a", "n", "Y"}));
    EXPECT_EQ(Stored(dir / "titles.txt"), (std::set<std::string>{"a", "n", "Y"}));
}

// A copy saves (and empties the journal into the list) before another one
// has read the changes: the other learns them from the list.
TEST(SuggestionSync, ChangesSavedBeforeACopyReadThemStillReachIt)
{
    struct Row {
        const char* name;
        bool bReadFirst; // the other copy read the journal before the save
    } rows[] = {{"read before the save", true}, {"saved before it was read", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        WriteAll(dir / "titles.txt", "a\r\nY\r\n");
        Copy saver(dir / "titles.txt");
        Copy other(dir / "titles.txt");
        saver.Do(Change::added, "n");
        saver.Do(Change::removed, "Y");
        if (row.bReadFirst)
            other.Poll();
        EXPECT_EQ(saver.sync.Save(SaveWhen::always, CSuggestionSync::PendingChanges::mergedIn).outcome,
                  SuggestionSave::saved);
        saver.TakeIn();
        EXPECT_EQ(ReadAll(dir / "titles.txt"), "a\r\nn\r\n");
        other.Poll();
        EXPECT_EQ(other.box, (std::vector<std::string>{"a", "n"}));
        EXPECT_EQ(saver.box, (std::vector<std::string>{"a", "n"}));
        // A change after the save goes on from the new filling.
        saver.Do(Change::added, "m");
        other.Poll();
        EXPECT_EQ(other.box, (std::vector<std::string>{"a", "n", "m"}));
    }
}

// Copies that enter, remove, look and save in every order, and copies that
// end (killed) and start again: each copy that has looked offers what a copy
// started now would offer, and after every copy saved the list holds it.
TEST(SuggestionSync, CopiesInAnyOrderOfferWhatTheFolderHolds)
{
    const std::vector<std::string> texts = {"a", "b", "c", "d", "e\xe8", "f", "g", "h"};
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        CTempDir dir;
        WriteAll(dir / "titles.txt", "a\r\nb\r\nb\r\n");
        const CString strList = dir / "titles.txt";
        std::mt19937 random(nSeed);
        auto pick = [&random](size_t n) { return size_t(random() % n); };
        std::vector<std::unique_ptr<Copy>> copies;
        for (int i = 0; i < 3; ++i)
            copies.push_back(std::make_unique<Copy>(strList));
        for (int nStep = 0; nStep < 400; ++nStep) {
            Copy& copy = *copies[pick(copies.size())];
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: copy.Do(Change::added, texts[pick(texts.size())]); break;
            case 3:
            case 4:
                if (!copy.box.empty())
                    copy.Do(Change::removed, copy.box[pick(copy.box.size())]);
                break;
            case 5:
            case 6:
            case 7: copy.Poll(); break;
            case 8:
                EXPECT_EQ(copy.sync.Save(SaveWhen::always, CSuggestionSync::PendingChanges::mergedIn).outcome,
                          SuggestionSave::saved);
                copy.TakeIn();
                break;
            case 9: copies[pick(copies.size())] = std::make_unique<Copy>(strList); break;
            }
            if (nStep % 50 == 49) {
                std::set<std::string> stored = Stored(strList);
                for (auto& each : copies) {
                    each->Poll();
                    ASSERT_EQ(each->Offers(), stored) << "step " << nStep;
                }
            }
        }
        std::set<std::string> stored = Stored(strList);
        for (auto& each : copies) {
            EXPECT_EQ(each->sync.Save(SaveWhen::always, CSuggestionSync::PendingChanges::mergedIn).outcome,
                      SuggestionSave::saved);
            each->TakeIn();
            EXPECT_EQ(each->Offers(), stored);
        }
        EXPECT_EQ(Stored(strList), stored);
        std::string list = ReadAll(strList);
        for (const std::string& text : stored)
            EXPECT_NE(list.find(text + "\r\n"), std::string::npos) << text;
    }
}
