#pragma once
// Tallik::Meetings::MeetingInfoText: the texts of the meeting info and invitation dialogs: the
// occurs line of a repeat code, an attendee's status tag, the load error of an invitation and the
// choice between a meeting's own join link or access code and the persona's invite info.
#include "TKD/Zaz/Api/ZazError.h"

#include <QDate>
#include <QRgb>
#include <QString>

#include <cstdint>

namespace Tallik::Meetings {

struct MeetingInfoText {
    // Attendee states; any other is pending.
    static constexpr uint32_t kHost = 1, kAccepted = 3, kDeclined = 4;

    struct TagLook {
        QString text;
        QRgb background;
        QRgb ink;
    };

    // By repeat code; the day mask (bit 0 Sunday .. bit 6 Saturday) serves code 1, listed from
    // Monday when mondayFirst, else from Sunday.
    static QString occursText(int code, const QDate& start, uint32_t dayMask, bool mondayFirst);
    static TagLook attendeeTag(uint32_t state);
    static QString loadError(const TKD::Zaz::Api::ZazError& error);
    // own, or fallback when own is empty.
    static QString orFallback(const QString& own, const QString& fallback) { return own.isEmpty() ? fallback : own; }
};

} // namespace Tallik::Meetings
