// What the operator's Enter costs in the journal when another copy of the
// tool hangs while it holds the journal's lock (a PC frozen on the share):
// CSuggestionSync::Record, the step of Enter that stores a new title.
#include "records/SuggestionSync.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The byte whose lock is the journal's.
constexpr ULONGLONG kJournalLock = 1ULL << 62;

// state.range(0): 1 when the copy has found the lock held before (its
// later Enters), 0 for its first Enter since.
void EnterWhileAnotherCopyHoldsTheJournal(benchmark::State& state)
{
    fs::path dir = fs::temp_directory_path() / ("entry-held-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string strList = (dir / "titles.txt").string();
    CSuggestionSync sync(strList.c_str());
    CFileException error;
    {
        // The journal exists, as it does once any copy stored a change.
        sync.Record({JournalEntry::Change::added, "first"}, error);
    }
    CFile hung;
    hung.Open((strList + ".journal").c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
    hung.LockRange(kJournalLock, 1);
    int n = 0;
    if (state.range(0) == 1)
        sync.Record({JournalEntry::Change::added, "found held"}, error);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            state.PauseTiming();
            hung.UnlockRange(kJournalLock, 1);
            sync.Record({JournalEntry::Change::added, CString(std::to_string(++n))}, error);
            hung.LockRange(kJournalLock, 1);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(sync.Record({JournalEntry::Change::added, CString(std::to_string(++n))}, error));
    }
    hung.Abort();
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(EnterWhileAnotherCopyHoldsTheJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
