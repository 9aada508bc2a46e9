// What the suggestion list benchmarks measure on, natively and under Wine:
// lists of song titles built three different ways, the texts typed into
// them (prefixes fixed, three-letter texts for match-anywhere drawn from
// each list itself), and a window that does nothing.
#pragma once

#include "autocomplete/SuggestionList.h"
#include "platform/CodePage.h"
#include "tests/autocomplete/TitleGenerator.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// The window, doing nothing.
class CNoView : public ISuggestionListView {
public:
    bool HasOwner() const override { return true; }
    void Hide() override {}
    void ShowBelowOwner() override {}
    void SetScrollPos(int) override {}
    void Invalidate() override {}
    void RefreshView() override {}
    void PumpPaintMessages() override {}
    void Sleep(unsigned) override {}
    int GetRowWidth() const override { return 200; }
    void RequestIdleTime() override {}
};

// The kinds of title lists.
enum BenchTitleSet {
    kWordTitles,     // 1-6 words of a small Croatian vocabulary (CTitleGenerator)
    kSyllableTitles, // words made of a few shared syllables: many near-equal titles
    kLongTitles,     // long titles with numbers, brackets and punctuation
    kNameTitles,     // "Ime Prezime - riječi": Croatian names and words, many marks
    kTokenTitles,    // short random tokens, a tenth of the titles one of a few dozen
    kTitleSetCount,
};

inline const char* TitleSetName(int nSet)
{
    static const char* const names[] = {"words", "syllables", "long", "names", "tokens"};
    return names[nSet];
}

// Makes the titles of one set; the same set and count give the same titles.
class CBenchTitles {
public:
    explicit CBenchTitles(int nSet, uint32_t nSeed = 12345) : m_nSet(nSet), m_gen(nSeed) {}

    CString Next()
    {
        switch (m_nSet) {
        case kSyllableTitles: return Syllables();
        case kLongTitles: return Long();
        case kNameTitles: return Names();
        case kTokenTitles: return Tokens();
        default: return m_gen.Title();
        }
    }

private:
    // A word of two to four syllables out of a few dozen; first letters in
    // either case.
    std::string Word()
    {
        static const char* const kSyllables[] = {
            "ra", "na", "la",    "lju", "bi", "ja", "\232u", "ma",    "ko", "ze", "mo", "je", "va",  "ci",    "\350e",
            "ti", "ri", "\236i", "do",  "ne", "lo", "sa",    "\346a", "di", "ka", "po", "vi", "nje", "\360a",
        };
        std::string word;
        for (uint32_t n = 2 + m_gen.Next(3); n > 0; --n)
            word += kSyllables[m_gen.Next(uint32_t(std::size(kSyllables)))];
        if (m_gen.Next(3) == 0)
            word[0] = char(CTitleGenerator::ToggleCase(static_cast<unsigned char>(word[0])));
        return word;
    }

    CString Syllables()
    {
        std::string s;
        for (uint32_t n = 1 + m_gen.Next(4); n > 0; --n) {
            if (!s.empty())
                s += ' ';
            s += Word();
        }
        return CString(s.data(), int(s.size()));
    }

    // "Title (Remix 1998) - part 2, live!" and the like, 40-90 bytes.
    CString Long()
    {
        std::string s = std::string(m_gen.Title().GetString());
        static const char* const kTails[] = {" (remix ", " - live ", ", verzija ", " [", " / ", " feat. "};
        char number[16];
        while (s.size() < 40 + m_gen.Next(50)) {
            s += kTails[m_gen.Next(uint32_t(std::size(kTails)))];
            std::snprintf(number, sizeof number, "%u", 1950 + m_gen.Next(75));
            s += number;
            s += m_gen.Next(2) ? ") " : "! ";
            s += Word();
        }
        return CString(s.data(), int(s.size()));
    }

    // "Ivana Šimunović - Đurđa pjeva" and the like: a name, a surname of a
    // few syllables with a Croatian ending, then a title of words.
    CString Names()
    {
        static const char* const kNames[] = {
            "Ivana",  "Marko", "\216eljko", "\212ime", "\310edomir", "\320ur\360a", "Ljiljana",
            "Nikola", "Ante",  "Mirjana",   "Vesna",   "Dra\236en",  "Tomislav",    "Ru\236ica",
        };
        static const char* const kEndings[] = {"i\346", "ovi\346", "evi\346", "ac", "ak", "\350i\346", "ar", "ec"};
        std::string surname = Word();
        const auto chFirst = static_cast<unsigned char>(surname[0]);
        if (CTitleGenerator::ToggleCase(chFirst) < chFirst) // lower case: made upper
            surname[0] = char(CTitleGenerator::ToggleCase(chFirst));
        std::string s = std::string(kNames[m_gen.Next(uint32_t(std::size(kNames)))]) + " " + surname +
                        kEndings[m_gen.Next(uint32_t(std::size(kEndings)))] + " - " + m_gen.Title().GetString();
        return CString(s.data(), int(s.size()));
    }

