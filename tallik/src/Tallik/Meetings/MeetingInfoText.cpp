/*
 * Turns repeat codes, attendee states and load errors into display text. The functions keep no
 * state, and values that no case names fall to a general text.
 */
#include "Tallik/Meetings/MeetingInfoText.h"

#include "Tallik/Meetings/MeetingRepeat.h"
#include "TallikUtils/TextUtils.h"

#include <QStringList>

namespace Tallik::Meetings {

QString MeetingInfoText::occursText(int code, const QDate& start, uint32_t dayMask, bool mondayFirst)
{
    static const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QString day = MeetingRepeat::dayName(start);
    switch (code) {
    case MeetingRepeat::OnDays: {
        QStringList days;
        for (int i = 0; i < 7; ++i) {
            // Bit numbers stay Sunday-based and only the order of reading shifts: with
            // mondayFirst, i = 0 reads bit 1 and i = 6 reads bit 0. Mask 11 (bits 0, 1 and 3)
            // gives "Mon, Wed, Sun", otherwise "Sun, Mon, Wed". An empty mask gives no text at
            // all.
            const int d = mondayFirst ? (i + 1) % 7 : i;
            if (dayMask & (1u << d)) days << names[d];
        }
        return days.isEmpty() ? QString() : "Occurs every " + days.join(", ");
    }
    case MeetingRepeat::Weekly: return "Occurs every " + day;
    case MeetingRepeat::MonthlyByDay:
        return "Occurs every month on day " + TallikUtils::TextUtils::ordinal(start.day());
    case MeetingRepeat::MonthlyByWeekday: {
        static const char* nth[] = {"first", "second", "third", "fourth"};
        // Days 1 to 7 give 1, day 15 gives 21 / 7 = 3 and day 29 gives 5, which is past the end of
        // nth.
        const int week = (start.day() + 6) / 7;
        // The fifth occurrence has no word of its own; it reads as the last one.
        return "Occurs every month on " + QString(week <= 4 ? nth[week - 1] : "last") + " " + day;
    }
    case MeetingRepeat::MonthlyLastWeekday: return "Occurs every month on last " + day;
    case MeetingRepeat::BiWeekly: return "Occurs bi-weekly on " + day;
    default: return "Occurs";
    }
}

MeetingInfoText::TagLook MeetingInfoText::attendeeTag(uint32_t state)
{
    switch (state) {
    case kAccepted: return {"ACCEPTED", 0xFFEDF9F3, 0xFF38A727};
    case kHost: return {"HOST", 0xFFECF2FF, 0xFF3740F2};
    case kDeclined: return {"DECLINED", 0xFFFDEFEF, 0xFFC40000};
    default: return {"PENDING...", 0xFFF3F4F6, 0xFF8993A4};
    }
}

QString MeetingInfoText::loadError(const TKD::Zaz::Api::ZazError& error)
{
    if (error.isObjectNotFound()) return "Meeting not found";
    if (error.isInvalidParams()) return "You no in attendee list";
    // The error's message is optional; without one the brackets stay empty.
    return "Fail load meeting information (" + error.mess.value_or(QString()) + ")";
}

} // namespace Tallik::Meetings
