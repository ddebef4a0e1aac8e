// Month and weekday names and the short date as the system locale writes them. The program
// reads them from the system (remind/ui/system_locale_names.h); tests use FixedLocaleNames.
#pragma once

#include <array>
#include <string>

#include "base/clock.h"

namespace vp {

class LocaleNames {
  public:
    virtual ~LocaleNames() = default;
    virtual std::wstring MonthName(int month) const = 0;      // 1..12, full name
    virtual std::wstring WeekdayName(int weekday) const = 0;  // 1 Monday .. 7 Sunday, full name
    // The date in the system's short date format ("23.04.2005" with a German locale).
    virtual std::wstring ShortDate(const LocalDateTime& date) const = 0;
};

// Fixed names, for tests and for tools that must not depend on the machine's locale.
class FixedLocaleNames : public LocaleNames {
  public:
    enum class DateOrder { DayMonthYearDots, MonthDayYearSlashes };

    FixedLocaleNames(std::array<std::wstring, 12> months, std::array<std::wstring, 7> weekdays,
                     DateOrder order)
        : months_(std::move(months)), weekdays_(std::move(weekdays)), order_(order) {}

    static FixedLocaleNames English();
    static FixedLocaleNames German();

    std::wstring MonthName(int month) const override;
    std::wstring WeekdayName(int weekday) const override;
    std::wstring ShortDate(const LocalDateTime& date) const override;

  private:
    std::array<std::wstring, 12> months_;
    std::array<std::wstring, 7> weekdays_;
    DateOrder order_;
};

}  // namespace vp
