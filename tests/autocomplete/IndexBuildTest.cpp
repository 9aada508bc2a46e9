#include "autocomplete/IndexBuild.h"

#include "platform/CodePage.h"
#include "tests/autocomplete/TitleGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

CStringArray Titles(int nCount, uint32_t nSeed)
{
    CTitleGenerator gen(nSeed);
    CStringArray arr;
    for (int i = 0; i < nCount; ++i)
        arr.Add(gen.Title());
    return arr;
}

// The build made the index of arr: every entry where rank puts it, the
// entries in display order, equal ones in list order.
void ExpectIndexOf(const CStringArray& arr, CIndexBuild& build)
{
    const std::vector<uint32_t>* pRank = nullptr;
    CIndexParts* pParts = build.Wait(pRank);
    ASSERT_NE(pParts, nullptr);
    const std::vector<CString>& sorted = pParts->m_sorted;
    ASSERT_EQ(sorted.size(), size_t(arr.GetSize()));
    ASSERT_EQ(pRank->size(), sorted.size());
    std::vector<int> entryAt(sorted.size(), -1);
    for (size_t i = 0; i < sorted.size(); ++i) {
        uint32_t r = (*pRank)[i];
        ASSERT_LT(r, sorted.size());
        ASSERT_EQ(entryAt[r], -1) << "two entries at " << r;
        entryAt[r] = int(i);
        ASSERT_EQ(sorted[r].View(), arr[INT_PTR(i)].View());
    }
    for (size_t r = 1; r < sorted.size(); ++r) {
        int n = crt::stricmp(sorted[r - 1].GetString(), sorted[r].GetString());
        ASSERT_TRUE(n < 0 || (n == 0 && entryAt[r - 1] < entryAt[r])) << "out of order at " << r;
    }
}

} // namespace

// A build may be let go, or its owner destroyed, while its copies are being
// taken, while the worker has it and once it is done; the next build on the
// same worker must still be right, and nothing may be left behind (the
// sanitizer's leak check sees what was not freed).
TEST(IndexBuild, LetsGoOfABuildAtEveryStage)
{
    enum Stage { kCopying, kHandedOver, kDone };
    const char* const kStages[] = {"copying", "handed over", "done"};
    const CStringArray first = Titles(20000, 1);
    const CStringArray second = Titles(3000, 2);
    for (int nStage = kCopying; nStage <= kDone; ++nStage) {
        for (bool bDestroy : {false, true}) {
            SCOPED_TRACE(std::string(kStages[nStage]) + (bDestroy ? ", destroyed" : ", let go"));
            auto pBuild = std::make_unique<CIndexBuild>();
            std::vector<CString> released(first.begin(), first.end());
            pBuild->Start(first, true, true, released);
            pBuild->TakeCopies(first, nStage == kCopying ? 100 : size_t(first.GetSize()));
            EXPECT_EQ(pBuild->IsHandedOver(), nStage != kCopying);
            if (nStage == kDone) {
                const std::vector<uint32_t>* pRank = nullptr;
                EXPECT_NE(pBuild->Wait(pRank), nullptr);
                EXPECT_NE(pBuild->Groups(first), nullptr);
            }
            if (bDestroy)
                continue;
            pBuild->Start(second, false, false, released);
            pBuild->TakeCopies(second, size_t(second.GetSize()));
            ExpectIndexOf(second, *pBuild);
            EXPECT_EQ(pBuild->Groups(second), nullptr) << "not grouped";
        }
    }
}
