#pragma once
// UserLocale: the user's clock and calendar settings as the interface asks for them, read from a
// locale (the system's: LC_TIME, else LANG): a 24-hour clock unless the short time pattern shows
// AM/PM, the week's first day, and the short date pattern (at most 80 characters; "M/d/yyyy" when
// the locale has none).
#include <QLocale>

#include <string>

namespace UserLocale {

bool is24Hour(const QLocale& locale);
bool weekFromMonday(const QLocale& locale);
std::string dateFormat(const QLocale& locale);

} // namespace UserLocale