    // One to three tokens of two to five letters; every tenth title is one
    // of a few dozen, each of which stands in the list thousands of times.
    CString Tokens()
    {
        static const char kLetters[] = "abcdefghijklmnoprstuvz\350\346\360\232\236";
        auto token = [](CTitleGenerator& gen) {
            std::string t;
            for (uint32_t n = 2 + gen.Next(4); n > 0; --n)
                t += kLetters[gen.Next(uint32_t(sizeof kLetters - 1))];
            return t;
        };
        std::string s;
        if (m_gen.Next(10) == 0) {
            CTitleGenerator common(1 + m_gen.Next(40));
            s = token(common) + " " + token(common);
        } else {
            for (uint32_t n = 1 + m_gen.Next(3); n > 0; --n) {
                if (!s.empty())
                    s += ' ';
                s += token(m_gen);
            }
        }
        return CString(s.data(), int(s.size()));
    }

    int m_nSet;
    CTitleGenerator m_gen;
};

// Waits, as the dropdown's idle time would, until the index is ready; the
// reference has none.
inline void WaitForIndex(CSuggestionList& list)
{
    while (list.PrepareIndex())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
template <class List>
void WaitForIndex(List&)
{
}

template <class List>
void FillBenchList(List& list, int nSet, int nTitles)
{
    CBenchTitles titles(nSet);
    CStringArray arrTitles;
    arrTitles.Reserve(nTitles);
    for (int i = 0; i < nTitles; ++i)
        arrTitles.Add(titles.Next());
    list.ReplaceSearchList(std::move(arrTitles));
}

// A typed text as one who leaves the marks out types it (šu: su, ŽIV: ZIV).
inline std::string WithoutMarks(std::string text)
{
    for (char& ch : text)
        ch = char(crt::BaseLetter1250(static_cast<unsigned char>(ch)));
    return text;
}

// Prefixes: 's', 'ko', 'šu' (0x9A), 'lju', 'š'.
inline const char* const kPrefixTexts[] = {"s", "ko", "\232u", "lju", "\232"};
constexpr int kPrefixCount = int(std::size(kPrefixTexts));
// Texts typed anywhere: per set, this many three-letter pieces of titles.
constexpr int kAnywhereCount = 6;

// The three-letter texts of a set: pieces of its titles without a space,
// taken at places a fixed sequence picks, so each run types the same.
inline std::vector<std::string> AnywhereTexts(int nSet)
{
    std::vector<std::string> texts;
    CBenchTitles titles(nSet, 999);
    CTitleGenerator pick(4242);
    while (int(texts.size()) < kAnywhereCount) {
        CString title = titles.Next();
        if (title.GetLength() < 3)
            continue;
        std::string piece(title.GetString() + pick.Next(uint32_t(title.GetLength() - 2)), 3);
        if (piece.find(' ') == std::string::npos)
            texts.push_back(piece);
    }
    return texts;
}

// The text of a suggestion file of nLines titles of 1 to 6 words, drawn from
// Croatian words with their own letters, CR LF line ends.
inline std::string MakeTitleFile(int nLines)
{
    static const char* const words[] = {
        "Moja",        "domovina",     "\310a\232a",    "vina",        "ljubav",       "\236ivot",        "more",
        "\350ovjek",   "Zagreb",       "no\346as",      "ku\346ica",   "sr\346ele",    "\216ena",         "\360akovo",
        "pjesma",      "ti\232ina",    "ljepotica",     "jadranska",   "ljeto",        "Dalmacija",       "ki\232a",
        "\232to",      "mjesec",       "zvijezde",      "nedjeljom",   "\236uta",      "ru\236a",         "Slavonija",
        "tamburica",   "klapa",        "ljubavi",       "\232ibenska", "mjese\350ina", "jugovina",        "dobro",
        "jutro",       "ve\350er",     "zaboravi",      "putovanje",   "oblaci",       "tamburica\232ka", "neizmjerno",
        "zaljubljeni", "\236uborenje", "mjese\350arka", "\350ekanje",  "nezaboravna",  "prijateljica",    "Makarska",
        "razglednica",
    };
    const unsigned nWords = sizeof words / sizeof words[0];
    unsigned state = 12345;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    std::string text;
    text.reserve(32u * unsigned(nLines));
    for (int i = 0; i < nLines; ++i) {
        unsigned n = 1 + next() % 6;
        for (unsigned w = 0; w < n; ++w) {
            if (w > 0)
                text += ' ';
            text += words[next() % nWords];
        }
        text += "\r\n";
    }
    return text;
}
