/*
 * Checks the day-condition summary. BuildDaySummary turns the settings page's form state into a
 * sentence in one of eight languages and flags whether the form describes a single fixed date.
 * Fixed locale tables supply month and weekday names, and a small builder fills the form the way
 * ticking boxes would. Further tests pin the language SummaryLanguageFor picks and the headings.
 * They also require that half-typed boxes still yield a sentence without doubled spaces.
 */
#include "remind/day_summary.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// Every hand-built locale shares the dotted day-month-year order; only their names differ.
FixedLocaleNames Names(std::array<std::wstring, 12> months, std::array<std::wstring, 7> days) {
    return FixedLocaleNames(std::move(months), std::move(days),
                            FixedLocaleNames::DateOrder::DayMonthYearDots);
}

// These are namespace-scope constants, so the raw pointers stored in SummaryCase stay valid for
// the whole run.
const FixedLocaleNames kEnglish = FixedLocaleNames::English();
const FixedLocaleNames kGerman = FixedLocaleNames::German();
const FixedLocaleNames kDutch =
    Names({L"januari", L"februari", L"maart", L"april", L"mei", L"juni", L"juli", L"augustus",
           L"september", L"oktober", L"november", L"december"},
          {L"maandag", L"dinsdag", L"woensdag", L"donderdag", L"vrijdag", L"zaterdag", L"zondag"});
const FixedLocaleNames kFrench =
    Names({L"janvier", L"février", L"mars", L"avril", L"mai", L"juin", L"juillet", L"août",
           L"septembre", L"octobre", L"novembre", L"décembre"},
          {L"lundi", L"mardi", L"mercredi", L"jeudi", L"vendredi", L"samedi", L"dimanche"});
const FixedLocaleNames kSwedish =
    Names({L"januari", L"februari", L"mars", L"april", L"maj", L"juni", L"juli", L"augusti",
           L"september", L"oktober", L"november", L"december"},
          {L"måndag", L"tisdag", L"onsdag", L"torsdag", L"fredag", L"lördag", L"söndag"});
const FixedLocaleNames kSpanish =
    Names({L"enero", L"febrero", L"marzo", L"abril", L"mayo", L"junio", L"julio", L"agosto",
           L"septiembre", L"octubre", L"noviembre", L"diciembre"},
          {L"lunes", L"martes", L"miércoles", L"jueves", L"viernes", L"sábado", L"domingo"});
const FixedLocaleNames kPolish =
    Names({L"styczeń", L"luty", L"marzec", L"kwiecień", L"maj", L"czerwiec", L"lipiec", L"sierpień",
           L"wrzesień", L"październik", L"listopad", L"grudzień"},
          {L"poniedziałek", L"wtorek", L"środa", L"czwartek", L"piątek", L"sobota", L"niedziela"});
const FixedLocaleNames kRomanian =
    Names({L"ianuarie", L"februarie", L"martie", L"aprilie", L"mai", L"iunie", L"iulie", L"august",
           L"septembrie", L"octombrie", L"noiembrie", L"decembrie"},
          {L"luni", L"marţi", L"miercuri", L"joi", L"vineri", L"sâmbătă", L"duminică"});

// Builders for the page's state.
struct Form {
    // Each builder method ticks its group and sets both ends; chained calls accumulate on the same
    // form, and unticked groups keep their defaults.
    DayConditionForm form;
    // With fromEnd the numbers count back from the month's end, 01 being the last day: Days("05",
    // "01", true) reads as from the 5th last to the last day.
    Form& Days(const wchar_t* from, const wchar_t* to, bool fromEnd = false) {
        form.dayOn = true;
        form.day[0] = from;
        form.day[1] = to;
        form.daysFromEnd = fromEnd;
        return *this;
    }
    Form& Months(const wchar_t* from, const wchar_t* to) {
        form.monthOn = true;
        form.month[0] = from;
        form.month[1] = to;
        return *this;
    }
    Form& Years(const wchar_t* from, const wchar_t* to) {
        form.yearOn = true;
        form.year[0] = from;
        form.year[1] = to;
        return *this;
    }
    // Stores zero-based indexes, so Weekdays(6, 6) stores 5, which the sentences render as
    // Saturday.
    Form& Weekdays(int from, int to) {  // 1 Monday .. 7 Sunday
        form.weekdayOn = true;
        form.weekday[0] = from - 1;
        form.weekday[1] = to - 1;
        return *this;
    }
};

