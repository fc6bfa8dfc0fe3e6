#pragma once
// Tallik::Meetings::MeetingInfoDetails: the details column of the meeting dialogs (made by
// MeetingInfoDialog::buildInfo): the title, the description, the date and time with the repeat
// rule, the join row, "Or Dial by phone " with the dial section, and the attendees. refresh() shows
// the meeting (dynamic or not as when made) and the invite info as they stand now in the same
// widgets: texts change in place, the dial section and its chevron travel from where they stand,
// the dial-in rows are made again only when the chosen numbers or the invite info's loading
// changed, and the attendee part only when the attendees, their answers or who may remove them
// changed. A part that shows nothing is hidden, so the column lays out as a fresh one would. GUI
// thread.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMeeting;
}
namespace TKD::Zaz::Api {
class ZazAPIGetInviteInfo;
}

namespace Tallik::Meetings {

class DialChevron;

class MeetingInfoDetails : public QWidget {
public:
    using MeetingPtr = std::shared_ptr<TKD::Zaz::ZazMeeting>;
    using InviteInfo = std::shared_ptr<TKD::Zaz::Api::ZazAPIGetInviteInfo>;
    // Makes the attendee part of the meeting as it stands; may give none (no attendee part).
    using Attendees = std::function<QWidget*()>;
    // The meeting's state flag while its attendees are being changed.
    static constexpr uint32_t kFlagAttendeesChanging = 0x10;

    MeetingInfoDetails(TKD::UiContext& ctx, MeetingPtr meeting, std::function<void()> onAddNumbers,
                       Attendees attendees, std::function<void()> update, const InviteInfo& request);

    void refresh(const InviteInfo& request);

    // "Join Tallik meeting:" over the link and the copy icon, both acting on *url as it stands then.
    static QWidget* joinRow(TKD::UiContext& ctx, std::shared_ptr<QString> url);
    // The texts of the date line's two parts.
    static QString dateText(const TKD::Zaz::ZazMeeting& meeting);
    static QString timeText(const TKD::Zaz::ZazMeeting& meeting);

private:
    QString numbersKey(bool loading) const;
    QString attendeesKey() const;
    void showTexts(const InviteInfo& request);
    void placeNumbers(bool loading);
    void placeAttendees();

    TKD::UiContext& m_ctx;
    MeetingPtr m_meeting;
    std::function<void()> m_onAddNumbers;
    Attendees m_attendees;
    std::function<void()> m_update;
    QVBoxLayout* m_column = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_dateLine = nullptr; // none for a dynamic meeting
    QLabel* m_occurs = nullptr;
    std::shared_ptr<QString> m_url = std::make_shared<QString>();
    QLabel* m_link = nullptr;
    DialChevron* m_chevron = nullptr;
    QWidget* m_dial = nullptr; // the dial section's content
    QVBoxLayout* m_dialColumn = nullptr;
    QLabel* m_prompt = nullptr;
    QPointer<QWidget> m_numbers;
    QString m_numbersKey;
    QSpacerItem* m_attendeesGap = nullptr; // in the dial section, over the attendees
    QSpacerItem* m_attendeesAbove = nullptr;
    QLabel* m_attendeesLabel = nullptr;
    QPointer<QWidget> m_attendeesPart;
    QString m_attendeesKey;
    bool m_attendeesPlaced = false;
};

} // namespace Tallik::Meetings
