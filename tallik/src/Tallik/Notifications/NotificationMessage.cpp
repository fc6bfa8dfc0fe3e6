/*
 * Turns assistant messages into the items of a list. create picks the subclass by message type,
 * init marks day headers and dividers by comparing an entry with the newer one before it, and
 * createWidget stacks header, view and line. The flags have to be set before createWidget runs,
 * since it reads them once and the finished widget does not follow later changes. The other
 * methods are mostly building blocks for the subclasses' views, and the wipe button among them
 * reaches the chat through the shared NMContext.
 */
#include "Tallik/Notifications/NotificationMessage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Notifications/NMGroupInvite.h"
#include "Tallik/Notifications/NMMeetingInvite.h"
#include "Tallik/Notifications/NMMeetingRemove.h"
#include "Tallik/Notifications/NMMention.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;
using TKD::Zaz::ZazMsgType;

NotificationMessage::NotificationMessage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                                         std::shared_ptr<NMContext> context)
    : m_ctx(ctx), m_message(std::move(message)), m_context(std::move(context))
{
    // time counts seconds since the epoch. A message with time 0 is dated now, so it falls under
    // today's header rather than under one for the epoch.
    m_date = m_message->time ? QDateTime::fromSecsSinceEpoch(m_message->time) : QDateTime::currentDateTime();
}

std::shared_ptr<NotificationMessage> NotificationMessage::create(TKD::UiContext& ctx,
                                                                 std::shared_ptr<TKD::Zaz::ZazMessage> message,
                                                                 std::shared_ptr<NMContext> context)
{
    // The type is read before message is moved into the chosen entry. Types without a case of
    // their own fall to NMGroupInvite, so a new kind shows as one until it gets a case here.
    switch (message->type) {
    case ZazMsgType::mentionNotify: return std::make_shared<NMMention>(ctx, std::move(message), std::move(context));
    case ZazMsgType::meetingInvite:
        return std::make_shared<NMMeetingInvite>(ctx, std::move(message), std::move(context));
    case ZazMsgType::meetingRemove:
        return std::make_shared<NMMeetingRemove>(ctx, std::move(message), std::move(context));
    default: return std::make_shared<NMGroupInvite>(ctx, std::move(message), std::move(context));
    }
}

// Meant to run from the newest entry to the oldest, with the entry handled just before as
// previous. Flags are added and not cleared, so a second pass over the same entries keeps the
// marks of the first.
void NotificationMessage::init(NotificationMessage& entry, NotificationMessage* previous)
{
    if (!previous) {
        entry.setFlag(kDayHeader);
        return;
    }
    // day() is the day of the month, so the gap is needed to tell months apart. 3 May 10:00 and 3
    // April 10:00 have equal days but lie 30 days apart: a new header. 5 May 01:00 and 4 May 23:00
    // are 2 hours apart but differ in the day: a new header too. 5 May 18:00 and 5 May 09:00 pass
    // both tests, so the newer one gets the line below it.
    const qint64 gap = previous->date().toMSecsSinceEpoch() - entry.date().toMSecsSinceEpoch();
    if (entry.date().date().day() == previous->date().date().day() && gap < 86'400'000)
        previous->setFlag(kDivider);
    else
        entry.setFlag(kDayHeader);
}

std::shared_ptr<TKD::Zaz::ZazUsersList> NotificationMessage::usersList() const
{
    // Looked up anew at each call, so the result follows a change of persona.
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->usersList() : nullptr;
}

QWidget* NotificationMessage::buildWidget() const
{
    // A second entry of the right kind builds the view. A class that create returns must override
    // buildWidget, or this call would repeat without end. The second entry is released after the
    // statement unless its view keeps it, and it lacks this entry's flags, which createWidget
    // draws itself.
    return create(m_ctx, m_message, m_context)->buildWidget();
}

QWidget* NotificationMessage::button(TKD::UiContext& ctx, const QString& label, QRgb fill, QRgb ink,
                                     std::function<void()> onTap, bool busy)
{
    auto* l = KitLabel::make(label, KitFont::semibold(14), QColor::fromRgba(ink));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(kButtonHeight);
    // A pill: the fill with corners of half the height.
    l->setObjectName("notificationPill");
    l->setAttribute(Qt::WA_StyledBackground);
    // The height of 34 gives a radius of 17, a half circle at each end. The rule names the label's
    // object name, so it does not spread to child widgets.
    l->setStyleSheet(QString("#notificationPill { background: %1; border-radius: %2px; }")
                         .arg(KitColors::css(fill))
                         .arg(kButtonHeight / 2));
    QWidget* pill = l;
    // An inactive pill whose answer runs shows the busy indicator over itself.
    if (busy && !onTap) {
        // Label and indicator share grid cell 0,0 and so overlap; the indicator is added second
        // and lies on top. The label stays below and keeps the pill's size while the answer runs.
        pill = new QWidget;
        auto* stack = new QGridLayout(pill);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(l, 0, 0);
        QWidget* wait = WaitIndicator::build(ctx, kBusySize);
        wait->setObjectName("notificationButtonBusy");
        stack->addWidget(wait, 0, 0, Qt::AlignCenter);
    }
    auto* tap = new Widgets::TapBox(pill, std::move(onTap));
    tap->setObjectName("notification." + label + (busy ? ".busy" : ""));
    return tap;
}

