#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

namespace TallikUtils {

// The system's clock and calendar preferences as the UI reads them once.
struct SystemClockSettings {
    bool is24Hour = false;
    bool weekStartsMonday = false;
    QString shortDatePattern = QStringLiteral("M/d/yy");
};

// Times, dates and durations as English display texts. Times are local calendar times; seconds and
// milliseconds count from the Unix epoch. UI thread only.
class DateTimeUtils {
public:
    struct TimeOfDay {
        int64_t hour = 0;
        int64_t minute = 0;
        bool operator==(const TimeOfDay&) const = default;
    };

    // Where the preferences come from (the UI bindings install theirs). The values are read at
    // first use after this call and kept; without a provider the defaults above apply.
    static void setSettingsProvider(std::function<SystemClockSettings()> provider);
    static bool hasSettingsProvider();

    static bool is24H();
    static bool isWeekStartFromMonday();
    // The formatters are patterns of locale() (English, United States), fixed at first use.
    static QLocale locale();
    static QString timeFormatter();     // "HH:mm" or "h:mm AP"
    static QString dateFormatter();     // the system's short numeric date pattern
    static QString fullDateFormatter(); // "MMMM d, yyyy"

    static QString formatTime(const QDateTime& time);
    static QString formatTimeSec(int64_t seconds);
    // "<month> <day>", with ", <year>" when asked or when more than 365 days before now (an invalid
    // now is the current time).
    static QString formatDateByDT(const QDateTime& time, bool alwaysShowYear = false, bool isShort = false,
                                  const QDateTime& now = {});
    static QString formatDateSec(int64_t seconds);
    static QString formatDateAndTime(const QDateTime& time);
    static QString formatDateAndTimeSec(int64_t seconds);
    static QString formatDateOrTime(const QDateTime& time);
    static QString formatDateOrTimeMS(int64_t milliseconds);
    static bool isToday(const QDateTime& time, const QDateTime& reference);
    static bool isYearPassed(const QDateTime& time, const QDateTime& reference = {});
    // "a moment ago", "<n> minute(s) ago", "<n> hour(s) ago" or the date; nowMs < 0: the current time.
    static QString formatMoment(int64_t milliseconds, int64_t nowMs = -1);
    static QString formatDuration(int64_t milliseconds);
    static QString formatDurationSec(int64_t seconds);
    static QString dayTimeInSec2Str(int64_t secondsAfterMidnight);
    static TimeOfDay secondsToTimeOfDay(int64_t secondsAfterMidnight);
    // "h:mm" with hours 0-23 read as 12-hour time; throws std::invalid_argument on another form.
    static QString convertTo24HFormat(const QString& time, bool isAm);
    static QString d2(int64_t n);
};

} // namespace TallikUtils
