/*
 * Holds a meeting's title, description, start, repeat rule and attendees, and keeps the widgets in
 * step with them. Most changes go through rebuild(), which creates missing parts, updates texts in
 * place and replaces a section only when a key describing its shape differs from the one last
 * shown. buildFields() and buildWhen() make the lasting widgets and the empty areas that rebuild()
 * fills. submit() packs the state with info() and hands it to the callback given at construction.
 * Widget callbacks hold a guarded pointer to the form and do nothing once it is destroyed.
 */
#include "Tallik/Meetings/CreateMeetingForm.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Meetings/MeetingTimePickerWidget.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Controls/DatePicker.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

#include <vector>

namespace Tallik::Meetings {

using namespace Widgets;

namespace {

QLabel* label(const QString& text)
{
    return KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
}

// The start's time in the system's 12- or 24-hour format.
QString timeText(const QDateTime& t)
{
    return TallikUtils::DateTimeUtils::formatTime(t);
}

// The description field's height: kDescriptionLines lines of its font and its frame.
int descriptionHeight(const QPlainTextEdit& edit)
{
    // Frame and document margin count twice, for top and bottom. With 4 lines of 20, a frame of 1
    // and a margin of 4 the height is 80 + 2 + 8 = 90.
    const int frame = 2 * edit.frameWidth() + int(2 * edit.document()->documentMargin());
    return CreateMeetingForm::kDescriptionLines * QFontMetrics(edit.font()).lineSpacing() + frame;
}

// A select box: a bordered box 44 high with its text and, at the right, its icon.
QWidget* selectBox(TKD::UiContext& ctx, QWidget* text, const QString& icon, const QString& name)
{
    auto* box = new QFrame;
    box->setObjectName(name);
    box->setFixedHeight(44);
    // The #name selector limits the border to this box; a bare rule would reach the widgets inside
    // it too.
    box->setStyleSheet("#" + name + " { border: 1px solid " + KitColors::css(KitColors::lineGrey) +
                       "; border-radius: 8px; }");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(text, 1);
    auto* mark = new Widgets::AssetIcon(ctx, icon, {20, 20});
    mark->setObjectName(name + "Icon");
    row->addWidget(mark);
    return box;
}

} // namespace

CreateMeetingForm::CreateMeetingForm(TKD::UiContext& ctx, DoCreate doCreate, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_doCreate(std::move(doCreate))
{
    setObjectName("createMeetingForm");
    // The start must be set before rebuild(), which derives the date, the time and the repeat
    // texts from it.
    m_start = QDateTime::fromMSecsSinceEpoch(MeetingRepeat::initialStartMs(QDateTime::currentMSecsSinceEpoch()));
    m_column = new QVBoxLayout(this);
    rebuild();
}

// Turns on the attendee picker. The new model differs from the one last shown, and that makes
// rebuild() fill the attendees area.
void CreateMeetingForm::withAttendees()
{
    m_attendees = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(m_ctx);
    rebuild();
}

void CreateMeetingForm::editFrom(const TKD::Zaz::ZazMeeting& meeting)
{
    // The state is loaded in full first and drawn by one rebuild() below; m_edit also switches the
    // labels and the button's text.
    m_edit = true;
    m_title = meeting.title();
    m_description = meeting.description();
    m_start = QDateTime::fromSecsSinceEpoch(meeting.startTime());
    m_repeat = MeetingRepeat::fromCode(int(meeting.repeatKind()), int(meeting.repeatDays()));
    // Without the persona's contacts the picker could not show the attendees, and saving it would
    // remove them: the attendees then stay as they are.
    std::shared_ptr<TKD::Zaz::ZazContactsList> contacts;
    if (auto* client = TKD::Zaz::ZazClient::single(m_ctx))
        if (auto persona = client->selectedPersona()) contacts = persona->contactsList();
    if (contacts) {
        m_attendees = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(m_ctx);
        for (uint32_t i = 0; i < meeting.attendeesCount(); ++i) {
            const uint64_t uid = meeting.attendee(i).userId;
            // The owner is not put into the picker, so a missing owner in the selection is no
            // removal; the dialog passes the owner's id along when it compares the lists.
            if (uid == meeting.ownerId()) continue;
            auto contact = contacts->needForUser(uid);
            if (!contact) {
                m_attendees.reset(); // an attendee the picker cannot show: keep them all
                break;
            }
            m_attendees->addContact(contact, uid);
        }
    }
    rebuild();
    // Puts the cursor behind the existing title, ready for typing on.
    if (!m_title.isEmpty()) {
        m_titleEdit->setFocus();
        m_titleEdit->setCursorPosition(int(m_title.size()));
    }
}

// Hands the footer to the caller, who must give it a parent and keep it alive with the form:
// rebuild() goes on replacing the button inside it through m_continueArea.
QWidget* CreateMeetingForm::takeFooter()
{
    m_column->removeWidget(m_footer);
    m_footer->setParent(nullptr);
    return m_footer;
}

void CreateMeetingForm::setStart(const QDateTime& start)
{
    m_start = start;
    rebuild();
}

void CreateMeetingForm::setTitle(const QString& title)
{
    // Only the step between empty and not empty changes the button. Typing "a" into an empty field
    // rebuilds; going on to "ab" just stores the title.
    const bool flips = title.isEmpty() != m_title.isEmpty();
    m_title = title;
    if (flips) rebuild();
}

TKD::Zaz::ZazCreateMeetingInfo CreateMeetingForm::info() const
{
    TKD::Zaz::ZazCreateMeetingInfo i;
    i.title = m_title;
    i.description = m_description;
    i.startTime = uint32_t(m_start.toSecsSinceEpoch());
    // The stored kind is derived from the rule and the start's date together, the same call that
    // chooses the block shown in the form.
    i.repeatKind = uint32_t(m_repeat.code(m_start.date()));
    i.repeatDays = uint32_t(m_repeat.days);
    return i;
}

void CreateMeetingForm::submit()
{
    // A second guard beside the inert button: without a title or a callback nothing is sent.
    if (m_title.isEmpty() || !m_doCreate) return;
    m_doCreate(info());
}

void CreateMeetingForm::buildRepeatToggle()
{
    // The callbacks below live in child widgets and check this pointer before touching the form.
    QPointer<CreateMeetingForm> self(this);
    auto* row = new QHBoxLayout;
    QWidget* toggle = CheckBox::withRightLabel(
        m_ctx, Qt::AlignLeft, m_repeat.enabled,
        [self](bool on) {
            if (!self) return;
            self->m_repeat.enabled = on;
            self->rebuild();
        },
        "Repeat this event");
    toggle->setObjectName("meetingRepeat");
    m_repeatBox = Widgets::childOf<CheckBox>(toggle, "box");
    row->addWidget(toggle);
    auto* modes = new ComboBox(
        m_ctx, MeetingRepeat::repeatModes()[size_t(m_repeat.mode)],
        [this] {
            std::vector<ComboBoxItem> items;
            // Each item's key is its index as text, and the choice callback reads it back with
            // toInt(): "2" selects mode 2.
            for (size_t i = 0; i < MeetingRepeat::repeatModes().size(); ++i)
                items.push_back({MeetingRepeat::repeatModes()[i], QString::number(i), int(i) == m_repeat.mode});
            return items;
        },
        [self](const QString& key) {
            if (!self) return;
            self->m_repeat.mode = key.toInt();
            self->rebuild();
        },
        TextLook{15, QFont::Normal, KitColors::darkText});
    modes->setObjectName("meetingRepeatMode");
    modes->setFixedWidth(220);
    m_repeatMode = modes;
    row->addWidget(modes);
    row->addStretch();
    m_repeatArea->addLayout(row);
    // The rule has a layout of its own, so it can be cleared without touching the check box and
    // combo box above it.
    m_ruleArea = new QVBoxLayout;
    m_ruleArea->setContentsMargins(0, 0, 0, 0);
    m_repeatArea->addLayout(m_ruleArea);
}

// Builds the widgets for the present kind of rule and records them in m_days, m_occurs or
// m_monthly, through which showRuleChoices() updates them later. The caller resets these three
// first. A kind that matches no branch gives an empty widget.
QWidget* CreateMeetingForm::ruleBlock()
{
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<CreateMeetingForm> self(this);
    const int code = m_repeat.code(m_start.date());
    if (code == MeetingRepeat::OnDays) {
        // The buttons stay; each toggle shows the new mask on them in place.
        QWidget* days = DatePicker::dayOfWeekSelector(m_repeat.days, [self](int mask) {
            if (!self) return;
            self->m_repeat.days = mask;
            self->rebuild();
        });
        days->setObjectName("meetingDays");
        m_days = days;
        col->addWidget(days);
    } else if (code == MeetingRepeat::Weekly || code == MeetingRepeat::BiWeekly) {
        auto* occurs = KitLabel::make(MeetingRepeat::occursText(code, m_start, timeText(m_start)),
                                      KitFont::regular(14), QColor::fromRgba(KitColors::accent));
        occurs->setObjectName("meetingOccurs");
        m_occurs = occurs;
        col->addWidget(occurs);
    } else if (code >= MeetingRepeat::MonthlyByDay) {
        auto* options = new QHBoxLayout;
        const auto texts = MeetingRepeat::monthlyOptions(m_start.date());
        for (const QString& text : texts) {
            // The option's kind is read from its wording, so these prefixes must match the texts
            // monthlyOptions() returns.
            const bool day = text.startsWith("On day ");
            const bool last = text.startsWith("Last ");
            const bool checked = day    ? code == MeetingRepeat::MonthlyByDay
                                 : last ? code == MeetingRepeat::MonthlyLastWeekday
                                        : code == MeetingRepeat::MonthlyByWeekday;
            // Sets both flags every time, so no earlier choice lingers: "On day" gives false and
            // false, "Last" true and true, the remaining option true and false. Mark and text
            // share this callback, whose argument is ignored.
            auto choose = [self, day, last](bool) {
                if (!self) return;
                self->m_repeat.monthByWeekday = !day;
                self->m_repeat.lastWeekday = last;
                self->rebuild();
            };
            RadioBox* mark = RadioBox::build(checked, choose);
            mark->setObjectName("meetingMonthlyMark." + QString(text).replace(' ', '_'));
            // The mark is kept with the code it stands for, so it can be checked again later
            // without reading its text.
            m_monthly.emplace_back(mark, day    ? MeetingRepeat::MonthlyByDay
                                         : last ? MeetingRepeat::MonthlyLastWeekday
                                                : MeetingRepeat::MonthlyByWeekday);
            options->addWidget(mark);
            auto* t =
                new Widgets::TapBox(KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::darkText)),
                                     [choose] { choose(true); });
            // No blanks in the name: the UI probe's lines are separated by them.
            t->setObjectName("meetingMonthly." + QString(text).replace(' ', '_'));
            options->addWidget(t);
            options->addSpacing(12);
        }
        options->addStretch();
        col->addLayout(options);
    }
    return box;
}

