// Month and weekday names and the short date from the user's locale settings.
#pragma once

#include "remind/locale_names.h"

namespace vp::win {

class SystemLocaleNames : public LocaleNames {
  public:
    std::wstring MonthName(int month) const override;
    std::wstring WeekdayName(int weekday) const override;
    std::wstring ShortDate(const LocalDateTime& date) const override;
};

}  // namespace vp::win
