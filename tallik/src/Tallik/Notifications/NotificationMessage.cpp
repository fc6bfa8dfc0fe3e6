#include "Tallik/Notifications/NotificationMessage.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/Utils/RootViewController.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Notifications/NMMeeting.h"
#include "Tallik/Notifications/NMText.h"
#include "Tallik/Widgets/Badges/Tag.h"
#include "Tallik/Notifications/TeamInviteDialog.h"
#include "Tallik/Notifications/TeamInviteAcceptRequest.h"
#include "Tallik/Notifications/TeamInviteDeclineRequest.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikUtils/TextUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;
using TKD::Zaz::ZazMsgType;

namespace {

std::shared_ptr<TKD::Zaz::ZazUsersList> users(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->usersList() : nullptr;
}

bool isMyInviteKind(ZazMsgType t)
{
    return t == ZazMsgType::hubInvite;
}

// The user's contact on the main window's second page, when the persona's list has it.
void showUserInfo(TKD::UiContext& ctx, uint64_t uid)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->contactsList()) return;
    auto contact = persona->contactsList()->needForUser(uid);
    if (!contact || !contact->isValidObj()) return;
    contact->loadFullInfo();
    if (auto& show = Mw::MainWindowIPCHooks::of(ctx).showContactInfo) show(contact);
}

// A click on an entry's avatar: the popup closes, then the group's page or the user's contact.
// stack: the list's page stack, else the active tab's.
void showInfo(TKD::UiContext& ctx, Utils::RootViewController* stack, ZazMsgType type, uint64_t groupId, uint64_t hubUid,
              uint64_t senderUid, bool hubMessage)
{
    Widgets::OverlayLayer::removeTopItem(ctx);
    switch (type) {
    case ZazMsgType::hubInvite:
    case ZazMsgType::hubJoinRequestConfirm:
    case ZazMsgType::hubJoinRequestDecline:
        if (!stack) stack = Utils::RootViewController::activeRootController(ctx);
        if (stack) {
            auto list = users(ctx);
            stack->setSecondPage(std::make_shared<Groups::GroupViewPage>(ctx, list ? list->groupInfo(groupId)
                                                                                   : TKD::Zaz::ZazGroupInfo{}),
                                 true);
        }
        return;
    case ZazMsgType::connectRequest:
    case ZazMsgType::connectRequestRejected:
    case ZazMsgType::connectRequestConfirmed:
    case ZazMsgType::hubInviteReject:
    case ZazMsgType::hubInviteConfirm:
    case ZazMsgType::hubJoinRequest: showUserInfo(ctx, hubUid); return;
    default:
        if (!hubMessage) showUserInfo(ctx, senderUid);
        return;
    }
}

} // namespace

NotificationMessage::NotificationMessage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                                         std::shared_ptr<NMContext> context)
    : m_ctx(ctx), m_message(std::move(message)), m_context(std::move(context))
{
    m_date = m_message->time ? QDateTime::fromSecsSinceEpoch(m_message->time) : QDateTime::currentDateTime();
}

void NotificationMessage::init(NotificationMessage& entry, NotificationMessage* previous)
{
    if (!previous) {
        entry.setFlag(kDayHeader);
        return;
    }
    const qint64 gap = previous->date().toMSecsSinceEpoch() - entry.date().toMSecsSinceEpoch();
    if (entry.date().date().day() == previous->date().date().day() && gap < 86'400'000)
        previous->setFlag(kDivider);
    else
        entry.setFlag(kDayHeader);
}

bool NotificationMessage::isFromUser() const
{
    const ZazMsgType t = m_message->type;
    return t == ZazMsgType::mentionNotify || t == ZazMsgType::meetingInvite || t == ZazMsgType::meetingRemove;
}

tkd_zaz_user* NotificationMessage::fromUser() const
{
    auto list = isFromUser() ? users(m_ctx) : nullptr;
    auto user = list ? list->needUser(NMMeeting::fromUid(*m_message)) : nullptr;
    return user ? user->handle() : nullptr;
}

QString NotificationMessage::inviteId() const
{
    const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>();
    return hub ? QString::number(hub->inviteId) : QString();
}

