#pragma once
// Tallik::Meetings::MeetingRepeat: the repeat rule of a scheduled meeting as the create dialog
// edits it and the meeting screens read it (stored as a Code). Mask bit 0 is Sunday to bit 6
// Saturday.
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace Tallik::Meetings {

struct MeetingRepeat {
    enum Mode { everyDay = 0, everyWeek = 1, biWeekly = 2, everyMonth = 3 };
    // The stored repeat kind: none, every week on the days of the mask, every week on the start's
    // weekday, every month on the day number, on the n-th weekday or on the last weekday, every
    // second week.
    enum Code {
        NoRepeat = 0,
        OnDays = 1,
        Weekly = 2,
        MonthlyByDay = 3,
        MonthlyByWeekday = 4,
        MonthlyLastWeekday = 5,
        BiWeekly = 6,
    };
    static constexpr int kWeekdays = 62; // Monday to Friday

    bool enabled = false;
    int mode = everyWeek;
    int days = kWeekdays;
    bool monthByWeekday = true;
    bool lastWeekday = false;

    static const std::vector<QString>& repeatModes();
    // A new meeting's start: now rounded up to the next half hour (a boundary stays).
    static int64_t initialStartMs(int64_t nowMs);
    // 1..5: which occurrence of its weekday the date is in its month.
    static int weekOfMonth(const QDate& date);
    // The date is the last such weekday of its month.
    static bool isLastWeekday(const QDate& date);
    // "Sun" .. "Sat".
    static QString dayName(const QDate& date);

    int code(const QDate& start) const;
    // The dialog's fields for a stored code (NoRepeat keeps the defaults).
    static MeetingRepeat fromCode(int code, int days);
    // The line under a weekly or bi-weekly rule; empty for the others.
    static QString occursText(int code, const QDateTime& start, const QString& time);
    // The monthly options offered for start: "On day 14th", "Second Thu", "Last Thu".
    static std::vector<QString> monthlyOptions(const QDate& start);

    // The attendee changes of a save: who to remove (current, owner left out) and to add.
    struct Changes {
        std::vector<uint64_t> remove;
        std::vector<uint64_t> add;
    };
    static Changes changes(const std::vector<uint64_t>& current, const std::vector<uint64_t>& selected, uint64_t owner);
};

} // namespace Tallik::Meetings
