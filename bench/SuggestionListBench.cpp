// One keystroke in a dropdown over 10,000 to 1,000,000 song titles: the
// suggestion list against the step-by-step reference, for typed texts of one
// to three letters at the start of a title and of three letters anywhere,
// and one title added to the list followed by the next keystroke.
#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionList.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"
#include "tests/autocomplete/TitleGenerator.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The window, doing nothing.
class CNoView : public ISuggestionListView {
public:
    bool HasOwner() const override { return true; }
    void Hide() override {}
    void ShowBelowOwner() override {}
    void SetScrollPos(int) override {}
    void Invalidate() override {}
    void RefreshView() override {}
    void PumpPaintMessages() override {}
    void Sleep(unsigned) override {}
    int GetRowWidth() const override { return 200; }
};

CNoView g_view;

// One list per size and kind, filled once: building a million titles takes
// longer than the measurements.
template <class List>
List& ListOf(int nTitles)
{
    static std::map<int, std::unique_ptr<List>> lists;
    auto& p = lists[nTitles];
    if (!p) {
        p = std::make_unique<List>(g_view);
        CTitleGenerator gen(12345);
        p->m_arrSearch.Reserve(nTitles);
        for (int i = 0; i < nTitles; ++i)
            p->m_arrSearch.Add(gen.Title());
    }
    return *p;
}

struct Case {
    const char* text;
    int nMode;
};
// 's', 'ko', 'šu' (0x9A) at the start; 'ija' and 'ŽIV' (upper case) anywhere.
const Case kCases[] = {
    {"s", 0}, {"ko", 0}, {"\x9a" "u", 0}, {"lju", 0}, {"\x9a", 0}, {"ija", AC_MODE_ANYWHERE},
    {"\x8e" "IV", AC_MODE_ANYWHERE},
};

// Each iteration also empties the display list: a keystroke that follows
// another text replaces every entry, and releasing the old ones is part of
// its cost.
template <class List>
void Keystroke(benchmark::State& state)
{
    List& list = ListOf<List>(int(state.range(0)));
    const Case& c = kCases[state.range(1)];
    list.m_nMode = c.nMode;
    list.ShowMatches(c.text); // the first keystroke after loading builds the index
    for (auto _ : state) {
        list.ShowMatches(c.text);
        list.m_arrDisplay.RemoveAll();
    }
    state.counters["matches"] = double(list.m_nItemCount);
    state.SetLabel(c.nMode ? "anywhere" : "prefix");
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
    list.m_nMode = 0;
    CTitleGenerator gen(777);
    list.ShowMatches("\x01");
    for (auto _ : state) {
        list.m_arrSearch.Add(gen.Title());
        list.ShowMatches("\x01");
    }
}

// The first keystroke after the search list was loaded or rewritten: the
// index is built.
template <class List>
void FirstKeystroke(benchmark::State& state)
{
    List& list = ListOf<List>(int(state.range(0)));
    list.m_nMode = 0;
    for (auto _ : state) {
        list.m_arrSearch.SetAt(0, list.m_arrSearch.GetAt(0));
        list.ShowMatches("\x01");
    }
}

void KeystrokeArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000})
        for (int c = 0; c < int(std::size(kCases)); ++c)
            b->Args({n, c});
}

void IndexMemory(benchmark::State& state)
{
    CSuggestionList& list = ListOf<CSuggestionList>(int(state.range(0)));
    list.ShowMatches("a");
    size_t nText = 0;
    for (const CString& s : list.m_arrSearch)
        nText += size_t(s.GetLength());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.IndexMemoryBytes());
    state.counters["index_bytes"] = double(list.IndexMemoryBytes());
    state.counters["text_bytes"] = double(nText);
    state.counters["index_per_text"] = double(list.IndexMemoryBytes()) / double(nText);
}

} // namespace

BENCHMARK(Keystroke<CSuggestionList>)->Apply(KeystrokeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Keystroke<CReferenceSuggestionList>)->Apply(KeystrokeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddString<CSuggestionList>)->Arg(1000000)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddString<CReferenceSuggestionList>)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstKeystroke<CSuggestionList>)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexMemory)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1);

BENCHMARK_MAIN();
