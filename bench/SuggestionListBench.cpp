// One keystroke in a dropdown over 10,000 to 1,000,000 song titles: the
// suggestion list against the step-by-step reference, for typed texts of one
// to three letters at the start of a title and of three letters anywhere
// (on three differently built lists, the texts drawn from each list), one
// title added to the list followed by the next keystroke, and the first
// keystroke after the list was filled. The keystrokes are measured with
// marks ignored too (AC_MODE_IGNORE_MARKS), the texts typed without their
// marks.
#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionList.h"
#include "bench/BenchTitles.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <thread>
#include <memory>

namespace {

CNoView g_view;

// One list per size, set and kind, filled once: building a million titles
// takes longer than the measurements.
template <class List>
List& ListOf(int nTitles, int nSet = kWordTitles)
{
    static std::map<std::pair<int, int>, std::unique_ptr<List>> lists;
    auto& p = lists[{nTitles, nSet}];
    if (!p) {
        p = std::make_unique<List>(g_view);
        FillBenchList(*p, nSet, nTitles);
    }
    return *p;
}

struct Case {
    const char* text;
    int nMode;
};
// The prefixes, then 'ija' and 'ŽIV' (upper case) anywhere; then the same
// with marks ignored, typed without them ('su', 'ZIV'), and 'š' with its
// mark; then one and two letters anywhere ('l', 'lj', 'š', 'šu'), and 'l'
// and 'su' with marks ignored.
constexpr int kIgnore = AC_MODE_IGNORE_MARKS;
const Case kCases[] = {
    {kPrefixTexts[0], 0},
    {kPrefixTexts[1], 0},
    {kPrefixTexts[2], 0},
    {kPrefixTexts[3], 0},
    {kPrefixTexts[4], 0},
    {"ija", AC_MODE_ANYWHERE},
    {"\216IV", AC_MODE_ANYWHERE},
    {"s", kIgnore},
    {"ko", kIgnore},
    {"su", kIgnore},
    {"lju", kIgnore},
    {"\232", kIgnore},
    {"ija", AC_MODE_ANYWHERE | kIgnore},
    {"ZIV", AC_MODE_ANYWHERE | kIgnore},
    {"l", AC_MODE_ANYWHERE},
    {"lj", AC_MODE_ANYWHERE},
    {"\232", AC_MODE_ANYWHERE},
    {"\232u", AC_MODE_ANYWHERE},
    {"l", AC_MODE_ANYWHERE | kIgnore},
    {"su", AC_MODE_ANYWHERE | kIgnore},
};

std::string Label(int nMode)
{
    return std::string(nMode & AC_MODE_ANYWHERE ? "anywhere" : "prefix") + (nMode & kIgnore ? ", marks ignored" : "");
}

// Each iteration also empties the display list: a keystroke that follows
// another text replaces every entry, and releasing the old ones is part of
// its cost.
template <class List>
void Keystroke(benchmark::State& state)
{
    List& list = ListOf<List>(int(state.range(0)));
    const Case& c = kCases[state.range(1)];
    list.SetMode(c.nMode);
    list.ShowMatches(c.text);
    WaitForIndex(list);
    state.counters["matches"] = double(list.ItemCount());
    for (auto _ : state) {
        list.ShowMatches(c.text);
        list.EmptyDisplayList();
    }
    state.SetLabel(Label(c.nMode));
}

// Adds one title, then types a text that nothing starts with, so that what
// is measured is the append and what the next keystroke must do because of
// it: search the titles added since the index was built, and every 1/256 of
// the list added, build the index again (that share is in the average, the
// run covers several builds).
template <class List>
void AddString(benchmark::State& state)
{
    List& list = ListOf<List>(int(state.range(0)));
    list.SetMode(0);
    CTitleGenerator gen(777);
    list.ShowMatches("\001");
    WaitForIndex(list);
    for (auto _ : state) {
        list.AddString(gen.Title());
        list.ShowMatches("\001");
    }
}

// The first keystroke after the search list was loaded or rewritten ("l",
// before the index is ready), and how long the index then takes to be
// ready, the list's thread taking its share between keystrokes.
template <class List>
void FirstKeystroke(benchmark::State& state)
{
    List& list = ListOf<List>(int(state.range(0)));
    list.SetMode(0);
    const bool bUntilReady = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        WaitForIndex(list);
        // Rewritten: the copies of the first title taken out and put back
        // at the end.
        const CString strFirst = list.m_arrSearch[0];
        for (INT_PTR n = list.RemoveStrings({strFirst}); n > 0; --n)
            list.AddString(strFirst);
        state.ResumeTiming();
        list.ShowMatches("l");
        if (bUntilReady)
            WaitForIndex(list);
    }
    state.SetLabel(bUntilReady ? "until the index is ready" : "keystroke");
}

// A text typed anywhere into a list of a set; with marks ignored, typed
// without them.
template <class List>
void TypeAnywhere(benchmark::State& state, List& list, int nSet, std::string text, bool bIgnoreMarks)
{
    list.SetMode(AC_MODE_ANYWHERE);
    if (bIgnoreMarks) {
        text = WithoutMarks(text);
        list.SetMode(list.Mode() | kIgnore);
    }
    list.ShowMatches(text.c_str());
    WaitForIndex(list);
    state.counters["matches"] = double(list.ItemCount());
    for (auto _ : state) {
        list.ShowMatches(text.c_str());
        list.EmptyDisplayList();
    }
    state.SetLabel(std::string(TitleSetName(nSet)) + " '" + text + "'" + (bIgnoreMarks ? ", marks ignored" : ""));
}

