/*
 * Supplies the toolbar control's four texts in eight languages from tables held in this unit,
 * without the program's text catalogue. StatusText rejects ids outside the first to last status id
 * and starts from the English table. It then scans the other languages for an entry whose offset
 * equals the one given. The id's distance from the first id indexes the chosen table.
 */
#include "quicktext/quick_text_texts.h"

#include <array>

#include "quicktext/quick_text_ids.h"

namespace vp::quicktext {
namespace {

// One language's texts: offset is the catalogue offset that selects it, and texts are in id order,
// so the first entry belongs to the first status id.
struct LanguageTexts {
    int offset;
    std::array<const wchar_t*, 4> texts;  // ids 100..103
};

// The control is a library of its own: it carries its few texts itself, by the catalogue's
// language offsets.
constexpr LanguageTexts kEnglish{
    400,
    {L"Vellumpad is not installed! Please run setup again.", L"Vellumpad is not running!",
     L"Another Vellumpad Quickbar is already running. Maximum one is possible!",
     L"Wake up Vellumpad"}};

// English is kept apart because it is also the fallback: an offset found in neither table, such as
// 2500, leaves English.
constexpr LanguageTexts kOthers[] = {
    {0,
     {L"Vellumpad ist nicht installiert! Bitte starten Sie die Installation erneut.",
      L"Vellumpad läuft nicht!",
      L"Eine andere Quickbar läuft schon, es wird jedoch maximal eine Instanz unterstützt.",
      L"Vellumpad aufwecken"}},
    {1900,
     {L"Vellumpad n'est pas installé. Veuillez l'installer de nouveau.",
      L"Vellumpad n'est pas en marche!",
      L"Une autre barette rapide est déjà en marche. Il est seulement possible d'en avoir une "
      L"en même temps.",
      L"Réveiller Vellumpad"}},
    {3900,
     {L"Nie zainstalowano Vellumpad! Uruchom ponownie instalator.", L"Nie uruchomiono Vellumpad!",
      L"Pasek szybkiego dostępu jest już uruchomiony. Można uruchomić tylko jeden!",
      L"Obudź Vellumpad"}},
    {5900,
     {L"Vellumpad is niet geinstaleert. Gelieve de installatie opnieuw te starten.",
      L"Vellumpad is niet gestart!",
      L"Eeen andere Quickbar is al in gebruik. Er wordt maar een ter gelijker tijd ondersteund.",
      L"Vellumpad wekken"}},
    {7900,
     {L"Vellumpad är inte installerat! Var god kör installationen igen.", L"Vellumpad körs inte!",
      L"Ett annat Vellumpad-verktygsfält körs redan. Det går bara att köra ett åt gången.",
      L"Väck Vellumpad"}},
    {9900,
     {L"Vellumpad no esta installada. Quiere de installar una otra vez.",
      L"Vellumpad no esta en función.",
      L"Una otra barra de texto es in uso. Solamente una es possibile.", L"Despertar Vellumpad"}},
    {11900,
     {L"Vellumpad nu este instalat! Rulaţi instalatorul din nou.", L"Vellumpad nu rulează!",
      L"O altă bară rapidă Vellumpad rulează deja. Asta e maximum posibil!",
      L"Trezeşte Vellumpad"}},
};

}  // namespace

std::wstring StatusText(int id, int languageOffset) {
    // Ids outside the range return empty, which keeps the index below within the four entries.
    if (id < kTextNotInstalled || id > kTextWakeTip) return {};
    const LanguageTexts* language = &kEnglish;
    for (const auto& other : kOthers) {
        // The loop does not stop at a match, so if two entries shared an offset the later one
        // would be used.
        if (other.offset == languageOffset) language = &other;
    }
    // E.g. the third id counted from kTextNotInstalled gives index 2, the text about another
    // running control.
    return language->texts[static_cast<size_t>(id - kTextNotInstalled)];
}

}  // namespace vp::quicktext