NMGroupInvite::Reading NotificationMessage::reading() const
{
    NMGroupInvite::Names n;
    auto list = users(m_ctx);
    if (const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>()) {
        n.hubName = hub->userName;
        if (list) {
            if (auto u = list->findUser(hub->userSubscriptionId); u && u->isValid()) {
                u->load();
                const QString name = u->contactInfo().displayName().trimmed();
                if (!name.isEmpty()) n.hubName = name;
            }
            n.groupName = list->groupInfo(hub->groupId).info.displayName();
        }
    }
    if (const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>()) {
        n.teamSender = team->senderName;
        n.teamName = team->teamName;
        n.personaName = team->personaName;
        n.teamUserData = m_message->userData();
    }
    if (list) {
        if (auto u = list->findUser(m_message->fromUid); u && u->isValid()) {
            u->load();
            n.senderName = u->contactInfo().displayName();
        }
    }
    n.displayText = m_message->displayText();
    auto& invites = Groups::GroupInviteController::of(m_ctx);
    const QString id = inviteId();
    const bool pending = !id.isEmpty() && (isMyInviteKind(m_message->type) ? invites.myPendingInvites().find(id)
                                                                           : invites.groupPendingInvites().find(id));
    return NMGroupInvite::read(m_message->type, n, pending);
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
    l->setStyleSheet(QString("#notificationPill { background: %1; border-radius: %2px; }")
                         .arg(KitColors::css(fill))
                         .arg(kButtonHeight / 2));
    QWidget* pill = l;
    // An inactive pill whose answer runs shows the busy indicator over itself.
    if (busy && !onTap) {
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
    const bool fromUser = isFromUser();
    const NMGroupInvite::Reading r = fromUser ? NMGroupInvite::Reading{} : reading();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    if (fromUser) {
        auto list = users(m_ctx);
        auto user = list ? list->needUser(NMMeeting::fromUid(*m_message)) : nullptr;
        QString name = user ? user->name() : QString();
        if (const auto* mention = m_message->metaAs<TKD::Zaz::ZazMentionNotify>())
            if (!user || !(user->flags() & 2)) name = mention->fromName;
        // The from-user layout's avatar has no border.
        UserAvatar::Options options;
        options.borderType = AvatarBorderType::none;
        QWidget* avatar = UserAvatar::build(m_ctx, user, 48, 48, options);
        avatar->setObjectName("notificationFromUserAvatar");
        row->addWidget(avatar, 0, Qt::AlignTop);
        std::weak_ptr<NMContext> weak = m_context;
        row->addWidget(NMMeeting::content(m_ctx, m_message, m_context, name,
                                          [weak] {
                                              if (auto c = weak.lock(); c && c->rebuild) c->rebuild();
                                          }),
                       1);
        column->addLayout(row);
        addDivider(column);
        return box;
    }
    // The group's picture for the group kinds, else the hub user's, the team sender's or the sender's.
    const auto* hub = m_message->metaAs<TKD::Zaz::ZazHubMeta>();
    const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>();
    auto list = users(m_ctx);
    QWidget* avatarView = nullptr;
    uint64_t avatarUid = 0;
    if (r.groupAvatar) {
        const TKD::Zaz::ZazGroupInfo group = list && hub ? list->groupInfo(hub->groupId) : TKD::Zaz::ZazGroupInfo{};
        TKD::TkdAvatarInfo avatar;
        avatar.url = group.info.avatarUrl;
        avatar.initials = TallikUtils::TextUtils::extractInitials(r.title);
        avatar.defaultIndex = int(group.info.userId);
        Avatar2Style style;
        style.borderRadius = 8;
        style.icon = Avatar2::kUsersIcon;
        avatarView = Avatar2::buildWidget(m_ctx, avatar, 48, 48, style);
    } else {
        avatarUid = hub ? hub->userSubscriptionId : team ? team->senderUid : m_message->fromUid;
        auto user = list && avatarUid ? list->needUser(avatarUid) : nullptr;
        UserAvatar::Options options;
        avatarView = UserAvatar::build(m_ctx, user, 48, 48, options);
    }
    avatarView->setObjectName("notificationAvatar");
    TKD::UiContext& ctx = m_ctx;
    if (team) {
        // An unanswered team invitation's avatar opens its details; an answered one opens nothing.
        if (r.buttons) {
            std::weak_ptr<NMContext> weak = m_context;
            std::shared_ptr<TKD::Zaz::ZazMessage> message = m_message;
            avatarView->setObjectName("notificationTeamAvatar");
            avatarView->setCursor(Qt::PointingHandCursor);
            Link::attach(avatarView, {[&ctx, weak, message] {
                                          // The popup stays under the dialog.
                                          auto c = weak.lock();
                                          if (!c) return;
                                          TeamInviteDialog::show(ctx, c->chat, message);
                                      },
                                      nullptr, false, nullptr, nullptr});
        }
    } else if (r.groupAvatar || avatarUid >= 1) {
        const ZazMsgType type = m_message->type;
        const uint64_t groupId = hub ? hub->groupId : 0, hubUid = hub ? hub->userSubscriptionId : 0;
        const uint64_t sender = m_message->fromUid;
        const bool hubMessage = hub != nullptr;
        avatarView->setCursor(Qt::PointingHandCursor);
        std::weak_ptr<NMContext> weak = m_context;
        Link::attach(avatarView, {[&ctx, weak, type, groupId, hubUid, sender, hubMessage] {
                                      auto c = weak.lock();
                                      showInfo(ctx, c ? c->liveStack() : nullptr, type, groupId, hubUid, sender,
                                               hubMessage);
                                  },
                                  nullptr, false, nullptr, nullptr});
    }
    row->addWidget(avatarView, 0, Qt::AlignTop);
    auto* content = new QVBoxLayout;
    content->setSpacing(4);
    auto* head = new QHBoxLayout;
    auto* title = new FadeText(r.title, TextLook{15, QFont::DemiBold, KitColors::darkText});
    title->setObjectName("notificationTitle");
    title->setFixedHeight(20);
    head->addWidget(title, 1);
    if (r.tag == NMGroupInvite::TagKind::accepted) head->addWidget(Tag::accepted());
    if (r.tag == NMGroupInvite::TagKind::declined) head->addWidget(Tag::declined());
    if (r.tag == NMGroupInvite::TagKind::blank)
        head->addWidget(Tag::build(QColor::fromRgba(KitColors::white), QColor::fromRgba(KitColors::white), QString()));
    content->addLayout(head);
    QLabel* text = r.runs.empty() ? KitLabel::make(r.text, KitFont::regular(14), QColor::fromRgba(KitColors::grey))
                                  : NMText::label(r.runs);
    text->setObjectName("notificationText");
    text->setWordWrap(true);
    content->addWidget(text);
    if (r.buttons) {
        auto buttons = new QHBoxLayout;
        buttons->setSpacing(14);
        const QString id = inviteId();
        std::weak_ptr<NMContext> weak = m_context;
        std::function<void()> onDecline = [weak, id] {
            if (auto c = weak.lock(); c && c->decline) c->decline(id);
        };
        std::function<void()> onAccept = [weak, id] {
            if (auto c = weak.lock(); c && c->accept) c->accept(id);
        };
        // A team invitation is answered by its token, not through the group invitations.
        if (const auto* team = m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>()) {
            TKD::UiContext& ctx = m_ctx;
            const QString token = team->msgInviteToken;
            tkd_zaz_msg* handle = m_message->impl;
            auto answer = [&ctx, weak, token, handle](bool accept) {
                auto c = weak.lock();
                if (!c) return;
                if (accept)
                    TeamInviteAcceptRequest(ctx, token).start(c->chat, handle);
                else
                    TeamInviteDeclineRequest(ctx, token).start(c->chat, handle);
            };
            onDecline = [answer] { answer(false); };
            onAccept = [answer] { answer(true); };
        }
        buttons->addWidget(NotificationMessage::button(m_ctx, "Decline", KitColors::lightGreyFill, KitColors::darkText,
                                                       onDecline),
                           1);
        buttons->addWidget(NotificationMessage::button(m_ctx, "Accept", KitColors::green, KitColors::white, onAccept),
                           1);
        content->addSpacing(6);
        content->addLayout(buttons);
    }
    row->addLayout(content, 1);
    column->addLayout(row);
    addDivider(column);
    return box;
}

} // namespace Tallik::Notifications
