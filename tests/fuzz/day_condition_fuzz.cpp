// Stored day conditions are outside input (the registry, imported export files): any text on any
// date is tested without a crash, and whatever the page makes of it validates to a condition
// that loads and validates again to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "remind/calendar.h"
#include "remind/day_condition.h"
#include "remind/day_condition_form.h"
#include "remind/day_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first three bytes pick the day the condition is tested on.
    vp::LocalDateTime today;
    today.year = 1995 + data[0] % 40;
    today.month = 1 + data[1] % 12;
    today.day = 1 + data[2] % vp::cal::DaysInMonth(today.year, today.month);
    const std::wstring condition(data + 3, data + size);

    (void)vp::MatchesToday(condition, today, L"23.04.2005");
    (void)vp::EndOfMonthStatus(condition.substr(0, 2), today);

    vp::DayConditionForm form = vp::NewDayConditionForm(today);
    vp::LoadDayCondition(form, condition);
    static const vp::FixedLocaleNames names = vp::FixedLocaleNames::English();
    for (int language = 0; language < 8; ++language)
        (void)vp::BuildDaySummary(form, static_cast<vp::SummaryLanguage>(language), names);
    const auto validated = vp::ValidateDayCondition(form, today);
    if (!validated) return 0;
    if (*validated != L"1" && validated->size() != 25) __builtin_trap();

    vp::DayConditionForm again = vp::NewDayConditionForm(today);
    vp::LoadDayCondition(again, *validated);
    const auto revalidated = vp::ValidateDayCondition(again, today);
    if (!revalidated || *revalidated != *validated) __builtin_trap();
    (void)vp::MatchesToday(*validated, today, L"");
    return 0;
}
