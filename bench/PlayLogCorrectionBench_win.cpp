// The Windows build's correction of the last record of a 100 MB play log
// (CCorrectionScene), timed with the performance counter: the median of ten.
#include "bench/CorrectionScene.h"
#include "bench/WinBenchClock.h"

#include <cstdio>
#include <vector>

int main()
{
    CCorrectionScene scene;
    if (!scene.IsWhole()) {
        std::printf("the writer did not open the 100 MB log\n");
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        double t = Now();
        if (!scene.Correct()) {
            std::printf("the correction did not go through\n");
            return 1;
        }
        times.push_back(Now() - t);
    }
    std::printf("correction at the end of a %.0f MiB play log: %.1f ms (median of %d), slowest %.1f ms\n",
                double(scene.Bytes()) / (1 << 20), Median(times), int(times.size()),
                *std::max_element(times.begin(), times.end()));
    return 0;
}
