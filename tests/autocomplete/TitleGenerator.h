// Song titles for tests and benchmarks: code page 1250 text of one to six
// words with the Croatian letters in both cases, some repeated titles and
// some that differ only in case. The same seed gives the same titles.
#pragma once

#include "platform/String.h"

#include <cstdint>
#include <iterator>
#include <string>

class CTitleGenerator {
public:
    explicit CTitleGenerator(uint32_t nSeed) : m_nState(nSeed | 1) {}

    uint32_t Next(uint32_t nBelow)
    {
        // xorshift: fast and the same on every platform.
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return m_nState % nBelow;
    }

    CString Title()
    {
        // Now and then an earlier title again, or in other letter case.
        if (m_nCount > 0 && Next(20) == 0) {
            std::string s = m_recent[Next(kRecent)];
            if (!s.empty() && Next(2))
                s[0] = char(ToggleCase(static_cast<unsigned char>(s[0])));
            return Remember(s);
        }
        std::string s;
        uint32_t nWords = 1 + Next(6);
        for (uint32_t w = 0; w < nWords; ++w) {
            if (w)
                s += ' ';
            std::string word = kWords[Next(kWordCount)];
            if (w == 0 && Next(4) != 0)
                word[0] = char(ToggleCase(static_cast<unsigned char>(word[0])));
            s += word;
        }
        return Remember(s);
    }

    static unsigned char ToggleCase(unsigned char ch)
    {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE))
            return static_cast<unsigned char>(ch - 0x20);
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE))
            return static_cast<unsigned char>(ch + 0x20);
        if (ch == 0x9A || ch == 0x9E)
            return static_cast<unsigned char>(ch - 0x10); // š, ž
        if (ch == 0x8A || ch == 0x8E)
            return static_cast<unsigned char>(ch + 0x10);
        return ch;
    }

private:
    CString Remember(const std::string& s)
    {
        m_recent[m_nCount++ % kRecent] = s;
        return CString(s.data(), int(s.size()));
    }

    static constexpr uint32_t kRecent = 64;
    static constexpr const char* kWords[] = {
        "ljubav",     "more",     "srce",        "no\346",     "\350aj",   "\232uma", "\236ena",    "\360ak",
        "pjesma",     "zvijezda", "ti",          "ja",         "moja",     "tvoja",   "dalmacija",  "zagreb",
        "\350a\232a", "vina",     "ki\232a",     "sunce",      "\236ivot", "oblak",   "vjetar",     "rijeka",
        "tamburica",  "kolo",     "dan",         "jutro",      "ve\350er", "\346ao",  "ru\236a",    "lipa",
        "mladost",    "\232koj",  "\360ur\360a", "se\346anje", "pla\350",  "kraj",    "po\350etak", "bijela",
        "crna",       "zora",     "tiho",        "opet",       "uvijek",   "nikad",
    };
    static constexpr uint32_t kWordCount = uint32_t(std::size(kWords));

    uint32_t m_nState;
    uint32_t m_nCount = 0;
    std::string m_recent[kRecent];
};
