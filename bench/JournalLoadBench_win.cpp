// The Windows build's start of a copy whose list's journal holds 1,000,000
// lines (saves that failed for a long while), against the start with a list
// of 1,000,000 lines and no journal: CSuggestionSync::Load, timed with the
// performance counter (the median of five), and the memory the process holds
// for what it loaded (its working set after, less before).
#include "bench/BenchJournal.h"
#include "bench/BenchTitles.h"
#include "bench/WinBenchClock.h"
#include "records/SuggestionSync.h"

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const int kLines = 1000000;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::FILE* f = _wfopen(path.c_str(), L"wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

double PrivateMiB()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters);
    return double(counters.WorkingSetSize) / (1 << 20);
}

void Measure(const char* pszCase, const fs::path& list)
{
    std::vector<double> times;
    double dHeldMiB = 0;
    INT_PTR nLines = 0;
    for (int i = 0; i < 5; ++i) {
        double dBefore = PrivateMiB();
        double t = Now();
        auto sync = std::make_unique<CSuggestionSync>(list.string().c_str());
        CStringArray lines;
        CFileException listError;
        CFileException journalError;
        sync->Load(lines, listError, journalError);
        times.push_back(Now() - t);
        dHeldMiB = PrivateMiB() - dBefore;
        nLines = lines.GetSize();
    }
    std::printf("start with %s: %.0f ms (median of %d), %.0f MiB held, %lld lines offered\n", pszCase, Median(times),
                int(times.size()), dHeldMiB, static_cast<long long>(nLines));
}

} // namespace

int main()
{
    fs::path dir = fs::temp_directory_path() / ("entry-journal-bench-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(dir / "list");
    fs::create_directories(dir / "journal");
    std::string list = MakeTitleFile(kLines);
    std::string journal = MakeJournalOf(list);
    WriteFile(dir / "list" / "titles.txt", list);
    WriteFile(dir / "journal" / "titles.txt.journal", journal);
    list.clear();
    list.shrink_to_fit();
    journal.clear();
    journal.shrink_to_fit();
    Measure("a list of 1M lines", dir / "list" / "titles.txt");
    Measure("a journal of 1M lines", dir / "journal" / "titles.txt");
    fs::remove_all(dir);
    return 0;
}
