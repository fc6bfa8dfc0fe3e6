/*
 * Lays out a meeting's details once and afterwards updates the same widgets. The constructor
 * creates the column with empty texts and zero-height gaps, then fills it through showTexts() and
 * placeAttendees(), the same two methods refresh() uses, so first display and update follow one
 * path. The dial-in rows and attendee part are guarded by string keys and remade when their key
 * changes. Whether the dial section is open is state held by MeetingInfoDialog, outside this
 * widget, so it carries over to a column made later.
 */
#include "Tallik/Meetings/MeetingInfoDetails.h"

#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "Tallik/Meetings/AnimatedShow.h"
#include "Tallik/Meetings/DialChevron.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/MeetingInfoDialog.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Meetings/MeetingRepeat.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;
using TKD::Zaz::ZazMeeting;
using DTU = TallikUtils::DateTimeUtils;

namespace {

constexpr int kGap = 16;
constexpr int kAttendeesGap = 14;

QLabel* text(const QString& s, const QFont& font, QRgb color)
{
    auto* l = KitLabel::make(s, font, QColor::fromRgba(color));
    l->setWordWrap(true);
    return l;
}

QSpacerItem* gap(QVBoxLayout* column, int height)
{
    auto* spacer = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(spacer);
    return spacer;
}

// A gap that stands only while what it separates shows.
void setGap(QLayout* layout, QSpacerItem* spacer, int height)
{
    // changeSize() alone does not make a layout recompute once the spacer is in it; invalidate()
    // does. An unchanged height returns early and causes no relayout.
    if (spacer->sizeHint().height() == height) return;
    spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->invalidate();
}

// Hides the label when the text is empty, so it takes no room in the column, and leaves an equal
// text untouched.
void setText(QLabel* label, const QString& s)
{
    if (label->text() != s) label->setText(s);
    label->setVisible(!s.isEmpty());
}

} // namespace

QString MeetingInfoDetails::dateText(const ZazMeeting& meeting)
{
    return "Date: " + DTU::formatDateByDT(meeting.startDateTime(), true);
}

QString MeetingInfoDetails::timeText(const ZazMeeting& meeting)
{
    return "Time: " + DTU::formatTimeSec(meeting.startTime());
}

// The link and the copy button share the string behind url and read it at the click, so a later
// change of *url reaches both. The visible link text is set just once here; showTexts() updates it
// separately, finding the label by its object name.
QWidget* MeetingInfoDetails::joinRow(TKD::UiContext& ctx, std::shared_ptr<QString> url)
{
    const QRgb dark = KitColors::darkText;
    auto* join = new QWidget;
    auto* joinRow = new QHBoxLayout(join);
    joinRow->setContentsMargins(0, 0, 0, 0);
    auto* joinTexts = new QVBoxLayout;
    joinTexts->setSpacing(2);
    joinTexts->addWidget(text("Join Tallik meeting:", KitFont::semibold(14), dark));
    QWidget* link = Link::span([&ctx, url] { Utils::UrlCheck::open(ctx, *url); }, KitFont::regular(14),
                               QColor::fromRgba(KitColors::accent), *url);
    link->setObjectName("meetingInfoJoinUrl");
    joinTexts->addWidget(link);
    joinRow->addLayout(joinTexts, 1);
    ConfirmedActionOptions copyLink;
    copyLink.size = 16;
    copyLink.iconWidth = 16;
    copyLink.iconHeight = 16;
    copyLink.round = false;
    copyLink.onClick = [url] { QGuiApplication::clipboard()->setText(*url); };
    auto* copyUrl = new ConfirmedActionButton(ctx, copyLink);
    copyUrl->setObjectName("meetingInfoCopyUrl");
    joinRow->addWidget(copyUrl, 0, Qt::AlignVCenter);
    return join;
}