// The key by which rebuild() decides whether the rule's widgets still fit. Weekly and biweekly
// share one key, as only their sentence differs. The monthly key contains the option texts, so a
// new date that changes them forces new widgets, while choosing another option does not.
QString CreateMeetingForm::ruleShape() const
{
    const int code = m_repeat.code(m_start.date());
    switch (code) {
    case MeetingRepeat::NoRepeat: return "none";
    case MeetingRepeat::OnDays: return "days";
    case MeetingRepeat::Weekly:
    case MeetingRepeat::BiWeekly: return "occurs";
    default: {
        const std::vector<QString> options = MeetingRepeat::monthlyOptions(m_start.date());
        return "monthly/" + QStringList(options.begin(), options.end()).join('/');
    }
    }
}

// Brings the existing rule widgets up to date without replacing them. It also runs on each turn of
// the time wheels, when a full rebuild() is put off.
void CreateMeetingForm::showRuleChoices()
{
    const int code = m_repeat.code(m_start.date());
    DatePicker::setDayOfWeekMask(m_days, m_repeat.days);
    if (m_occurs) {
        const QString occurs = MeetingRepeat::occursText(code, m_start, timeText(m_start));
        if (m_occurs->text() != occurs) m_occurs->setText(occurs);
    }
    // A mark is checked when its code is the current one, so a choice made through the text moves
    // the mark as well.
    for (const auto& [mark, stands] : m_monthly)
        if (mark) mark->setChecked(code == stands);
}

