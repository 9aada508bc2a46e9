// Copies of the tool that share a folder of 100,000 or 1,000,000 titles:
// an Enter whose title is new (its line goes to the journal and to the disk)
// and one whose title the list holds; a keystroke; and what the UI thread
// does when another copy has stored a title or removed one: taking the
// change into the box, then the next keystroke. The watcher's own look at
// the folder (on its thread) is measured apart.
#include "bench/SharedFolderScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// The scene of the size asked for; the copies work in its folder, the
// working folder, so one scene at a time.
CSharedFolderScene& Scene(int nTitles)
{
    static std::unique_ptr<CSharedFolderScene> scene;
    if (!scene || scene->m_nTitles != nTitles) {
        scene.reset();
        scene = std::make_unique<CSharedFolderScene>(nTitles);
    }
    return *scene;
}

void EnterNewTitle(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        scene.first->Enter(CString(("Nova pjesma " + std::to_string(++n)).c_str()), "Izvo\360a\350");
}

void EnterKnownTitle(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        scene.first->Enter(scene.Title(n += 7919), "Izvo\360a\350");
}

void Keystroke(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    for (auto _ : state)
        scene.first->Type("s");
}

// The other copy stores a change; the first's watcher has seen it (not
// measured); measured: the UI thread taking it in, and the next keystroke.
template <bool bRemoval>
void TakeInAndType(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (bRemoval) {
            CString strTitle = scene.Title(n += 104729);
            scene.second->workflow.OnSuggestionRemoved(
                IEntryScreen::titleBox, scene.second->screen.RemoveString(IEntryScreen::titleBox, strTitle));
        } else {
            scene.second->Enter(CString(("Tu\360a pjesma " + std::to_string(++n)).c_str()), "Izvo\360a\350");
        }
        scene.first->workflow.PollChanges();
        state.ResumeTiming();
        scene.first->workflow.TakeInChanges();
        scene.first->Type("s");
    }
}

// The watcher's look when another copy has stored one title.
void WatcherLook(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.second->Enter(CString(("Tre\346a pjesma " + std::to_string(++n)).c_str()), "Izvo\360a\350");
        state.ResumeTiming();
        scene.first->workflow.PollChanges();
        state.PauseTiming();
        scene.first->workflow.TakeInChanges();
        state.ResumeTiming();
    }
}

// How soon the watcher has another copy's title ready to take in, twenty
// times; real time, not the processor's.
void Notice(benchmark::State& state)
{
    CSharedFolderScene& scene = Scene(int(state.range(0)));
    auto now = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    for (auto _ : state) {
        std::vector<double> times = NoticeTimes(scene, 20, now);
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["longest_ms"] = times.back();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Size by size: making a scene of a million titles takes a while.
    for (int nTitles : {100000, 1000000}) {
        auto add = [nTitles](const char* pszName, void (*pfn)(benchmark::State&), benchmark::TimeUnit unit) {
            benchmark::RegisterBenchmark((std::string(pszName) + "/" + std::to_string(nTitles)).c_str(), pfn)
                ->Arg(nTitles)
                ->Unit(unit);
        };
        add("EnterNewTitle", EnterNewTitle, benchmark::kMillisecond);
        add("EnterKnownTitle", EnterKnownTitle, benchmark::kMillisecond);
        add("Keystroke", Keystroke, benchmark::kMicrosecond);
        add("TakeInAdditionAndType", TakeInAndType<false>, benchmark::kMicrosecond);
        add("TakeInRemovalAndType", TakeInAndType<true>, benchmark::kMicrosecond);
        add("WatcherLook", WatcherLook, benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Notice/" + std::to_string(nTitles)).c_str(), Notice)
            ->Arg(nTitles)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