MeetingInfoDetails::MeetingInfoDetails(TKD::UiContext& ctx, MeetingPtr meeting, std::function<void()> onAddNumbers,
                                       Attendees attendees, std::function<void()> update, const InviteInfo& request)
    : m_ctx(ctx),
      m_meeting(std::move(meeting)),
      m_onAddNumbers(std::move(onAddNumbers)),
      m_attendees(std::move(attendees)),
      m_update(std::move(update))
{
    setObjectName("meetingInfo");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    // Without a meeting the widget stays an empty column and the part pointers stay null;
    // refresh() makes the same check before using them.
    if (!m_meeting) return;
    const QRgb dark = KitColors::darkText, grey = KitColors::grey;
    // Every part stands in its place from the start; one that shows nothing is hidden. A dynamic
    // meeting has no date (its dialogs make the details anew when that changes).
    m_title = text(QString(), KitFont::semibold(16), dark);
    m_title->setObjectName("meetingInfoTitle");
    m_column->addWidget(m_title);
    m_description = text(QString(), KitFont::regular(14), grey);
    m_column->addWidget(m_description);
    if (!m_meeting->isDynamic()) {
        m_column->addSpacing(kGap);
        m_dateLine = MeetingInfoDialog::dateAndTime(*m_meeting);
        m_column->addWidget(m_dateLine);
        m_occurs = text(QString(), KitFont::semibold(14), grey);
        m_occurs->setObjectName("meetingInfoOccurs");
        m_column->addWidget(m_occurs);
        m_column->addSpacing(kGap);
    }
    QWidget* join = joinRow(ctx, m_url);
    m_link = join->findChild<QLabel*>("meetingInfoJoinUrl");
    m_column->addWidget(join);

    m_column->addSpacing(kGap);
    const bool expanded = MeetingInfoDialog::dialSectionExpanded();
    // A details column made right after a toggle starts in the old state and travels to the new one.
    const bool was = MeetingInfoDialog::dialSectionToggledFrom().value_or(expanded);
    // The recorded state is consumed here, so it animates one column only. After a toggle from
    // closed to open, was is false and expanded true, and the section opens; with nothing recorded
    // both are equal and nothing moves.
    MeetingInfoDialog::dialSectionToggledFrom().reset();
    auto* toggle = new QWidget;
    toggle->setObjectName("meetingInfoDialToggle");
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(4);
    // A copy of the update callback lets the click handler work without capturing this widget.
    std::function<void()> onToggle = m_update;
    toggleRow->addWidget(Link::span(
        [onToggle] {
            // The old state must be recorded before the next line flips it, as the update may make
            // a new column that starts from it.
            MeetingInfoDialog::dialSectionToggledFrom() = MeetingInfoDialog::dialSectionExpanded();
            MeetingInfoDialog::dialSectionExpanded() = !MeetingInfoDialog::dialSectionExpanded();
            if (onToggle) onToggle();
        },
        KitFont::semibold(14), QColor::fromRgba(KitColors::accent), "Or Dial by phone "));
    const QPixmap chevron = Style::AssetStore::of(ctx).pixmap("assets/img/chevron-down-bold.svg", {14, 14},
                                                              QColor::fromRgba(KitColors::accent));
    m_chevron = new DialChevron(chevron, was, expanded);
    toggleRow->addWidget(m_chevron);
    toggleRow->addStretch(1);
    m_column->addWidget(toggle);

    m_dial = new QWidget;
    m_dial->setObjectName("meetingInfoDial");
    m_dialColumn = new QVBoxLayout(m_dial);
    m_dialColumn->setContentsMargins(0, 8, 0, 0);
    m_prompt = text(QString(), KitFont::regular(14), dark);
    m_prompt->setObjectName("meetingInfoPrompt");
    m_dialColumn->addWidget(m_prompt);
    // Starts at zero height; placeAttendees() opens it when there is an attendee part.
    m_attendeesGap = gap(m_dialColumn, 0);
    QWidget* section = AnimatedShow::build(m_dial, expanded, was);
    section->setObjectName("meetingInfoDialSection");
    m_column->addWidget(section);

    m_attendeesAbove = gap(m_column, 0);
    m_attendeesLabel = text("Attendees:", KitFont::semibold(14), dark);
    m_attendeesLabel->setVisible(false);
    m_column->addWidget(m_attendeesLabel);
    // Texts are filled only now, when the labels and the dial column they go into exist.
    showTexts(request);
    placeAttendees();
}

void MeetingInfoDetails::refresh(const InviteInfo& request)
{
    if (!m_meeting) return;
    showTexts(request);
    // The section and the chevron travel from where they stand to the state of now.
    const bool expanded = MeetingInfoDialog::dialSectionExpanded();
    // This column moves from its present position and needs no recorded state; left in place, it
    // would make a column built later animate without a toggle.
    MeetingInfoDialog::dialSectionToggledFrom().reset();
    m_chevron->setExpanded(expanded);
    // Equality here means the section is in the wrong state: hidden though expanded, or not hidden
    // though collapsed. isHidden() is used because isVisible() would also be false while a parent
    // window is not shown.
    if (m_dial->isHidden() == expanded) m_dial->setVisible(expanded);
    placeAttendees();
}

