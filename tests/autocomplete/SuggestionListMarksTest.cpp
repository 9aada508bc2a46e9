// Matching with AC_MODE_IGNORE_MARKS: a letter typed without a mark finds
// the letters built on it, one typed with its mark only itself, in every
// way the index can take (indexed on the keystroke, and on a worker: before
// the index is in place and after), and always as the reference does.
#include "autocomplete/SuggestionList.h"

#include "autocomplete/AutoCompleteModes.h"
#include "tests/ArrayStrings.h"
#include "tests/autocomplete/RecordingView.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Titles in display order (stricmp: ASCII letters folded, then the code
// page's letters by their bytes).
const char* const kTitles[] = {
    "Caj i kava",      // Caj
    "cesta",           //
    "Durbin",          //
    "Sava",            //
    "Zora",            //
    "\212aran",        // Šaran
    "\216uta ru\236a", // Žuta ruža
    "\243\363d\237",   // Łódź
    "\306evapi",       // Ćevapi
    "\310aj za dvoje", // Čaj za dvoje
    "\310asopis cas",  // Časopis cas
    "\310a\232a vina", // Čaša vina
    "\320ur\360evac",  // Đurđevac
    "\325sz",          // Ősz
    "\350as",          // čas
};

constexpr int kIgnore = AC_MODE_IGNORE_MARKS;
constexpr int kAnywhere = AC_MODE_ANYWHERE;
const char* const kShowAll = nullptr;

struct Row {
    const char* name;
    const char* typed; // kShowAll: ShowAll
    int nMode;
    std::vector<std::string> expected;
};

const Row kRows[] = {
    {"plain letters find only plain ones", "cas", 0, {}},
    {"plain letters find the marked ones", "cas", kIgnore, {"\310asopis cas", "\310a\232a vina", "\350as"}},
    {"in either case", "CAS", kIgnore, {"\310asopis cas", "\310a\232a vina", "\350as"}},
    {"a marked letter finds only itself", "\350as", 0, {"\310asopis cas", "\350as"}},
    {"mixed: the plain s finds \232", "\350as", kIgnore, {"\310asopis cas", "\310a\232a vina", "\350as"}},
    {"\350aj finds \310aj, not Caj", "\350aj", kIgnore, {"\310aj za dvoje"}},
    {"caj finds both", "caj", kIgnore, {"Caj i kava", "\310aj za dvoje"}},
    {"\232a finds only \212a", "\232a", kIgnore, {"\212aran"}},
    {"sa finds both", "sa", kIgnore, {"Sava", "\212aran"}},
    {"dur without the flag", "dur", 0, {"Durbin"}},
    {"dur finds \320ur", "dur", kIgnore, {"Durbin", "\320ur\360evac"}},
    {"\360ur finds only \320ur", "\360ur", kIgnore, {"\320ur\360evac"}},
    {"z without the flag", "z", 0, {"Zora"}},
    {"z finds \236", "z", kIgnore, {"Zora", "\216uta ru\236a"}},
    {"c finds \306 and \310",
     "c",
     kIgnore,
     {"Caj i kava", "cesta", "\306evapi", "\310aj za dvoje", "\310asopis cas", "\310a\232a vina", "\350as"}},
    {"the stroke and other marks", "lodz", kIgnore, {"\243\363d\237"}},
    {"double acute", "OSZ", kIgnore, {"\325sz"}},
    {"anywhere without the flag", "za", kAnywhere, {"\310aj za dvoje"}},
    {"anywhere", "za", kAnywhere | kIgnore, {"\216uta ru\236a", "\310aj za dvoje"}},
    {"anywhere, three letters", "ruz", kAnywhere | kIgnore, {"\216uta ru\236a"}},
    {"anywhere, one group of three", "cas", kAnywhere, {"\310asopis cas"}},
    {"anywhere, several groups of three", "cas", kAnywhere | kIgnore, {"\310asopis cas", "\310a\232a vina", "\350as"}},
    {"anywhere, longer", "sa vin", kAnywhere | kIgnore, {"\310a\232a vina"}},
    {"anywhere, marked", "\232a", kAnywhere | kIgnore, {"\212aran", "\310a\232a vina"}},
    {"show all", kShowAll, kIgnore, std::vector<std::string>(std::begin(kTitles), std::end(kTitles))},
};

template <class List>
std::vector<std::string> Offers(List& list, const Row& row)
{
    list.SetMode(row.nMode);
    if (row.typed == kShowAll)
        list.ShowAll();
    else
        list.ShowMatches(row.typed);
    return Strings(list.m_arrDisplay);
}

} // namespace

TEST(SuggestionListMarks, TypedTextsFindTheirOffers)
{
    CListWithView<CReferenceSuggestionList> reference;
    for (const char* psz : kTitles)
        reference.list.AddString(psz);
    struct Way {
        const char* name;
        size_t nBackgroundFrom;
        bool bWait;
    } ways[] = {
        {"indexed at once", 50000, false},
        {"before the worker's index", 1, false},
        {"the worker's index", 1, true},
    };
    for (const Way& way : ways) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(way.name) + ": " + row.name);
            CListWithView<CSuggestionList> ours;
            ours.list.SetBackgroundIndexFrom(way.nBackgroundFrom);
            for (const char* psz : kTitles)
                ours.list.AddString(psz);
            if (way.bWait) {
                Offers(ours.list, row);
                while (ours.list.PrepareIndex())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(Offers(ours.list, row), row.expected);
            EXPECT_EQ(Offers(reference.list, row), row.expected) << "the reference";
        }
    }
}