// names is a non-owning pointer to one of the constant locales above.
struct SummaryCase {
    SummaryLanguage language;
    const LocaleNames* names;
    DayConditionForm form;
    const wchar_t* expected;
};

// Every language is first checked with nothing ticked, then with combinations. English ordinals
// follow 1st, 21st, 23rd, with 11th as the exception. German spells out the first day but writes
// '5.' for the others, and its all-fields case puts the year phrase before the month phrase.
TEST(DaySummary, Sentences) {
    using L = SummaryLanguage;
    const SummaryCase cases[] = {
        // Nothing ticked.
        {L::German, &kGerman, {}, L"Sie werden an jedem Tag erinnert."},
        {L::English, &kEnglish, {}, L"You will be reminded every day."},
        {L::Dutch, &kDutch, {}, L"U wordt elke dag herinnerd."},
        {L::French, &kFrench, {}, L"Vous êtes rappelé tous les jours."},
        {L::Swedish, &kSwedish, {}, L"Du blir påmind varje dag."},
        {L::Spanish, &kSpanish, {}, L"Le recuerda cada día."},
        {L::Polish, &kPolish, {}, L"Przypomnienie będzie pokazane codziennie."},
        {L::Romanian, &kRomanian, {}, L"Vi se va reaminti zilnic."},

        // English.
        {L::English, &kEnglish, Form().Days(L"05", L"01", true).form,
         L"You will be reminded from the 5th last to the last day."},
        {L::English, &kEnglish, Form().Days(L"21", L"23").form,
         L"You will be reminded from the 21st to the 23rd day."},
        {L::English, &kEnglish, Form().Days(L"11", L"11").Months(L"04", L"04").form,
         L"You will be reminded at the 11th day in April."},
        {L::English, &kEnglish, Form().Weekdays(1, 5).Years(L"2005", L"2007").form,
         L"You will be reminded every day from Monday to Friday in the years between 2005 and "
         L"2007."},
        {L::English, &kEnglish,
         Form().Days(L"05", L"05").Weekdays(6, 6).Years(L"2005", L"2005").form,
         L"You will be reminded at the 5th day if it is a Saturday in the year 2005."},
        {L::English, &kEnglish, Form().Days(L"01", L"05").Weekdays(1, 1).Months(L"11", L"02").form,
         L"You will be reminded from the 1st to the 5th on Monday from November to February."},

        // German.
        {L::German, &kGerman,
         Form().Days(L"01", L"05").Months(L"04", L"04").Years(L"2005", L"2005").form,
         L"Sie werden vom ersten bis zum 5. Tag im Jahr 2005 im April erinnert."},
        {L::German, &kGerman, Form().Days(L"05", L"05").Weekdays(6, 6).form,
         L"Sie werden am Samstag, den 5. erinnert."},
        {L::German, &kGerman, Form().Days(L"05", L"01", true).form,
         L"Sie werden vom 5. letzten bis zum letzten Tag erinnert."},
        {L::German, &kGerman, Form().Weekdays(5, 1).Months(L"03", L"05").form,
         L"Sie werden an jedem Tag von Freitag bis Montag von März bis Mai erinnert."},
        {L::German, &kGerman, Form().Days(L"02", L"02", true).form,
         L"Sie werden am vorletzten Tag erinnert."},

        // Dutch.
        {L::Dutch, &kDutch, Form().Months(L"11", L"02").form,
         L"U wordt elke dag van november tot en met februari herinnerd."},
        {L::Dutch, &kDutch, Form().Days(L"02", L"02", true).form,
         L"U wordt aan de voorlaatste dag van elke maand herinnerd."},
        {L::Dutch, &kDutch, Form().Years(L"2005", L"2005").form,
         L"U wordt elke dag van het jaar 2005 herinnerd."},
        {L::Dutch, &kDutch, Form().Days(L"01", L"07").Weekdays(1, 1).form,
         L"U wordt van de eerste tot en met de 7e dag van elke maand als hij een maandag is "
         L"herinnerd."},

        // French.
        {L::French, &kFrench, Form().Days(L"01", L"01", true).form,
         L"Vous êtes rappelé le dernier jour de tous les mois."},
        {L::French, &kFrench, Form().Days(L"01", L"03").Months(L"05", L"05").form,
         L"Vous êtes rappelé du 1er au 3ème jour dans le mois de mai."},
        {L::French, &kFrench, Form().Days(L"04", L"04", true).Weekdays(2, 4).form,
         L"Vous êtes rappelé le 4ème dernier jour de tous les mois entre mardi et jeudi."},

        // Swedish.
        {L::Swedish, &kSwedish, Form().Days(L"05", L"05").Months(L"05", L"05").form,
         L"Du blir påmind den 5:e maj."},
        {L::Swedish, &kSwedish, Form().Days(L"01", L"01", true).Months(L"05", L"05").form,
         L"Du blir påmind den sista dagen i maj."},
        {L::Swedish, &kSwedish, Form().Days(L"21", L"22").form,
         L"Du blir påmind från den 21:a dag till 22:a dag."},
        {L::Swedish, &kSwedish, Form().Days(L"11", L"12").Weekdays(6, 7).form,
         L"Du blir påmind från den 11:e dag till 12:e dag, om det är från lördag till söndag."},
        {L::Swedish, &kSwedish, Form().Years(L"2005", L"2006").form,
         L"Du blir påmind varje dag mellan år 2005 och 2006."},

        // Spanish.
        {L::Spanish, &kSpanish, Form().Days(L"01", L"05").Weekdays(1, 5).form,
         L"Le recuerda los días primero a 5° de cada mes, que sea lunes a viernes."},
        {L::Spanish, &kSpanish, Form().Days(L"02", L"02", true).Years(L"2005", L"2005").form,
         L"Le recuerda el penúltimo día de cada mes del año 2005."},

        // Polish.
        {L::Polish, &kPolish, Form().Days(L"05", L"05").Years(L"2005", L"2005").form,
         L"Przypomnienie będzie pokazane każdego 5. dnia miesiąca w 2005 roku."},
        {L::Polish, &kPolish, Form().Days(L"01", L"01", true).form,
         L"Przypomnienie będzie pokazane każdego ostatniego dnia miesiąca."},
        {L::Polish, &kPolish, Form().Days(L"05", L"01", true).form,
         L"Przypomnienie będzie pokazane codziennie w ostatnie 5. dni."},
        {L::Polish, &kPolish, Form().Days(L"05", L"02", true).form,
         L"Przypomnienie będzie pokazane codziennie w ciągu ostatnich 5. do 2. dni."},
        {L::Polish, &kPolish, Form().Days(L"01", L"10").Months(L"03", L"05").form,
         L"Przypomnienie będzie pokazane codziennie w okresie od 1. do 10. dnia w miesiącach "
         L"marzec - maj."},
        {L::Polish, &kPolish, Form().Weekdays(3, 3).form,
         L"Przypomnienie będzie pokazane co środa."},
        {L::Polish, &kPolish, Form().Days(L"05", L"05").Weekdays(1, 5).form,
         L"Przypomnienie będzie pokazane codziennie każdego 5. dnia miesiąca w dniach poniedziałek "
         L"- piątek."},

        // Romanian.
        {L::Romanian, &kRomanian, Form().Days(L"05", L"01", true).form,
         L"Vi se va reaminti din ziua a 5-a pînă în ultima zi de la sfîrşitul lunii."},
        {L::Romanian, &kRomanian, Form().Months(L"05", L"05").form,
         L"Vi se va reaminti zilnic în mai."},
        {L::Romanian, &kRomanian, Form().Years(L"2005", L"2005").form,
         L"Vi se va reaminti zilnic în anul 2005."},
        {L::Romanian, &kRomanian,
         Form().Days(L"03", L"03").Months(L"01", L"03").Weekdays(1, 2).form,
         L"Vi se va reaminti în ziua a 3-a în lunile dintre ianuarie şi martie de luni pînă "
         L"marţi."},
    };
    // The whole sentence is compared exactly, so spacing and final punctuation count; the language
    // number identifies a failing case.
    for (const SummaryCase& c : cases) {
        EXPECT_EQ(BuildDaySummary(c.form, c.language, *c.names).sentence, c.expected)
            << "language " << static_cast<int>(c.language);
    }
}