// Runs once, from the first rebuild(). The layouts for date, attendees and button are created
// empty, and their order here fixes the order on screen.
void CreateMeetingForm::buildFields()
{
    m_column->setContentsMargins(24, 16, 24, 16);
    m_column->setSpacing(8);
    QPointer<CreateMeetingForm> self(this);
    m_titleLabel = label("Add title");
    m_titleLabel->setObjectName("meetingTitleLabel");
    m_column->addWidget(m_titleLabel);
    m_titleEdit = new QLineEdit(m_title);
    m_titleEdit->setObjectName("meetingTitle");
    m_titleEdit->setPlaceholderText("Enter something");
    m_titleEdit->setFont(KitFont::regular(15));
    m_titleEdit->setMinimumHeight(40);
    // textEdited reports only the user's typing, so the setText() in rebuild() does not come back
    // through setTitle().
    QObject::connect(m_titleEdit, &QLineEdit::textEdited, m_titleEdit, [self](const QString& t) {
        if (self) self->setTitle(t);
    });
    m_column->addWidget(m_titleEdit);
    m_whenLabel = label("Add date and time");
    m_whenLabel->setObjectName("meetingWhenLabel");
    m_column->addWidget(m_whenLabel);
    m_whenArea = new QVBoxLayout;
    m_whenArea->setSpacing(8);
    m_column->addLayout(m_whenArea);
    m_attendeesArea = new QVBoxLayout;
    m_attendeesArea->setSpacing(8);
    m_column->addLayout(m_attendeesArea);
    m_column->addWidget(label("Description"));
    // Several lines, at most 4 in view (then it scrolls); Tab goes on to the next field.
    m_descriptionEdit = new QPlainTextEdit(m_description);
    m_descriptionEdit->setObjectName("meetingDescription");
    m_descriptionEdit->setPlaceholderText("Enter something");
    m_descriptionEdit->setFont(KitFont::regular(15));
    m_descriptionEdit->setTabChangesFocus(true);
    m_descriptionEdit->setFixedHeight(descriptionHeight(*m_descriptionEdit));
    // Unlike textEdited, textChanged also fires for setPlainText(); the field's text is then
    // simply stored again.
    QObject::connect(m_descriptionEdit, &QPlainTextEdit::textChanged, m_descriptionEdit, [self] {
        if (self) self->m_description = self->m_descriptionEdit->toPlainText();
    });
    m_column->addWidget(m_descriptionEdit);
    m_column->addSpacing(8);
    // The footer starts as the form's last section and stays there unless takeFooter() removes it.
    m_footer = new QWidget(this);
    m_footer->setObjectName("meetingFooter");
    m_continueArea = new QVBoxLayout(m_footer);
    m_continueArea->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_footer);
    m_column->addStretch();
}