// A three-letter text drawn from the list it is typed into.
template <class List>
void TypeAnywhere(benchmark::State& state, bool bIgnoreMarks)
{
    const int nSet = int(state.range(1));
    TypeAnywhere(state, ListOf<List>(int(state.range(0)), nSet), nSet, AnywhereTexts(nSet)[size_t(state.range(2))],
                 bIgnoreMarks);
}

template <class List>
void Anywhere(benchmark::State& state)
{
    TypeAnywhere<List>(state, false);
}

void AnywhereIgnoringMarks(benchmark::State& state)
{
    TypeAnywhere<CSuggestionList>(state, true);
}

void AnywhereArgs(benchmark::internal::Benchmark* b)
{
    for (int nSet = 0; nSet < kTitleSetCount; ++nSet)
        for (int t = 0; t < kAnywhereCount; ++t)
            b->Args({1000000, nSet, t});
}

void KeystrokeArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000})
        for (int c = 0; c < int(std::size(kCases)); ++c)
            b->Args({n, c});
}

// One and two letters typed anywhere, which most titles hold: on every
// set of titles, with marks and (typed without them) with marks ignored.
const char* const kShortTexts[] = {"l", "a", "\232", "lj", "ra", "\232u"};

void ShortAnywhere(benchmark::State& state)
{
    const int nSet = int(state.range(0));
    TypeAnywhere(state, ListOf<CSuggestionList>(1000000, nSet), nSet, kShortTexts[state.range(1)], state.range(2) != 0);
}

// Another copy's removal (or the operator's Shift+Delete) taken in at a
// million word titles, for a text that stands in the list once and for one
// that stands there 5,000 times, spread over it; with the next keystroke
// ('s' at the start, or 'ija' anywhere) when asked. Before each run the
// list is filled afresh and indexed (not measured): copies put back by
// appending would stand at its end, in the index's unmerged tail, which a
// removal takes out far more cheaply than copies spread over the index.
void Removal(benchmark::State& state)
{
    const int nCopies = int(state.range(0));
    const int nNext = int(state.range(1)); // 0: none, 1: prefix, 2: anywhere
    static std::map<int, CStringArray> filled;
    const CString strGone = "Pjesma koja odlazi";
    CStringArray& arrFilled = filled[nCopies];
    if (arrFilled.IsEmpty()) {
        CBenchTitles titles(kWordTitles);
        const int nTitles = 1000000, nEvery = nTitles / nCopies;
        for (int i = 0; i < nTitles; ++i)
            arrFilled.Add(i % nEvery == nEvery / 2 ? strGone : titles.Next());
    }
    CSuggestionList list(g_view);
    list.SetMode(nNext == 2 ? int(AC_MODE_ANYWHERE) : 0);
    const char* pszNext = nNext == 2 ? "ija" : "s";
    for (auto _ : state) {
        state.PauseTiming();
        list.ReplaceSearchList(CStringArray(arrFilled));
        list.ShowMatches(pszNext);
        WaitForIndex(list);
        list.ShowMatches(pszNext);
        // The worker frees the build it was given meanwhile, on the other
        // core, not in the time measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.ResumeTiming();
        SuggestionRemoval removal = list.RemoveString(strGone);
        if (nNext)
            list.ShowMatches(pszNext);
        state.PauseTiming();
        if (int(removal.positions.size()) != nCopies)
            state.SkipWithError("not every copy went");
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(nCopies) + (nCopies == 1 ? " copy" : " copies") +
                   (nNext == 0   ? ""
                    : nNext == 1 ? ", then 's'"
                                 : ", then 'ija' anywhere"));
}

// The index as it is for prefixes, and what match-anywhere adds to it.
void IndexMemory(benchmark::State& state)
{
    CSuggestionList& list = ListOf<CSuggestionList>(int(state.range(0)), int(state.range(1)));
    auto bytesIn = [&](int nMode) {
        list.SetMode(nMode);
        list.ShowMatches("a");
        WaitForIndex(list);
        return double(list.IndexMemoryBytes());
    };
    double nAnywhere = bytesIn(AC_MODE_ANYWHERE);
    double nPrefix = bytesIn(0);
    double nText = 0;
    for (const CString& s : list.m_arrSearch)
        nText += double(s.GetLength());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.IndexMemoryBytes());
    state.counters["index_bytes"] = nPrefix;
    state.counters["text_bytes"] = nText;
    state.counters["index_per_text"] = nPrefix / nText;
    state.counters["anywhere_per_text"] = (nAnywhere - nPrefix) / nText;
}

} // namespace

BENCHMARK(Keystroke<CSuggestionList>)->Apply(KeystrokeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Keystroke<CReferenceSuggestionList>)->Apply(KeystrokeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Anywhere<CSuggestionList>)->Apply(AnywhereArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Anywhere<CReferenceSuggestionList>)->Apply(AnywhereArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnywhereIgnoringMarks)->Apply(AnywhereArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddString<CSuggestionList>)->Arg(1000000)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddString<CReferenceSuggestionList>)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstKeystroke<CSuggestionList>)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IndexMemory)
    ->ArgsProduct({{10000, 100000, 1000000}, {kWordTitles, kSyllableTitles, kLongTitles, kNameTitles, kTokenTitles}})
    ->Iterations(1);
BENCHMARK(ShortAnywhere)
    ->ArgsProduct({{kWordTitles, kNameTitles, kTokenTitles}, {0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Removal)->ArgsProduct({{1, 5000}, {0, 1, 2}})->Iterations(15)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
