#pragma once
// Tallik::Meetings::CreateMeetingForm: the body of "Schedule meeting": title, date and time (the
// date picker and the time picker), "Repeat this event" with its rule (the days of a
// daily rule, the weekly and bi-weekly occurs line, the monthly options) and the description, and
// "Continue", enabled while the title is not empty, which hands the meeting's parameters on. The
// fields typed into (title, attendees, description) and the date and time boxes stay in place; the
// repeat rule and the button are drawn anew only when what they show changed. Tab goes through the
// fields in the screen's order (title, date, time, repeat rule, attendees, description).
#include "TKD/Zaz/ZazMeeting.h"
#include "Tallik/Meetings/MeetingRepeat.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QLabel;

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Widgets {
class CheckBox;
class ComboBox;
class RadioBox;
} // namespace Tallik::Widgets

namespace Tallik::Meetings {

class CreateMeetingForm : public QWidget {
public:
    using DoCreate = std::function<void(const TKD::Zaz::ZazCreateMeetingInfo&)>;

    static constexpr int kDescriptionLines = 4;

    CreateMeetingForm(TKD::UiContext& ctx, DoCreate doCreate, QWidget* parent = nullptr);

    // Edit mode: the fields from meeting, its attendees (the owner left out) in the picker, and
    // "Save changes" instead of "Continue".
    void editFrom(const TKD::Zaz::ZazMeeting& meeting);
    // Create mode with the attendee picker ("Add attendees"), the selection empty.
    void withAttendees();
    // The attendees chosen in the picker, or none.
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& attendees() const { return m_attendees; }
    bool isEditMode() const { return m_edit; }
    // The "Continue" or "Save changes" button's place, out of the form (for a dialog's footer);
    // the form keeps it up to date.
    QWidget* takeFooter();

    // The parameters as they stand.
    TKD::Zaz::ZazCreateMeetingInfo info() const;
    MeetingRepeat& repeat() { return m_repeat; }
    const QDateTime& start() const { return m_start; }
    void setStart(const QDateTime& start);
    void setTitle(const QString& title);
    void rebuild();
    void submit();

private:
    // The title, the attendees' and the description's places, made once.
    void buildFields();
    // The date and time boxes and the repeat rule's place, made once.
    void buildWhen();
    // "Repeat this event" with its box and the mode's combo box, made once and kept up to date.
    void buildRepeatToggle();
    // The rule under it: the days, the occurs line or the monthly options.
    QWidget* ruleBlock();
    // What makes the rule's block anew: its kind and, for a monthly rule, the options offered.
    QString ruleShape() const;
    // The shown rule's choices follow the fields in place: the days, the occurs line, the monthly
    // option chosen.
    void showRuleChoices();
    // Tab from the title through the rebuilt parts to the description, in the screen's order.
    void chainTabOrder();

    TKD::UiContext& m_ctx;
    DoCreate m_doCreate;
    QDateTime m_start;
    QString m_title;
    QString m_description;
    MeetingRepeat m_repeat;
    bool m_edit = false;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_attendees;
    QVBoxLayout* m_column = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_whenLabel = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QVBoxLayout* m_whenArea = nullptr;      // date, time and the repeat rule's place
    QLabel* m_dateText = nullptr;
    QLabel* m_timeText = nullptr;
    QVBoxLayout* m_repeatArea = nullptr;    // the toggle row, then the rule's place
    QPointer<Widgets::CheckBox> m_repeatBox;
    QPointer<Widgets::ComboBox> m_repeatMode; // shown while the event repeats
    QVBoxLayout* m_ruleArea = nullptr;       // rebuilt when what it shows changed (m_repeatShown)
    QString m_repeatShown;
    QString m_footerShown;
    QVBoxLayout* m_attendeesArea = nullptr; // the picker over m_shownAttendees
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_shownAttendees;
    QPointer<QLabel> m_occurs;             // the weekly or bi-weekly occurs line, when shown
    QPointer<QWidget> m_days;              // the daily rule's day buttons, when shown
    // The monthly options' radio boxes, when shown, with the code each stands for.
    std::vector<std::pair<QPointer<Widgets::RadioBox>, int>> m_monthly;
    QPointer<QWidget> m_footer;            // holds m_continueArea
    QVBoxLayout* m_continueArea = nullptr; // rebuilt when its label or enabled state changed
};

} // namespace Tallik::Meetings
