#include "base/text_split.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(SplitList, KeepsEveryItemBetweenTheSeparators) {
    using Items = std::vector<std::wstring>;
    const struct {
        const wchar_t* text;
        Items items;
    } cases[] = {
        {L"+|-|x", {L"+", L"-", L"x"}}, {L"one", {L"one"}}, {L"", {L""}},
        {L"a||b", {L"a", L"", L"b"}},  // an empty item keeps the places of those after it
        {L"|a|", {L"", L"a", L""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitList(c.text), c.items) << c.text;
    EXPECT_EQ(SplitList(L"a;b", L';'), (Items{L"a", L"b"}));
}

}  // namespace
}  // namespace vp