// simpleCondition is expected only when day, month and year are all ticked with equal ends; a year
// range, an unticked year or an empty form each clear it.
TEST(DaySummary, SimpleConditionNeedsDayMonthAndYearEachEqual) {
    Form simple;
    simple.Days(L"05", L"05").Months(L"04", L"04").Years(L"2005", L"2005");
    EXPECT_TRUE(BuildDaySummary(simple.form, SummaryLanguage::Polish, kPolish).simpleCondition);
    // Copies the builder, so each variant differs from the simple case in one thing only.
    Form range = simple;
    range.Years(L"2005", L"2006");
    EXPECT_FALSE(BuildDaySummary(range.form, SummaryLanguage::Polish, kPolish).simpleCondition);
    Form noYear = simple;
    noYear.form.yearOn = false;
    EXPECT_FALSE(BuildDaySummary(noYear.form, SummaryLanguage::Polish, kPolish).simpleCondition);
    EXPECT_FALSE(
        BuildDaySummary(DayConditionForm{}, SummaryLanguage::Polish, kPolish).simpleCondition);
}

// Passing true gives German whatever the number; with false, the number alone picks the language,
// as these pinned values show.
TEST(DaySummary, LanguagesAndHeadings) {
    EXPECT_EQ(SummaryLanguageFor(true, 400), SummaryLanguage::German);
    EXPECT_EQ(SummaryLanguageFor(false, 400), SummaryLanguage::English);
    EXPECT_EQ(SummaryLanguageFor(false, 1900), SummaryLanguage::French);
    EXPECT_EQ(SummaryLanguageFor(false, 3900), SummaryLanguage::Polish);
    EXPECT_EQ(SummaryLanguageFor(false, 5900), SummaryLanguage::Dutch);
    EXPECT_EQ(SummaryLanguageFor(false, 7900), SummaryLanguage::Swedish);
    EXPECT_EQ(SummaryLanguageFor(false, 9900), SummaryLanguage::Spanish);
    EXPECT_EQ(SummaryLanguageFor(false, 11900), SummaryLanguage::Romanian);
    EXPECT_EQ(DaySummaryHeading(SummaryLanguage::German), L"Aktuelle Eintellung:");
    EXPECT_EQ(DaySummaryHeading(SummaryLanguage::Romanian), L"Selecţia curentă:");
    EXPECT_EQ(DaySummaryHeading(SummaryLanguage::Spanish), L"Selección actual:");
}

// Boxes in the middle of typing (empty, one digit, a month out of range) still give a sentence.
TEST(DaySummary, HalfTypedBoxesNeverBreakTheSentence) {
    // An empty start day, a one-digit end day, month 13 and a one-digit year mimic boxes in the
    // middle of an edit.
    Form typing;
    typing.Days(L"", L"3").Months(L"13", L"").Years(L"2", L"");
    for (auto language :
         {SummaryLanguage::German, SummaryLanguage::English, SummaryLanguage::Polish,
          SummaryLanguage::Romanian, SummaryLanguage::Swedish}) {
        // The names table stays English for every language, since only non-emptiness and the
        // absence of double spaces are asserted.
        const std::wstring sentence = BuildDaySummary(typing.form, language, kEnglish).sentence;
        EXPECT_FALSE(sentence.empty());
        EXPECT_EQ(sentence.find(L"  "), std::wstring::npos) << static_cast<int>(language);
    }
}

}  // namespace
}  // namespace vp