void CreateMeetingForm::rebuild()
{
    // The fields a person types into (title, attendees, description) stay while the rest is
    // rebuilt: keys and clicks that come before a replaced field is shown would be lost, and a
    // rebuild would take the focus and the attendee search away from where the person types.
    if (!m_titleEdit) buildFields();
    // Compared first because setText() moves the cursor to the end, which would disturb someone
    // typing in the middle.
    if (m_titleEdit->text() != m_title) m_titleEdit->setText(m_title);
    m_titleLabel->setText(m_edit ? "Title" : "Add title");
    m_whenLabel->setText(m_edit ? "Date and time" : "Add date and time");
    // Setting the same text again would reset the cursor and the undo history.
    if (m_descriptionEdit->toPlainText() != m_description) m_descriptionEdit->setPlainText(m_description);
    QPointer<CreateMeetingForm> self(this);

    // Must come before buildRepeatToggle(), which adds its rows to the m_repeatArea created here.
    if (!m_dateText) buildWhen();
    // The date and time boxes stay (with their focus and hover): only their texts follow the start.
    const QString dateShown = QLocale(QLocale::English).toString(m_start.date(), TallikUtils::DateTimeUtils::fullDateFormatter());
    if (m_dateText->text() != dateShown) m_dateText->setText(dateShown);
    if (m_timeText->text() != timeText(m_start)) m_timeText->setText(timeText(m_start));
    // The repeat rule is drawn anew only for another kind of rule or other monthly options; the
    // choices in it follow in place.
    const int code = m_repeat.code(m_start.date());
    const QString repeatShown = ruleShape();
    // The box and the mode's combo box stay (with their focus, press and hover) and show the rule.
    if (!m_repeatBox || !m_repeatMode) buildRepeatToggle();
    m_repeatBox->setValue(m_repeat.enabled);
    m_repeatMode->setText(MeetingRepeat::repeatModes()[size_t(m_repeat.mode)]);
    // The combo box is hidden rather than removed while there is no repetition, and m_repeat.mode
    // keeps its value for the next time.
    m_repeatMode->setVisible(code != MeetingRepeat::NoRepeat);
    if (repeatShown != m_repeatShown) {
        m_repeatShown = repeatShown;
        // These point into the block about to be cleared, so they are reset first; ruleBlock()
        // then sets the ones the new rule has.
        m_occurs = nullptr;
        m_days = nullptr;
        m_monthly.clear();
        clearLayout(m_ruleArea);
        m_ruleArea->addWidget(ruleBlock());
    }
    showRuleChoices();

    // Compares the models by identity, not by content: selecting contacts leaves the picker alone,
    // and only another model, or none, replaces it.
    if (m_attendees != m_shownAttendees) {
        clearLayout(m_attendeesArea);
        m_shownAttendees = m_attendees;
        if (m_attendees) {
            m_attendeesArea->addWidget(label(m_edit ? "Attendees" : "Add attendees"));
            Chat::CompactContactPicker::Options options;
            auto* picker = new Chat::CompactContactPicker(m_ctx, m_attendees, options);
            picker->setObjectName("meetingAttendeesPicker");
            m_attendeesArea->addWidget(picker);
        }
    }

    // "Continue" or "Save changes" stays while it is as enabled as before.
    const QString label = m_edit ? "Save changes" : "Continue";
    // Label and state form one key, such as "Continue/off" without a title and "Continue/on" with
    // one.
    const QString footerShown = label + (m_title.isEmpty() ? "/off" : "/on");
    if (footerShown != m_footerShown) {
        m_footerShown = footerShown;
        clearLayout(m_continueArea);
        auto submit = [self] {
            if (self) self->submit();
        };
        // The kit's solid text button, faded and inert without a title.
        Widgets::ButtonTextOptions look;
        look.width = std::nullopt;
        QWidget* button = Widgets::Button::withText(m_title.isEmpty() ? std::function<void()>() : submit, label, look);
        button->setObjectName("groupPrimary." + label);
        m_continueArea->addWidget(button);
    }
    // Last, because the chain must include the widgets replaced above.
    chainTabOrder();
}