QWidget* NotificationMessage::buildDefaultLayout(const std::shared_ptr<TKD::Zaz::ZazUser>& user, QWidget* content) const
{
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(buildAvatar(user), 0, Qt::AlignTop);
    row->addWidget(content, 1);
    return view;
}

QWidget* NotificationMessage::buildAvatar(const std::shared_ptr<TKD::Zaz::ZazUser>& user) const
{
    UserAvatar::Options options;
    options.borderType = AvatarBorderType::none;
    QWidget* avatar = UserAvatar::build(m_ctx, user, 48, 48, options);
    avatar->setObjectName("notificationFromUserAvatar");
    return avatar;
}

QHBoxLayout* NotificationMessage::buildTitle(const QString& name, QLayout* trailing)
{
    // The row has no parent yet: the caller must put it into a layout. The title's stretch of 1
    // takes the spare width, which pushes trailing to the right edge.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    auto* title = new FadeText(name, TextLook{15, QFont::DemiBold, KitColors::darkText});
    title->setObjectName("notificationTitle");
    title->setFixedHeight(20);
    row->addWidget(title, 1);
    if (trailing) row->addLayout(trailing);
    return row;
}

QHBoxLayout* NotificationMessage::buildWipeButton(std::function<void()> callback, QWidget* sibling) const
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    if (sibling) row->addWidget(sibling);
    QWidget* button = nullptr;
    // Decided when the view is built: a tap does not swap the icon itself, the indicator appears
    // once the view is made again.
    if (m_message->isWipe()) {
        button = WaitIndicator::build(m_ctx, 16);
    } else {
        button = new AssetIcon(m_ctx, "assets/img/close.svg", {16, 16}, QColor::fromRgba(KitColors::grey));
        // The tap holds the context weakly, so a view does not keep the chat alive, and takes the
        // id by value, so it needs neither the entry nor the message. With the context gone
        // nothing is wiped, but callback still runs.
        std::weak_ptr<NMContext> weak = m_context;
        const uint64_t messageId = m_message->ts;
        Link::attach(button, {[weak, messageId, callback] {
                                  auto c = weak.lock();
                                  if (c && c->chat) c->chat->wipeMessageById(messageId);
                                  if (callback) callback();
                              },
                              nullptr, false, nullptr, nullptr});
    }
    button->setObjectName("notificationWipe");
    row->addWidget(button);
    return row;
}

QHBoxLayout* NotificationMessage::acceptDeclineButtons(std::function<void()> accept, std::function<void()> decline,
                                                       std::optional<bool> pending) const
{
    // Whether an answer runs and which one are separate questions: an optional holding false means
    // Decline is running, not that nothing is. While one runs both pills get an empty onTap, so
    // this row cannot send a second answer.
    const bool running = pending.has_value();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // Four stretches of 1 surround the fixed gap: a row 334 wide leaves 320, which is 80 for each
    // spacer and each pill.
    buttons->addStretch(1);
    buttons->addWidget(button(m_ctx, "Decline", KitColors::lightGreyFill, KitColors::darkText,
                              running ? std::function<void()>() : std::move(decline), running && !*pending),
                       1);
    buttons->addSpacing(14);
    buttons->addWidget(button(m_ctx, "Accept", KitColors::green, KitColors::white,
                              running ? std::function<void()>() : std::move(accept), running && *pending),
                       1);
    buttons->addStretch(1);
    return buttons;
}

void NotificationMessage::addDivider(QVBoxLayout* column) const
{
    if (m_flags & kDivider) {
        auto* rule = new QWidget;
        rule->setFixedHeight(1);
        rule->setObjectName("notificationDivider");
        rule->setAutoFillBackground(true);
        QPalette pal = rule->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::paleDivider));
        rule->setPalette(pal);
        auto* indent = new QHBoxLayout;
        // 76 is the left margin of 16, the avatar's 48 and the spacing of 12 from
        // buildDefaultLayout, so the line starts where the content does. Change them together.
        indent->setContentsMargins(76, 0, 0, 0);
        indent->addWidget(rule);
        column->addLayout(indent);
    }
}

QWidget* NotificationMessage::createWidget(QWidget* parent) const
{
    auto* box = new QWidget(parent);
    box->setObjectName("notificationEntry");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_flags & kDayHeader) {
        auto* day = KitLabel::make(TallikUtils::DateTimeUtils::formatDateByDT(m_date), KitFont::semibold(12),
                                   QColor::fromRgba(KitColors::grey));
        day->setObjectName("notificationDay");
        day->setContentsMargins(16, 12, 16, 4);
        column->addWidget(day);
    }
    // A virtual call: a subclass supplies its own view, an entry of the base class goes through
    // create.
    column->addWidget(buildWidget());
    addDivider(column);
    return box;
}

} // namespace Tallik::Notifications