void MeetingInfoDetails::showTexts(const InviteInfo& request)
{
    const ZazMeeting& m = *m_meeting;
    setText(m_title, m.title());
    setText(m_description, m.description());
    // The date and time labels are found by object name inside the line that MeetingInfoDialog
    // made. A dynamic meeting has no such line and skips the whole block, m_occurs included, which
    // is null then too.
    if (m_dateLine) {
        if (auto* date = m_dateLine->findChild<QLabel*>("meetingInfoDate"); date && date->text() != dateText(m))
            date->setText(dateText(m));
        if (auto* time = m_dateLine->findChild<QLabel*>("meetingInfoTime"); time && time->text() != timeText(m))
            time->setText(timeText(m));
        const bool repeats = int(m.repeatKind()) != MeetingRepeat::NoRepeat;
        // A meeting that does not repeat passes an empty string, which hides the label.
        setText(m_occurs,
                repeats ? MeetingInfoDialog::occursText(m) + " at " + DTU::formatTimeSec(m.startTime()) : QString());
    }

    // Loading means a request exists and has neither completed nor failed. No request at all
    // counts as not loading, so the numbers list shows rather than the wait indicator.
    const bool loading = request && !request->completed() && !request->error();
    *m_url = MeetingInfoText::orFallback(m.joinUrl(), request ? request->url() : QString());
    // The shared string is already updated at this point, so the label shows the same address that
    // the link opens and the copy button copies.
    if (m_link && m_link->text() != *m_url) m_link->setText(*m_url);
    const QString code = MeetingInfoText::orFallback(m.accessCode(), request ? request->accessCode() : QString());
    const QString prompt = "Dial any number below and enter " + code + " when prompted.";
    if (m_prompt->text() != prompt) m_prompt->setText(prompt);
    placeNumbers(loading);
}

// Describes what the dial-in rows show. Each number contributes its four fields joined by slashes,
// so a list of numbers can never equal "loading". Order counts: the same numbers in another order
// give another key.
QString MeetingInfoDetails::numbersKey(bool loading) const
{
    if (loading) return "loading";
    QStringList parts;
    for (const DialNumbersSelector::Number& n : DialNumbersSelector::chosen(m_ctx))
        parts << n.country + '/' + n.display + '/' + n.e164 + '/' + n.international;
    return parts.join(QChar(0x1F));
}

void MeetingInfoDetails::placeNumbers(bool loading)
{
    const QString key = numbersKey(loading);
    // The pointer check is needed besides the key: with no numbers chosen the key is empty, just
    // like the initial m_numbersKey, and the first placement would be skipped.
    if (m_numbers && key == m_numbersKey) return;
    m_numbersKey = key;
    QWidget* numbers = loading ? WaitIndicator::build(m_ctx, 16)
                               : DialNumbersSelector::dialInNumbersList(m_ctx, m_onAddNumbers, m_update);
    // Under the prompt.
    replaceInLayout(m_dialColumn, m_numbers, numbers, 1);
}

// Describes what the attendee part depends on. For a non-dynamic meeting seen by its host, with no
// change running and attendees 7 in state 1 and 9 in state 2, the pieces are 0, 1, 0, 7:1 and 9:2.
// The changing flag is masked out of the flags, so other flag bits do not remake the part. Names
// are not in the key, so a renamed user does not either.
QString MeetingInfoDetails::attendeesKey() const
{
    const ZazMeeting& m = *m_meeting;
    QStringList parts{QString::number(int(m.isDynamic())), QString::number(int(m.isMeHost())),
                      QString::number(int((m.flags() & kFlagAttendeesChanging) != 0))};
    const uint32_t count = m.attendeesCount();
    for (uint32_t i = 0; i < count; ++i) {
        const auto a = m.attendee(i);
        parts << QString::number(a.userId) + ':' + QString::number(a.state);
    }
    return parts.join(QChar(0x1F));
}

void MeetingInfoDetails::placeAttendees()
{
    const QString key = m_attendees ? attendeesKey() : QString();
    // A separate flag marks the first run, since a null part is a valid result and an empty key is
    // what a column without a builder has. Such a column gets past this line once.
    if (m_attendeesPlaced && key == m_attendeesKey) return;
    m_attendeesPlaced = true;
    m_attendeesKey = key;
    QWidget* part = m_attendees ? m_attendees() : nullptr;
    // The part goes to the end of the column, under its label. If the builder gives none, both
    // gaps close and the label hides, so no trace of the section remains.
    replaceInLayout(m_column, m_attendeesPart, part, m_column->count());
    const bool shown = part != nullptr;
    setGap(m_dialColumn, m_attendeesGap, shown ? kAttendeesGap : 0);
    setGap(m_column, m_attendeesAbove, shown ? kGap : 0);
    m_attendeesLabel->setVisible(shown);
}

} // namespace Tallik::Meetings
