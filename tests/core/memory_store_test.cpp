/*
 * Checks that a write to a key not yet created is dropped, and that value names match regardless
 * of case when read back through the key's literal path.
 */
#include "core/memory_store.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(MemoryStore, NamesIgnoreCaseAndWritesNeedTheKey) {
    MemoryStore store;
    store.WriteValue(RegRoot::CurrentUser, kMainKey, L"f3left", L"1");
    EXPECT_TRUE(store.ReadValue(RegRoot::CurrentUser, kMainKey, L"f3left").value.empty());
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    store.WriteValue(RegRoot::CurrentUser, kMainKey, L"f3left", L"1");
    EXPECT_EQ(store.ReadValue(RegRoot::CurrentUser, L"SOFTWARE\\Orvel\\Vellumpad", L"F3Left").value,
              L"1");
}

}  // namespace
}  // namespace vp
