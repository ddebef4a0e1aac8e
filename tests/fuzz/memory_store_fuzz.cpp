// Stored values are outside input: any text under any name, written as any type, reads back
// without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/memory_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Any bytes as a stored value, under any name: reading back must never crash.
    vp::MemoryStore store;
    store.CreateKey(vp::kMainKey, vp::RegRoot::CurrentUser);
    std::wstring text(data, data + size);
    store.WriteValue(vp::RegRoot::CurrentUser, vp::kMainKey, text.substr(0, 8), text);
    store.WriteValue(vp::RegRoot::CurrentUser, vp::kMainKey, L"n", text, vp::RegType::Integer);
    (void)store.Get(text.substr(0, 8));
    (void)store.Get(L"n");
    return 0;
}
