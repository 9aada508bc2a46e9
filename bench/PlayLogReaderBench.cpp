// Today's history at start with a play log of today far beyond a real day:
// about 100 MB of entry records in one log (over a million entries), of which
// the history shows the newest 1,000 (13 entries a second, so the day
// does not run out). Measures the time of the reading and
// its peak memory: the resident set's high-water mark, reset before each
// reading (Linux's /proc/self/clear_refs), less what was resident before it.
#include "platform/Clock.h"
#include "records/PlayLogReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const size_t kLogBytes = 100u << 20;

// A field of /proc/self/status in KiB, e.g. "VmHWM:".
long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size(), field) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

// The working folder with one log of today, for the whole run.
class BenchLog {
public:
    BenchLog()
    {
        m_dir = fs::temp_directory_path() / ("entry-bench-log-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_old = fs::current_path();
        fs::current_path(m_dir);
        std::string day(FormatCurrentTime("%Y.%m.%d").View());
        std::FILE* f = std::fopen((FormatCurrentTime("QV%Y%m%d") + "0000001.log").GetString(), "wb");
        char line[256];
        for (long i = 0; m_nBytes < kLogBytes; ++i) {
            int n = std::snprintf(line, sizeof line,
                                  "%s %02ld:%02ld:%02ld,100,201,200,\"Naslov pjesme %07ld\",\"Izvo\360a\350 %ld\","
                                  "\"\\\\manually\\entered\\song.mp3\"\r\n",
                                  day.c_str(), i / 13 / 3600, i / 13 / 60 % 60, i / 13 % 60, i, i % 977);
            std::fwrite(line, 1, size_t(n), f);
            m_nBytes += size_t(n);
        }
        std::fclose(f);
    }
    ~BenchLog()
    {
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    size_t Bytes() const { return m_nBytes; }

private:
    fs::path m_dir, m_old;
    size_t m_nBytes = 0;
};

void ReadTodayOf100MBLog(benchmark::State& state)
{
    static BenchLog log;
    double dPeakMiB = 0;
    size_t nRows = 0;
    for (auto _ : state) {
        long nBefore = StatusKiB("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the present RSS
        nRows = CPlayLogReader().ReadToday().size();
        dPeakMiB = std::max(dPeakMiB, double(StatusKiB("VmHWM:") - nBefore) / 1024);
    }
    state.counters["peak_MiB"] = dPeakMiB;
    state.counters["rows"] = double(nRows);
    state.counters["log_MB"] = double(log.Bytes()) / 1e6;
}
BENCHMARK(ReadTodayOf100MBLog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
