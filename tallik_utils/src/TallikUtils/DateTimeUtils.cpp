/*
 * Turns times, dates and durations into English display text. The clock preferences come from a
 * replaceable provider, are read when first needed and then kept in a cache that the 12/24-hour,
 * week-start and date-pattern calls share. The variants taking seconds or milliseconds convert to
 * QDateTime and hand over to the QDateTime ones, so the rules for months, years and clock format
 * sit in one place. Durations and times of day are plain integer arithmetic and involve no time
 * zone.
 */
#include "TallikUtils/DateTimeUtils.h"

#include "TallikUtils/TextUtils.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <stdexcept>

namespace TallikUtils {

namespace {

constexpr int64_t msPerMinute = 60'000;
constexpr int64_t msPerHour = 3'600'000;
constexpr int64_t msPerDay = 86'400'000;

constexpr std::array<const char*, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

// A function-local static is built on first call, so a provider can be installed even from another
// file's static initializer.
std::function<SystemClockSettings()>& provider()
{
    static std::function<SystemClockSettings()> p;
    return p;
}

// Empty means not read yet, which is different from having read the defaults.
std::optional<SystemClockSettings>& cached()
{
    static std::optional<SystemClockSettings> s;
    return s;
}

const SystemClockSettings& settings()
{
    auto& s = cached();
    // The provider runs once per installation; a later change of the system's preferences shows
    // only after setSettingsProvider() is called again. That call also ends the life of the
    // returned reference.
    if (!s) s = provider() ? provider()() : SystemClockSettings{};
    return *s;
}

// Non-negative remainder.
int64_t mod(int64_t a, int64_t b)
{
    return ((a % b) + b) % b;
}

// Lets callers leave out the reference time: a default-constructed QDateTime is invalid and
// becomes the current time.
QDateTime orNow(const QDateTime& t)
{
    return t.isValid() ? t : QDateTime::currentDateTime();
}

} // namespace

void DateTimeUtils::setSettingsProvider(std::function<SystemClockSettings()> p)
{
    provider() = std::move(p);
    // Without this reset, values read from the earlier provider or the defaults would stay in
    // force.
    cached().reset();
}

bool DateTimeUtils::hasSettingsProvider()
{
    return static_cast<bool>(provider());
}

bool DateTimeUtils::is24H()
{
    return settings().is24Hour;
}

bool DateTimeUtils::isWeekStartFromMonday()
{
    return settings().weekStartsMonday;
}

QLocale DateTimeUtils::locale()
{
    // Fixed rather than taken from the system, so that AM/PM and other locale text match the
    // English month names used here.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString DateTimeUtils::timeFormatter()
{
    return is24H() ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
}

QString DateTimeUtils::dateFormatter()
{
    return settings().shortDatePattern;
}

QString DateTimeUtils::fullDateFormatter()
{
    return QStringLiteral("MMMM d, yyyy");
}

QString DateTimeUtils::formatTime(const QDateTime& time)
{
    return locale().toString(time.toLocalTime(), timeFormatter());
}

QString DateTimeUtils::formatTimeSec(int64_t seconds)
{
    return formatTime(QDateTime::fromSecsSinceEpoch(seconds));
}

QString DateTimeUtils::formatDateByDT(const QDateTime& time, bool alwaysShowYear, bool isShort, const QDateTime& now)
{
    const QDate date = time.toLocalTime().date();
    QString month = QLatin1String(monthNames[date.month() - 1]);
    // The first three letters serve as the short form: "September" becomes "Sep".
    if (isShort) month.truncate(3);
    QString text = month + u' ' + QString::number(date.day());
    if (alwaysShowYear || isYearPassed(time, now)) text += QStringLiteral(", ") + QString::number(date.year());
    return text;
}

QString DateTimeUtils::formatDateSec(int64_t seconds)
{
    return formatDateByDT(QDateTime::fromSecsSinceEpoch(seconds), true);
}

QString DateTimeUtils::formatDateAndTime(const QDateTime& time)
{
    return formatDateByDT(time) + QStringLiteral(", ") + formatTime(time);
}

QString DateTimeUtils::formatDateAndTimeSec(int64_t seconds)
{
    return formatDateAndTime(QDateTime::fromSecsSinceEpoch(seconds));
}

QString DateTimeUtils::formatDateOrTime(const QDateTime& time)
{
    // Today's times show as a clock time, other days with the short month and, once old enough,
    // the year.
    if (isToday(time, QDateTime::currentDateTime())) return formatTime(time);
    return formatDateByDT(time, false, true);
}

QString DateTimeUtils::formatDateOrTimeMS(int64_t milliseconds)
{
    return formatDateOrTime(QDateTime::fromMSecsSinceEpoch(milliseconds));
}

bool DateTimeUtils::isToday(const QDateTime& time, const QDateTime& reference)
{
    return time.toLocalTime().date() == reference.toLocalTime().date();
}

bool DateTimeUtils::isYearPassed(const QDateTime& time, const QDateTime& reference)
{
    const int64_t diff = orNow(reference).toMSecsSinceEpoch() - time.toMSecsSinceEpoch();
    // Integer division counts whole days, so the result turns true at 366 full days; 365 days and
    // 23 hours is still false. A time after the reference gives a negative difference and is
    // false.
    return diff / msPerDay > 365;
}

QString DateTimeUtils::formatMoment(int64_t milliseconds, int64_t nowMs)
{
    if (nowMs < 0) nowMs = QDateTime::currentMSecsSinceEpoch();
    const int64_t d = nowMs - milliseconds;
    // Also catches moments in the future, whose difference is negative. From 60,000 ms on the text
    // is "1 minute ago".
    if (d < msPerMinute) return QStringLiteral("a moment ago");
    if (d < msPerHour) {
        const int64_t minutes = d / msPerMinute;
        return QString::number(minutes) +
               (minutes == 1 ? QStringLiteral(" minute ago") : QStringLiteral(" minutes ago"));
    }
    // nowMs is passed along so that the year is judged against the same reference as the age.
    if (d >= msPerDay)
        return formatDateByDT(QDateTime::fromMSecsSinceEpoch(milliseconds), false, false,
                              QDateTime::fromMSecsSinceEpoch(nowMs));
    // Here the difference lies between one hour and one day, so the count runs from 1 to 23:
    // 7,200,000 ms gives "2 hours ago".
    const int64_t hours = d / msPerHour;
    return QString::number(hours) + (hours == 1 ? QStringLiteral(" hour ago") : QStringLiteral(" hours ago"));
}

QString DateTimeUtils::formatDuration(int64_t milliseconds)
{
    // 3,725,000 ms splits into 1 hour, 2 minutes and 5 seconds. The hour part is dropped below one
    // hour and is not wrapped into days above 24.
    const int64_t hours = milliseconds / msPerHour;
    const int64_t minutes = (milliseconds % msPerHour) / msPerMinute;
    const int64_t seconds = (milliseconds % msPerMinute) / 1000;
    const QString ms = TextUtils::formatTwoDigits(minutes) + u':' + TextUtils::formatTwoDigits(seconds);
    return hours < 1 ? ms : QString::number(hours) + u':' + ms;
}

QString DateTimeUtils::formatDurationSec(int64_t seconds)
{
    // Shows the largest unit that fits and drops the rest: 90,000 s is "1 day(s)", 7,199 s is "1
    // hour(s)" and 59 s is "0 minute(s)".
    if (seconds / 86'400 >= 1) return QString::number(seconds / 86'400) + QStringLiteral(" day(s)");
    if (seconds / 3'600 < 1) return QString::number(seconds / 60) + QStringLiteral(" minute(s)");
    return QString::number(seconds / 3'600) + QStringLiteral(" hour(s)");
}

QString DateTimeUtils::dayTimeInSec2Str(int64_t secondsAfterMidnight)
{
    const auto [h, m] = secondsToTimeOfDay(secondsAfterMidnight);
    if (is24H()) return d2(h) + u':' + d2(m);
    // On the 12-hour clock hours 0 and 12 both read as 12, so they need their own cases: 1,800 s
    // is 12:30 AM and 45,000 s is 12:30 PM.
    if (h == 0) return QStringLiteral("12:") + d2(m) + QStringLiteral(" AM");
    if (h < 12) return d2(h) + u':' + d2(m) + QStringLiteral(" AM");
    if (h == 12) return QStringLiteral("12:") + d2(m) + QStringLiteral(" PM");
    return d2(h - 12) + u':' + d2(m) + QStringLiteral(" PM");
}

DateTimeUtils::TimeOfDay DateTimeUtils::secondsToTimeOfDay(int64_t secondsAfterMidnight)
{
    // The hour is not wrapped at 24, so the argument is expected to lie within one day: 86,399
    // gives 23 and 59.
    return {secondsAfterMidnight / 3'600, mod(secondsAfterMidnight, 3'600) / 60};
}

QString DateTimeUtils::convertTo24HFormat(const QString& time, bool isAm)
{
    // "\z" matches at the very end only, whereas "$" would also let a trailing newline through.
    static const QRegularExpression form(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]\\z"));
    if (!form.match(time).hasMatch())
        throw std::invalid_argument("Invalid time string passed to convertTo24HFormat. 12-hour 10:01 format supported "
                                    "only. You passed: " +
                                    time.toStdString());
    const qsizetype colon = time.indexOf(u':');
    int hour = time.left(colon).toInt();
    // Hours 1 to 11 PM move up by 12 and 12 AM becomes 0; 12 PM and hours from 13 on stay as they
    // are. "1:05" PM gives "13:05", "12:10" AM gives "0:10".
    if (!isAm && hour < 12)
        hour += 12;
    else if (isAm && hour == 12)
        hour = 0;
    // The hour is written without padding, so "09:30" AM comes back as "9:30"; the minutes are
    // copied unchanged.
    return QString::number(hour) + u':' + time.mid(colon + 1);
}

QString DateTimeUtils::d2(int64_t n)
{
    return TextUtils::formatTwoDigits(n);
}

} // namespace TallikUtils
