// The English texts the notes code asks for, fixed for tests.
#pragma once

#include <map>

#include "notes/note_texts.h"

namespace vp::test {

class EnglishNoteTexts : public NoteTexts {
  public:
    std::wstring Text(int id, std::wstring_view = {}) const override {
        static const std::map<int, std::wstring> texts = {
            {100, L"Vellumpad"}, {120, L"(Empty)"},      {130, L"(Untitled)"},
            {238, L"Main Note"}, {367, L"New Category"}, {611, L"Saved Note"}};
        const auto it = texts.find(id);
        return it == texts.end() ? L"#" + std::to_wstring(id) : it->second;
    }
};

}  // namespace vp::test
