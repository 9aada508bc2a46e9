// A correction of the last record of a 100 MB play log (CCorrectionScene):
// the whole log is copied into a new file, put on the disk and put in place
// of the old one, with the trail's line and the writer's reopening.
#include "bench/CorrectionScene.h"

#include <benchmark/benchmark.h>

namespace {

void CorrectLastRecordOf100MBLog(benchmark::State& state)
{
    static CCorrectionScene scene;
    if (!scene.IsWhole())
        state.SkipWithError("the writer did not open the 100 MB log");
    for (auto _ : state)
        if (!scene.Correct())
            state.SkipWithError("the correction did not go through");
    state.counters["log_MiB"] = double(scene.Bytes()) / (1 << 20);
}
BENCHMARK(CorrectLastRecordOf100MBLog)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
