// The scene of the correction benchmarks: in a fresh working folder, this
// copy's play log already holds about 100 MB of entry records (a day far
// beyond a real one) and its writer has just appended one more; the
// operator corrects that last record. Each correction switches its title
// between two of the same length, so every one rewrites the whole log.
#pragma once

#include "platform/Clock.h"
#include "platform/Random.h"
#include "records/PlayLogCorrection.h"

#include <cstdio>
#include <filesystem>
#include <string>

class CCorrectionScene {
public:
    static constexpr size_t kLogBytes = 100u << 20;

    CCorrectionScene()
    {
        namespace fs = std::filesystem;
        m_dir = fs::temp_directory_path() / ("entry-bench-correction-" + std::to_string(std::rand()));
        fs::create_directories(m_dir);
        m_old = fs::current_path();
        fs::current_path(m_dir);
        // One moment for the whole scene: the writer opens the log made here.
        static int64_t s_now = CurrentTime();
        SetClockForTesting([]() -> int64_t { return s_now; });
        crt::srand(1);
        CString strName = m_log.MakeFileName();
        std::FILE* f = std::fopen(strName.GetString(), "wb");
        std::string day(FormatCurrentTime("%Y.%m.%d").View());
        char line[256];
        for (long i = 0; m_nBytes < kLogBytes; ++i) {
            int n = std::snprintf(line, sizeof line,
                                  "%s %02ld:%02ld:%02ld,100,201,200,\"Naslov pjesme %07ld\",\"Izvo\360a\350 %ld\","
                                  "\"\\\\manually\\entered\\song.mp3\"\r\n",
                                  day.c_str(), i / 13 / 3600 % 24, i / 13 / 60 % 60, i / 13 % 60, i, i % 977);
            std::fwrite(line, 1, size_t(n), f);
            m_nBytes += size_t(n);
        }
        std::fclose(f);
        crt::srand(1); // the same name
        m_log.OpenNewFile();
        m_record = m_log.WriteEntry("Krivi naslov", "Izvo\360a\350");
        SetClockForTesting(nullptr);
    }
    // The scene as it is meant: the writer appended to the 100 MB log.
    bool IsWhole() const { return m_record.nOffset >= kLogBytes; }
    ~CCorrectionScene()
    {
        m_log.CloseForRewrite();
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }

    // One correction of the last record; false when it did not go through.
    bool Correct()
    {
        CString strTitle = m_record.strTitle == "Krivi naslov" ? "Pravi naslov" : "Krivi naslov";
        CorrectionResult result = CPlayLogCorrection(m_log).Correct(m_record, strTitle, m_record.strPerformer);
        m_record.strTitle = strTitle;
        return result.outcome == CorrectionOutcome::done;
    }
    size_t Bytes() const { return m_nBytes; }

private:
    std::filesystem::path m_dir, m_old;
    size_t m_nBytes = 0;
    CPlayLog m_log;
    PlayLogEntry m_record;
};
