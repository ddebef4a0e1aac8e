// NoteTexts over the program's text catalogue.
#pragma once

#include "core/text_catalogue.h"
#include "notes/note_texts.h"

namespace vp {

// Forwards each text lookup, with its German default, and the German-mode flag to the catalogue it
// holds by reference; that catalogue must outlive this object.
class CatalogueNoteTexts : public NoteTexts {
  public:
    explicit CatalogueNoteTexts(const TextCatalogue& catalogue) : catalogue_(catalogue) {}
    std::wstring Text(int id, std::wstring_view germanDefault = {}) const override {
        return catalogue_.GetText(id, germanDefault);
    }
    bool germanMode() const override { return catalogue_.germanMode(); }

  private:
    const TextCatalogue& catalogue_;
};

}  // namespace vp
