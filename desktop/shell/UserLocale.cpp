/*
 * Derives the clock, week and date settings from a QLocale's short formats and first weekday.
 */
#include "UserLocale.h"

namespace UserLocale {

namespace {

// Whether a date-time pattern shows the AM/PM marker outside quoted text.
bool showsAmPm(const QString& pattern)
{
    // "h:mm AP" gives true and "HH:mm" false. A doubled quote flips the flag twice and so changes
    // nothing.
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

} // namespace

bool is24Hour(const QLocale& locale)
{
    return !showsAmPm(locale.timeFormat(QLocale::ShortFormat));
}

bool weekFromMonday(const QLocale& locale)
{
    return locale.firstDayOfWeek() == Qt::Monday;
}

std::string dateFormat(const QLocale& locale)
{
    // The cut counts UTF-16 units, so the UTF-8 result can be longer than 80 bytes.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat).left(80);
    return pattern.isEmpty() ? std::string("M/d/yyyy") : pattern.toStdString();
}

} // namespace UserLocale
