// The start of a copy whose list's journal holds 1,000,000 lines (saves that
// failed for a long while), against the start with a list of 1,000,000 lines
// and no journal: CSuggestionSync::Load, what the box is given, and the heap
// that both hold afterwards.
#include "bench/BenchJournal.h"
#include "bench/BenchTitles.h"
#include "records/SuggestionSync.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const int kLines = 1000000;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Two folders for the run: one with the list, one with the journal.
class Folders {
public:
    Folders()
    {
        m_dir = fs::temp_directory_path() / ("entry-journal-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "list");
        fs::create_directories(m_dir / "journal");
        std::string list = MakeTitleFile(kLines);
        std::string journal = MakeJournalOf(list);
        WriteFile(m_dir / "list" / "titles.txt", list);
        WriteFile(m_dir / "journal" / "titles.txt.journal", journal);
        ::malloc_trim(0);
    }
    ~Folders() { fs::remove_all(m_dir); }
    std::string List(const char* pszCase) const { return (m_dir / pszCase / "titles.txt").string(); }

private:
    fs::path m_dir;
};

Folders& TheFolders()
{
    static Folders folders;
    return folders;
}

// range 0: the list; 1: the journal.
void StartWith(benchmark::State& state)
{
    std::string strList = TheFolders().List(state.range(0) ? "journal" : "list");
    double dHeapMB = 0;
    for (auto _ : state) {
        size_t nHeapBefore = ::mallinfo2().uordblks;
        auto sync = std::make_unique<CSuggestionSync>(strList.c_str());
        CStringArray lines;
        CFileException listError;
        CFileException journalError;
        sync->Load(lines, listError, journalError);
        state.PauseTiming();
        // The journal's additions of a title that is there already add
        // nothing: the generated titles repeat a few.
        state.counters["lines"] = double(lines.GetSize());
        dHeapMB = double(::mallinfo2().uordblks - nHeapBefore) / (1 << 20);
        lines.RemoveAll();
        sync.reset();
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["heap_MiB"] = dHeapMB;
}
BENCHMARK(StartWith)->ArgName("journal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
