// The shared-folder benchmark in the Windows build, measured under Wine with
// the performance counter (see SharedFolderBench.cpp): an Enter whose title
// is new and one whose title the list holds, a keystroke, another copy's
// addition and removal taken into the box with the next keystroke, the
// watcher's look at the folder, and how soon the watcher has another copy's
// title ready (the system's change notification, or the look every second).
// Prints medians in milliseconds.
// Usage: SharedFolderBench_win.exe [number of titles]
#include "bench/SharedFolderScene.h"
#include "bench/WinBenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Median in milliseconds of nRuns measured steps, each after its set-up.
template <class SetUp, class Step>
double MedianMs(int nRuns, SetUp setUp, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < nRuns; ++i) {
        setUp(i);
        double t = Now();
        step(i);
        times.push_back(Now() - t);
    }
    return Median(times);
}

void Print(const char* pszWhat, double ms)
{
    std::printf("%-40s %10.3f ms\n", pszWhat, ms);
}

} // namespace

int main(int argc, char** argv)
{
    const int nTitles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("%d titles\n", nTitles);
    CSharedFolderScene scene(nTitles);
    CBenchCopy& first = *scene.first;
    CBenchCopy& second = *scene.second;
    auto none = [](int) {};
    const CString strPerformer = "Izvo\360a\350";

    Print("Enter, new title", MedianMs(51, none, [&](int i) {
              first.Enter(CString(("Nova pjesma " + std::to_string(i)).c_str()), strPerformer);
          }));
    Print("Enter, known title",
          MedianMs(51, none, [&](int i) { first.Enter(scene.Title(7919 * (i + 1)), strPerformer); }));
    Print("keystroke 's'", MedianMs(51, none, [&](int) { first.Type("s"); }));
    Print("another copy's title taken in, 's'",
          MedianMs(
              51,
              [&](int i) {
                  second.Enter(CString(("Tu\360a pjesma " + std::to_string(i)).c_str()), strPerformer);
                  first.workflow.PollChanges();
              },
              [&](int) {
                  first.workflow.TakeInChanges();
                  first.Type("s");
              }));
    Print("another copy's removal taken in, 's'",
          MedianMs(
              21,
              [&](int i) {
                  CString strTitle = scene.Title(104729 * (i + 1));
                  second.workflow.OnSuggestionRemoved(IEntryScreen::titleBox,
                                                      second.screen.RemoveString(IEntryScreen::titleBox, strTitle));
                  first.workflow.PollChanges();
              },
              [&](int) {
                  first.workflow.TakeInChanges();
                  first.Type("s");
              }));
    Print("the keystroke after that", MedianMs(51, none, [&](int) { first.Type("s"); }));
    Print("the watcher's look, one title stored",
          MedianMs(
              51,
              [&](int i) {
                  first.workflow.TakeInChanges();
                  second.Enter(CString(("Tre\346a pjesma " + std::to_string(i)).c_str()), strPerformer);
              },
              [&](int) { first.workflow.PollChanges(); }));
    std::vector<double> notice = NoticeTimes(scene, 21, Now);
    Print("another copy's title noticed (median)", Median(notice));
    Print("another copy's title noticed (longest)", *std::max_element(notice.begin(), notice.end()));
    return 0;
}
