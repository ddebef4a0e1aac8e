// Numbers, sizes and positions read from the registry: any stored text gives a value in its
// documented range, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/memory_store.h"
#include "core/setting_text.h"
#include "core/settings.h"

namespace {

// Traps instead of asserting, so a value out of range stops the run in any build and the fuzzer or
// the replay driver records the input as a failure.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text;
    // Two bytes make one character, low byte first, so the bytes 0x41 0x00 give L"A"; an odd last
    // byte is dropped.
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(wchar_t(data[i] | data[i + 1] << 8));
    (void)vp::ParseInteger(text);
    // A refused text is allowed; only a value that parses must lie in the asked range.
    if (const auto in = vp::ParseIntegerIn(text, -5, 5)) Require(*in >= -5 && *in <= 5);
    (void)vp::ParseStoredDecimal(text, L",");
    (void)vp::ParseStoredDecimal(text, L".");

    vp::MemoryStore store;
    store.CreateKey(vp::kMainKey, vp::RegRoot::CurrentUser);
    // Each listed name gets the same text, so one input is tried against every setting read below.
    for (const wchar_t* name :
         {L"top",     L"left",   L"width",        L"height",    L"Leist",   L"transp",
          L"SepVerh", L"fSize",  L"fChar",        L"f3pos",     L"f3left",  L"f3l",
          L"f3b",     L"sZnotl", L"freqAutosave", L"CaretSize", L"gesZeit", L"farbe0",
          L"farbe1",  L"farbe2", L"fBold",        L"StdNotiz"})
        store.Set(name, text);
    vp::SettingsEnvironment environment;
    // The parity of the size picks the decimal separator, so stored decimals are tried under both.
    environment.decimalSeparator = size % 2 ? L"," : L".";
    vp::Settings settings(store, environment);
    Require(settings.ReadTop() >= 0 && settings.ReadLeft() >= 0);
    Require(settings.ReadWidth() > 0 && settings.ReadHeight() > 0);
    const int layout = settings.ReadLayoutMode();
    Require(layout >= 0 && layout <= 3);
    const int opacity = settings.ReadOpacity();
    // Opacity may be 0 or lie in 25 to 250; nothing from 1 to 24 may come back.
    Require(opacity == 0 || (opacity >= 25 && opacity <= 250));
    Require(settings.ReadSeparatorRatio() > 1);
    // A missing font size is allowed; one that is returned must be 1 to 2048 points.
    if (const auto points = settings.ReadFontSize()) Require(*points >= 1 && *points <= 2048);
    const int charset = settings.ReadFontCharset();
    Require(charset >= 0 && charset <= 255);
    const int edge = settings.ReadStripEdge();
    Require(edge >= 0 && edge <= 2);
    (void)settings.ReadStripPosition(28800);
    (void)settings.ReadStripLength();
    (void)settings.ReadStripThickness();
    const int note = settings.ReadSideNoteNumber();
    Require(note >= 4 && note <= 999);
    (void)settings.ReadAutosaveMinutes();
    const int caret = settings.ReadCaretSize();
    Require(caret >= 0 && caret <= 99);
    (void)settings.ReadUsageMinutes();
    (void)settings.ReadColours();
    (void)settings.ReadFontBold();
    (void)settings.ReadStartNote();
    return 0;
}
