/*
 * Turns the detailed day-condition page's state into one sentence in the page's language, plus a
 * flag for a condition that names a single date. BuildDaySummary reads the form once into Inputs:
 * day numbers, locale month and weekday names, and whether each pair's halves are equal. It then
 * picks a builder by language and passes the result through CleanUp, which removes the doubled or
 * stray blanks the fragments leave. German, English, Polish and Romanian have their own builders,
 * while Dutch, French, Swedish and Spanish share FromParts, driven by a table of fragments.
 * SummaryLanguageFor maps the catalogue's language offset to a language.
 */
#include "remind/day_summary.h"

#include <string_view>

namespace vp {
namespace {

using std::wstring;
using std::wstring_view;

wstring Num(int n) { return std::to_wstring(n); }

// Replaces "{0}" and "{1}" in a fragment.
wstring Fill(wstring_view pattern, wstring_view a, wstring_view b = {}) {
    // Only "{0}" and "{1}" are placeholders, and any other brace is copied. b defaults to empty,
    // so "{1}" with one argument vanishes. E.g. Fill("du {0} au {1} jour ", "1er", "5ème") gives
    // "du 1er au 5ème jour ".
    wstring out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The i + 2 test keeps pattern[i + 2] inside the pattern; a "{0" at the very end is copied
        // as it stands.
        if (pattern[i] == L'{' && i + 2 < pattern.size() && pattern[i + 2] == L'}' &&
            (pattern[i + 1] == L'0' || pattern[i + 1] == L'1')) {
            out += pattern[i + 1] == L'0' ? a : b;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Joins two parts of the sentence; a blank goes between words that would otherwise touch.
void Append(wstring& sentence, wstring_view part) {
    // No blank is added before a comma or full stop, or when either side already has one: "Sie
    // werden am 5. " plus "Tag" gets no extra blank.
    if (!sentence.empty() && !part.empty() && sentence.back() != L' ' && part.front() != L' ' &&
        part.front() != L',' && part.front() != L'.')
        sentence += L' ';
    sentence += part;
}

wstring ReplaceAll(wstring text, wstring_view from, wstring_view to) {
    wstring out;
    size_t at = 0;
    // Scans left to right without overlap, copying the text before each match and then the
    // replacement; the rest follows after the loop.
    for (size_t next; (next = text.find(from, at)) != wstring::npos; at = next + from.size())
        out.append(text, at, next - at).append(to);
    return out.append(text, at, wstring::npos);
}

wstring CleanUp(wstring text) {
    // " ." goes first so a trailing blank before the final full stop disappears. The double-blank
    // pass runs twice because one pass turns three or four blanks into two.
    text = ReplaceAll(std::move(text), L" .", L".");
    text = ReplaceAll(std::move(text), L"  ", L" ");
    text = ReplaceAll(std::move(text), L"  ", L" ");
    return ReplaceAll(std::move(text), L" ,", L",");
}

wstring EnglishOrdinal(int n) {
    const int lastTwo = n % 100, last = n % 10;
    // 11, 12 and 13 (also 111, 212 ...) take "th"; 21 gives "21st", 22 gives "22nd".
    if (lastTwo >= 11 && lastTwo <= 13) return Num(n) + L"th";
    if (last == 1) return Num(n) + L"st";
    if (last == 2) return Num(n) + L"nd";
    if (last == 3) return Num(n) + L"rd";
    return Num(n) + L"th";
}

wstring SwedishSuffix(int n) {
    const int lastTwo = n % 100, last = n % 10;
    // ":a" goes to numbers ending in 1 or 2 except 11 and 12: 1:a, 2:a, 3:e, 11:e, 21:a.
    return (last == 1 || last == 2) && lastTwo != 11 && lastTwo != 12 ? L":a" : L":e";
}

// The word for the n-th day, counted from the beginning or from the end of the month.
wstring DayWord(SummaryLanguage language, int n, bool fromEnd) {
    // Blanks around many of the words are part of the result, and the caller's CleanUp removes the
    // doubles they leave. Polish gets the bare number because its builder writes its own day
    // phrases.
    switch (language) {
        case SummaryLanguage::German:
            if (!fromEnd) return n == 1 ? L" ersten " : Num(n) + L". ";
            if (n == 1) return L" letzten ";
            if (n == 2) return L" vorletzten ";
            return Num(n) + L". letzten ";
        case SummaryLanguage::English:
            if (!fromEnd) return EnglishOrdinal(n);
            return n == 1 ? L"last" : EnglishOrdinal(n) + L" last";
        case SummaryLanguage::Dutch:
            if (!fromEnd) return n == 1 ? L" eerste " : Num(n) + L"e ";
            if (n == 1) return L" laatste ";
            if (n == 2) return L" voorlaatste ";
            return Num(n) + L"d laatste ";
        case SummaryLanguage::French: {
            const wstring ordinal = Num(n) + (n == 1 ? L"er" : L"ème");
            if (!fromEnd) return ordinal;
            if (n == 1) return L" dernier ";
            if (n == 2) return L" avant-dernier ";
            if (n == 3) return L" antépénultième ";
            return ordinal + L" dernier ";
        }
        case SummaryLanguage::Swedish:
            if (!fromEnd) return Num(n) + SwedishSuffix(n) + L" dag";
            if (n == 1) return L"sista dagen";
            if (n == 2) return L"näst sista dagen";
            if (n == 3) return L"näst-näst sista dagen";
            return Num(n) + SwedishSuffix(n) + L" sista dagen";
        case SummaryLanguage::Spanish:
            if (!fromEnd) return n == 1 ? L" primero " : Num(n) + L"° ";
            if (n == 1) return L" último ";
            if (n == 2) return L" penúltimo ";
            return Num(n) + L"° último ";
        case SummaryLanguage::Romanian:
            if (fromEnd && n == 1) return L" ultima zi";
            if (fromEnd && n == 2) return L" penultima zi";
            if (fromEnd && n == 3) return L" antepenultima zi";
            // Every other Romanian case, from the start or beyond the third-last day, uses "ziua a
            // n-a".
            return L"ziua a " + Num(n) + L"-a ";
        case SummaryLanguage::Polish:
            return Num(n);
    }
    return Num(n);
}

// What the page's controls say, in words.
struct Inputs {
    // A reference to the caller's form; Inputs lives only during BuildDaySummary.
    const DayConditionForm& form;
    SummaryLanguage language;
    // d0 and d1 are the day boxes as numbers, m and w the month and weekday names, and y the year
    // boxes' text. The equal flags compare each pair's box text, not numbers.
    int d0, d1;
    wstring m0, m1, y0, y1, w0, w1;
    bool daysEqual, monthsEqual, yearsEqual, weekdaysEqual;

    // Counts from the end when the form's daysFromEnd is set.
    wstring Word(int n) const { return DayWord(language, n, form.daysFromEnd); }
    bool NothingTicked() const {
        return !form.dayOn && !form.monthOn && !form.yearOn && !form.weekdayOn;
    }
};

// Falls back on the box text when the number is outside 1..12 or the locale gives no name, so "13"
// stays "13".
wstring MonthText(const LocaleNames& names, const wstring& box) {
    const int month = BoxNumber(box);
    const wstring name = month >= 1 && month <= 12 ? names.MonthName(month) : wstring();
    return name.empty() ? box : name;
}

// E.g. day 5 from the start, with weekday Monday and month May on and both halves equal, gives
// "You will be reminded at the 5th day if it is a Monday in May .", which CleanUp turns into "...
// in May.".
wstring English(const Inputs& in) {
    const DayConditionForm& f = in.form;
    wstring s = L"You will be reminded ";
    bool weekdaysSaid = false;
    // The day part has four cases: days off, a day range, one day that also names a single weekday
    // (the weekday is then said here), and one day alone.
    if (!f.dayOn)
        s += L"every ";
    else if (!in.daysEqual)
        s += L"from the " + in.Word(in.d0) + L" to the " + in.Word(in.d1) + L" ";
    else if (f.weekdayOn && in.weekdaysEqual) {
        // The sentence's own end supplies the full stop (a "." here doubled it).
        s += L"at the " + in.Word(in.d0) + L" day if it is a " + in.w0;
        weekdaysSaid = true;
    } else
        s += L"at the " + in.Word(in.d0) + L" ";
    if (!weekdaysSaid) {
        if (!f.weekdayOn)
            Append(s, L"day");
        else if (in.weekdaysEqual)
            Append(s, (f.dayOn ? L"on " : L"") + in.w0);
        else
            Append(s, L"day from " + in.w0 + L" to " + in.w1);
    }
    // Year and month phrases are appended without Append, so each carries its own leading blank.
    if (f.yearOn)
        s += in.yearsEqual ? L" in the year " + in.y0
                           : L" in the years between " + in.y0 + L" and " + in.y1;
    if (f.monthOn) s += in.monthsEqual ? L" in " + in.m0 : L" from " + in.m0 + L" to " + in.m1;
    return s + L" .";
}

// E.g. day 1 from the start alone gives "Sie werden am  ersten Tag erinnert.", and CleanUp removes
// its double blank.
wstring German(const Inputs& in) {
    const DayConditionForm& f = in.form;
    wstring s = L"Sie werden ";
    bool weekdaysSaid = false;
    if (!f.dayOn)
        s += L"an jedem ";
    else if (!in.daysEqual)
        s += L"vom " + in.Word(in.d0) + L" bis zum " + in.Word(in.d1);
    else if (f.weekdayOn && in.weekdaysEqual) {
        // A single weekday with a single day reads "am Montag, den 5. ", so the weekday is not
        // repeated below.
        s += L"am " + in.w0 + L", den " + in.Word(in.d0);
        weekdaysSaid = true;
    } else
        s += L"am " + in.Word(in.d0);
    if (!weekdaysSaid) {
        if (!f.weekdayOn)
            Append(s, L"Tag");
        else if (in.weekdaysEqual)
            Append(s, (f.dayOn ? L"am " : L"") + in.w0);
        else
            Append(s, L"Tag von " + in.w0 + L" bis " + in.w1);
    }
    if (f.yearOn)
        s += in.yearsEqual ? L" im Jahr " + in.y0
                           : L" in den Jahren von " + in.y0 + L" bis " + in.y1;
    if (f.monthOn) s += in.monthsEqual ? L" im " + in.m0 : L" von " + in.m0 + L" bis " + in.m1;
    return s + L" erinnert.";
}

// Dutch, French, Swedish and Spanish: start + day + month + year + weekday + end.
struct PartPatterns {
    // The fragments in the order the initialisers below give them; Fill fills their {0} and {1}.
    // monthsOffOnlyWithDays decides whether monthsOff is said when the day range is off.
    const wchar_t *start, *daysOff, *oneDay, *twoDays, *twoMonths, *oneMonth, *monthsOff;
    bool monthsOffOnlyWithDays;
    const wchar_t *twoYears, *oneYear, *twoWeekdays, *oneWeekday, *end, *nothing;
};

// clang-format off
constexpr PartPatterns kDutch{L"U wordt ", L"elke dag", L"aan de {0} dag ", L"van de {0} tot en met de {1} dag ",
    L" van {0} tot en met {1}", L" in de maand {0} ", L" van elke maand ", true,
    L" van het jaar {0} tot en met {1}", L"van het jaar {0} ", L" als hij tussen {0} en {1} ligt",
    L" als hij een {0} is", L" herinnerd.", L"U wordt elke dag herinnerd."};
constexpr PartPatterns kFrench{L"Vous êtes rappelé ", L"tous les jours", L"le {0} jour ", L"du {0} au {1} jour ",
    L" de {0} à {1}", L" dans le mois de {0} ", L" de tous les mois ", true,
    L" de l'année {0} à l'année {1}", L"de l'année {0} ", L" entre {0} et {1}", L" le {0}", L".",
    L"Vous êtes rappelé tous les jours."};
constexpr PartPatterns kSwedish{L"Du blir påmind ", L"varje dag", L"den {0} ", L"från den {0} till {1} ",
    L" från {0} till {1}", L" i {0} ", L"", true,
    L" mellan år {0} och {1}", L"år {0} ", L", om det är från {0} till {1}", L", om det är en {0}", L".",
    L"Du blir påmind varje dag."};
// Spanish is the one table with monthsOffOnlyWithDays false, so " de cada mes " is said even when
// the days are off.
constexpr PartPatterns kSpanish{L"Le recuerda ", L"cada día", L"el {0} día ", L"los días {0} a {1}",
    L" de los meses {0} a {1}", L" de {0} ", L" de cada mes ", false,
    L" de los años {0} a {1}", L"del año {0} ", L", que sea {0} a {1}", L", que sea {0}", L".",
    L"Le recuerda cada día."};
// clang-format on

wstring FromParts(const Inputs& in, const PartPatterns& p) {
    const DayConditionForm& f = in.form;
    // With nothing ticked, the whole sentence is the table's fixed one.
    if (in.NothingTicked()) return p.nothing;
    wstring day = p.daysOff, month, year, weekday;
    if (f.dayOn)
        day = in.daysEqual ? Fill(p.oneDay, in.Word(in.d0))
                           : Fill(p.twoDays, in.Word(in.d0), in.Word(in.d1));
    if (f.monthOn) {
        if (!in.monthsEqual) {
            month = Fill(p.twoMonths, in.m0, in.m1);
        } else if (in.language == SummaryLanguage::Swedish && f.dayOn && day.ends_with(L" dag ")) {
            // "den 5:e maj" rather than "den 5:e dag i maj".
            day.resize(day.size() - 4);
            // Cutting four characters drops "dag " and keeps the blank before it; CleanUp removes
            // the double blank against the month name.
            month = L" " + in.m0 + L" ";
        } else {
            month = Fill(p.oneMonth, in.m0);
        }
    } else if (f.dayOn || !p.monthsOffOnlyWithDays) {
        month = p.monthsOff;
    }
    if (f.yearOn) year = in.yearsEqual ? Fill(p.oneYear, in.y0) : Fill(p.twoYears, in.y0, in.y1);
    if (f.weekdayOn)
        weekday = in.weekdaysEqual ? Fill(p.oneWeekday, in.w0) : Fill(p.twoWeekdays, in.w0, in.w1);
    wstring s = p.start;
    // The parts always come in this order; an empty part adds nothing.
    for (const wstring* part : {&day, &month, &year, &weekday}) Append(s, *part);
    Append(s, p.end);
    return s;
}

wstring Polish(const Inputs& in) {
    const DayConditionForm& f = in.form;
    // daily puts "codziennie" in front. A single day clears it and a weekday pair sets it again,
    // so one day with weekdays Monday to Friday still reads "codziennie".
    bool daily = true;
    wstring day, month, year, weekday;
    if (f.dayOn) {
        if (in.daysEqual) {
            day = L"każdego ";
            if (!f.daysFromEnd)
                day += Num(in.d0) + L". dnia miesiąca";
            else if (in.d0 == 1)
                day += L"ostatniego dnia miesiąca";
            else
                day += L"w ostatnie " + Num(in.d0) + L" dni";
            daily = false;
        } else if (!f.daysFromEnd) {
            day = L"w okresie od " + Num(in.d0) + L". do " + Num(in.d1) + L". dnia";
        } else if (in.d0 == 1 || in.d1 == 1) {
            // The range reaches the last day: "in the last n days".
            day = L"w ostatnie " + Num(in.d0 == 1 ? in.d1 : in.d0) + L". dni";
        } else {
            // A from-end range not reaching the last day, e.g. boxes 5 and 3, gives "w ciągu
            // ostatnich 5. do 3. dni".
            day = L"w ciągu ostatnich " + Num(in.d0) + L". do " + Num(in.d1) + L". dni";
        }
    }
    if (f.monthOn)
        month = in.monthsEqual ? L" w miesiącu " + in.m0 + L" "
                               : L" w miesiącach " + in.m0 + L" - " + in.m1;
    if (f.yearOn)
        year = in.yearsEqual ? L"w " + in.y0 + L" roku" : L" w latach " + in.y0 + L" - " + in.y1;
    if (f.weekdayOn) {
        daily = !in.weekdaysEqual;
        weekday = in.weekdaysEqual ? L" co " + in.w0 : L" w dniach " + in.w0 + L" - " + in.w1;
    }
    wstring s = L"Przypomnienie będzie pokazane ";
    if (daily) s += L"codziennie ";
    for (const wstring* part : {&day, &month, &year, &weekday}) Append(s, *part);
    return s + L".";
}

wstring Romanian(const Inputs& in) {
    const DayConditionForm& f = in.form;
    wstring s = L"Vi se va reaminti ";
    // " zilnic" is said only when the day range is off; CleanUp removes the double blank it leaves
    // after "reaminti ".
    if (!f.dayOn) s += L" zilnic";
    wstring day, month, year, weekday;
    if (f.dayOn) {
        const wstring ending = f.daysFromEnd ? L" de la sfîrşitul lunii " : L" ";
        day = in.daysEqual ? L"în " + in.Word(in.d0) + ending
                           : L"din " + in.Word(in.d0) + L" pînă în " + in.Word(in.d1) + ending;
    }
    if (f.monthOn)
        month = in.monthsEqual ? L" în " + in.m0 + L" "
                               : L" în lunile dintre " + in.m0 + L" şi " + in.m1 + L" ";
    if (f.yearOn)
        year = in.yearsEqual ? L"în anul " + in.y0 + L" "
                             : L" în anii dintre " + in.y0 + L" şi " + in.y1;
    if (f.weekdayOn)
        weekday = in.weekdaysEqual ? L" dacă este " + in.w0 : L" de " + in.w0 + L" pînă " + in.w1;
    for (const wstring* part : {&day, &month, &year, &weekday}) Append(s, *part);
    return s + L".";
}

}  // namespace

// germanMode wins over the offset; 400 and any unlisted offset give English.
SummaryLanguage SummaryLanguageFor(bool germanMode, int offset) {
    if (germanMode) return SummaryLanguage::German;
    switch (offset) {
        case 1900:
            return SummaryLanguage::French;
        case 3900:
            return SummaryLanguage::Polish;
        case 5900:
            return SummaryLanguage::Dutch;
        case 7900:
            return SummaryLanguage::Swedish;
        case 9900:
            return SummaryLanguage::Spanish;
        case 11900:
            return SummaryLanguage::Romanian;
        default:
            return SummaryLanguage::English;
    }
}

DaySummary BuildDaySummary(const DayConditionForm& form, SummaryLanguage language,
                           const LocaleNames& names) {
    // Locale weekdays count from 1, the form's positions from 0.
    auto weekdayName = [&](int position) { return names.WeekdayName(position + 1); };
    // Aggregate initialisation: the values must stay in the order of Inputs' members.
    const Inputs in{form,
                    language,
                    BoxNumber(form.day[0]),
                    BoxNumber(form.day[1]),
                    MonthText(names, form.month[0]),
                    MonthText(names, form.month[1]),
                    form.year[0],
                    form.year[1],
                    weekdayName(form.weekday[0]),
                    weekdayName(form.weekday[1]),
                    form.day[0] == form.day[1],
                    form.month[0] == form.month[1],
                    form.year[0] == form.year[1],
                    form.weekday[0] == form.weekday[1]};
    wstring sentence;
    switch (language) {
        case SummaryLanguage::German:
            sentence = German(in);
            break;
        case SummaryLanguage::English:
            sentence = English(in);
            break;
        case SummaryLanguage::Dutch:
            sentence = FromParts(in, kDutch);
            break;
        case SummaryLanguage::French:
            sentence = FromParts(in, kFrench);
            break;
        case SummaryLanguage::Swedish:
            sentence = FromParts(in, kSwedish);
            break;
        case SummaryLanguage::Spanish:
            sentence = FromParts(in, kSpanish);
            break;
        case SummaryLanguage::Polish:
            sentence = Polish(in);
            break;
        case SummaryLanguage::Romanian:
            sentence = Romanian(in);
            break;
    }
    DaySummary summary;
    // Every language's sentence passes CleanUp, so the builders may leave doubled blanks and
    // blanks before punctuation.
    summary.sentence = CleanUp(std::move(sentence));
    // A single date means day, month and year on with equal halves; the weekday is not considered.
    summary.simpleCondition = form.dayOn && form.monthOn && form.yearOn && in.daysEqual &&
                              in.monthsEqual && in.yearsEqual;
    return summary;
}

// A value outside the listed languages falls through to English.
wstring DaySummaryHeading(SummaryLanguage language) {
    switch (language) {
        case SummaryLanguage::German:
            return L"Aktuelle Eintellung:";
        case SummaryLanguage::English:
            return L"Current selection:";
        case SummaryLanguage::Polish:
            return L"Aktualne ustawienie:";
        case SummaryLanguage::Romanian:
            return L"Selecţia curentă:";
        case SummaryLanguage::Dutch:
            return L"Actuele instelling:";
        case SummaryLanguage::French:
            return L"Option actuelle:";
        case SummaryLanguage::Swedish:
            return L"Aktiv markering:";
        case SummaryLanguage::Spanish:
            return L"Selección actual:";
    }
    return L"Current selection:";
}

wstring PolishSimpleConditionHint() {
    return L"To jest bardzo prosty warunek. Znacznie szybciej i łatwiej zdefiniujesz go wracając "
           L"do "
           L"poprzedniej zakładki. Kliknij przycisk 'Wstecz'.";
}

}  // namespace vp
