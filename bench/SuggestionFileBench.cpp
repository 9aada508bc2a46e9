// Speed of the suggestion list files at a size far beyond real use: a file of
// 1,000,000 song titles (about 30 MB, code page 1250). Loading is measured
// against the floor of reading the same file sequentially; saving includes
// putting the file on the disk and replacing the old one.
#include "bench/BenchTitles.h"
#include "records/SuggestionFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kLines = 1000000;

struct ListBox {
    CStringArray list;
    void AddString(CString text) { list.Add(std::move(text)); }
};

// One file for the whole run, removed at its end.
class BenchFile {
public:
    BenchFile()
    {
        m_dir = fs::temp_directory_path() / ("entry-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::string text = MakeTitleFile(kLines);
        std::FILE* f = std::fopen(Path().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        m_nBytes = text.size();
    }
    ~BenchFile() { fs::remove_all(m_dir); }
    std::string Path() const { return (m_dir / "titles.txt").string(); }
    size_t Bytes() const { return m_nBytes; }

private:
    fs::path m_dir;
    size_t m_nBytes = 0;
};

BenchFile& File()
{
    static BenchFile file;
    return file;
}

void ReadFloorReadLoop(benchmark::State& state)
{
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        int fd = ::open(File().Path().c_str(), O_RDONLY);
        size_t nTotal = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            nTotal += size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(nTotal);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().Bytes()));
}
BENCHMARK(ReadFloorReadLoop)->Unit(benchmark::kMillisecond);

void ReadFloorCat(benchmark::State& state)
{
    std::string command = "cat '" + File().Path() + "' >/dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().Bytes()));
}
BENCHMARK(ReadFloorCat)->Unit(benchmark::kMillisecond);

// Load with the heap's pages kept mapped between iterations (range 0), or
// given back to the system first (range 1), as a program that has just
// started finds them: then every new page of the million strings costs a
// page fault, which on a virtual machine can outweigh the reading itself.
void Load(benchmark::State& state)
{
    const bool bColdHeap = state.range(0) != 0;
    for (auto _ : state) {
        auto box = std::make_unique<ListBox>();
        LoadSuggestionFile(File().Path().c_str(), *box);
        // Freeing a million strings belongs to the end of the program, not to loading.
        state.PauseTiming();
        if (box->list.GetSize() != kLines)
            state.SkipWithError("wrong number of lines");
        box.reset();
        if (bColdHeap)
            ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().Bytes()));
    state.counters["file_MB"] = double(File().Bytes()) / 1e6;
}
BENCHMARK(Load)->ArgName("cold_heap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A session's close: the list read again, merged with its one new title
// (in the file after the first round), written beside it and put in place.
void Save(benchmark::State& state)
{
    const std::vector<JournalEntry> added = {{JournalEntry::Change::added, "a title of this session"}};
    for (auto _ : state)
        if (SaveSuggestionFile(File().Path().c_str(), added).outcome != SuggestionSave::saved)
            state.SkipWithError("the save failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().Bytes()));
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