// Creates the date and time boxes and the empty repeat area. The two labels start blank, and
// rebuild() writes their texts right afterwards.
void CreateMeetingForm::buildWhen()
{
    QPointer<CreateMeetingForm> self(this);
    auto* when = new QHBoxLayout;
    m_dateText = KitLabel::make(QString(), KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    auto* date = new Widgets::TapBox(m_dateText, nullptr);
    date->setObjectName("meetingDate");
    QWidget* dateFrame = selectBox(m_ctx, date, "assets/img/calendar.svg", "meetingDateSelect");
    auto* dateBox = new Widgets::TapBox(dateFrame, [this, self, dateFrame] {
        if (!self) return;
        auto* picker = new DatePicker(m_ctx, m_start.date(), [self](const QDate& d) {
            if (!self) return;
            // The date picker is closed before setStart() rebuilds the form.
            OverlayLayer::removeTopItem(self->m_ctx);
            // A new date keeps the hour and minute but drops the seconds: 14:30 on the 10th
            // becomes 14:30:00 on the chosen day.
            self->setStart(QDateTime(d, QTime(self->m_start.time().hour(), self->m_start.time().minute())));
        });
        OverlayLayer::showUnder(m_ctx, dateFrame, picker);
    });
    dateBox->setMinimumHeight(44);
    dateBox->setObjectName("meetingDateBox");
    dateBox->setTabbable(true);
    when->addWidget(dateBox, 1);
    m_timeText = KitLabel::make(QString(), KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    m_timeText->setObjectName("meetingTimeText");
    // The time pop-up has its own lifetime, so the label and the frame are held by guarded
    // pointers as well.
    QPointer<QLabel> shownTime(m_timeText);
    QPointer<QWidget> timeFrame = selectBox(m_ctx, m_timeText, "assets/img/chevron-down.svg", "meetingTimeSelect");
    auto* time = new Widgets::TapBox(timeFrame, [this, self, shownTime, timeFrame] {
        if (!self || !shownTime || !timeFrame) return;
        // The wheels report every turn: the start and its text change in place while the pop-up
        // is open (it keeps its anchor, the box), the form follows once it is gone.
        MeetingTimePickerWidget::showUnder(
            m_ctx, m_start.time().hour(), timeFrame.data(), m_start.time().minute(),
            [self, shownTime](int hour, int minute) {
                if (!self) return;
                // Assigned directly, not through setStart(), so no rebuild() runs while the wheels
                // are turning.
                self->m_start = QDateTime(self->m_start.date(), QTime(hour, minute));
                if (shownTime) shownTime->setText(timeText(self->m_start));
                // The occurs line names the time too (the rest depends on the date only).
                self->showRuleChoices();
            },
            [self] {
                // The value is already stored; setStart() is called for the rebuild() it brings.
                if (self) self->setStart(self->m_start);
            });
    });
    time->setMinimumHeight(44);
    time->setObjectName("meetingTime");
    time->setTabbable(true);
    when->addWidget(time, 1);
    m_whenArea->addLayout(when);
    m_repeatArea = new QVBoxLayout;
    m_repeatArea->setContentsMargins(0, 0, 0, 0);
    m_whenArea->addLayout(m_repeatArea);
}

void CreateMeetingForm::chainTabOrder()
{
    // Rebuilt parts were made after the kept fields: Tab follows the screen's order, not that one.
    std::vector<QWidget*> order{m_titleEdit};
    // The focusable widgets of an area in its layout's order, through the layouts nested in it.
    std::function<void(QLayout*)> focusablesOf = [&order, &focusablesOf](QLayout* area) {
        for (int i = 0; i < area->count(); ++i) {
            // An item is a nested layout, a widget or a spacer. Layouts are followed in place to
            // keep the screen's order, and spacers are skipped.
            if (QLayout* sub = area->itemAt(i)->layout()) {
                focusablesOf(sub);
                continue;
            }
            QWidget* w = area->itemAt(i)->widget();
            if (!w) continue;
            // The widget itself comes before its descendants, since either may be the one that
            // takes the focus.
            std::vector<QWidget*> inside{w};
            for (QWidget* c : w->findChildren<QWidget*>()) inside.push_back(c);
            for (QWidget* c : inside)
                if (c->focusPolicy() & Qt::TabFocus) order.push_back(c);
        }
    };
    focusablesOf(m_whenArea);
    focusablesOf(m_attendeesArea);
    // The description stands between the attendees and the button, the same place it has in the
    // column.
    order.push_back(m_descriptionEdit);
    focusablesOf(m_continueArea);
    // Links each widget to the one before it: title, date, time, repeat controls, attendees,
    // description, button.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace Tallik::Meetings
