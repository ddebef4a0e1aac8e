// Side-note entries (zzNot<n>) and categories (zzK<j>, zzKMax, NodeCollapse) are read from the
// registry, where any program or an old version may have left anything.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/memory_store.h"
#include "notes/note_texts.h"
#include "notes/note_tree.h"
#include "notes/side_note_entry.h"

namespace {

class Texts : public vp::NoteTexts {
  public:
    std::wstring Text(int id, std::wstring_view = {}) const override {
        return L"#" + std::to_wstring(id);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(wchar_t(data[i] | data[i + 1] << 8));
    const vp::SideNoteEntry entry = vp::ParseSideNoteEntry(text);
    (void)vp::NoteFilePath(L"C:\\Data", 5, entry);
    (void)vp::FindEntrySeparator(text);
    (void)vp::IsValidNoteName(text);
    (void)vp::ParseNoteNumber(text);

    // The text split on NUL into values: entries, categories and the tree's settings.
    vp::MemoryStore store;
    store.CreateKey(vp::kMainKey, vp::RegRoot::CurrentUser);
    size_t start = 0;
    int field = 0;
    const wchar_t* names[] = {L"zzNot1", L"zzNot5", L"zzK1",   L"zzK2",
                              L"zzKMax", L"zzK3",   L"zzNot6", L"NodeCollapse"};
    while (start <= text.size() && field < 8) {
        const size_t end = std::min(text.find(L'\0', start), text.size());
        store.Set(names[field++], text.substr(start, end - start));
        start = end + 1;
    }
    Texts texts;
    (void)vp::ReadSideNoteEntry(store, texts, 1);
    (void)vp::ReadCategoryMax(store);
    (void)vp::ScanNotesMenu(store);
    vp::NoteTreeModel model;
    model.Build(store, texts);
    model.ApplyCollapseMask(store.Get(L"NodeCollapse"));
    return 0;
}
