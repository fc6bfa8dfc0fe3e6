#include "Tallik/Notifications/NMMeeting.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPIMeetingAcceptInvite.h"
#include "TKD/Zaz/Api/ZazAPIMeetingRejectInvite.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"
#include "Tallik/Notifications/NotificationMessage.h"
#include "Tallik/Widgets/Badges/Tag.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;

namespace {

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

QLabel* grey(const QString& text)
{
    auto* l = KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    l->setWordWrap(true);
    return l;
}

} // namespace

NMMeeting::Answers& NMMeeting::answers(TKD::UiContext& ctx)
{
    return ctx.single<Answers>();
}

NMMeeting::Tag NMMeeting::tagOf(const QString& status)
{
    if (status == "accepted") return Tag::accepted;
    if (status == "canceled") return Tag::canceled;
    if (status == "rejected") return Tag::declined;
    return Tag::none;
}

NMText::Runs NMMeeting::removalRuns(const QString& status, const QString& title)
{
    const QRgb grey = KitColors::grey;
    if (status == "closed") return {{"Canceled meeting \"", false, grey}, {title, true, grey}, {"\"", false, grey}};
    return {{"Removed you from the \"", false, grey}, {title, true, grey}, {"\" meeting", false, grey}};
}

QString NMMeeting::removalText(const QString& status, const QString& title)
{
    return NMText::plain(removalRuns(status, title));
}

NMText::Runs NMMeeting::mentionRuns(const QString& name, const QString& chatName)
{
    const QRgb grey = KitColors::grey;
    return {{"User ", false, grey},      {name, true, grey},     {"  mentioned ", false, grey},
            {"you", true, grey},         {" in '", false, grey}, {chatName, true, grey},
            {"' ", false, grey},         {QString::fromUtf8("\u27a6"), false, KitColors::accent}};
}

QString NMMeeting::mentionText(const QString& name, const QString& chatName)
{
    NMText::Runs runs = mentionRuns(name, chatName);
    runs.pop_back();
    return NMText::plain(runs);
}

uint64_t NMMeeting::fromUid(const TKD::Zaz::ZazMessage& message)
{
    if (const auto* mention = message.metaAs<TKD::Zaz::ZazMentionNotify>()) return mention->fromUid;
    if (const auto* meeting = message.metaAs<TKD::Zaz::ZazMeetingInfo>()) return meeting->from;
    return message.fromUid;
}

NMMeeting::Send NMMeeting::nativeSend(TKD::UiContext& ctx)
{
    return [&ctx](bool accept, uint64_t meetingId, Done done, Failed failed) {
        auto persona = personaOf(ctx);
        Meetings::ViewMeetingInviteDialog::nativeAnswer(ctx)(accept, meetingId, persona ? persona->uid() : 0,
                                                             std::move(done),
                                                             [failed](const TKD::Zaz::Api::ZazError& e) { failed(e); });
    };
}

void NMMeeting::answer(TKD::UiContext& ctx, uint64_t messageId, uint64_t meetingId, bool accept, const Send& send,
                       std::function<void()> update)
{
    auto& a = answers(ctx);
    if (a.pending.count(messageId)) return;
    a.pending[messageId] = accept;
    // The tag comes with the service's update of the message: completion only ends the wait.
    auto done = [&ctx, messageId] { answers(ctx).pending.erase(messageId); };
    auto failed = [&ctx, messageId, accept, update](const TKD::TallikError& e) {
        auto& s = answers(ctx);
        s.pending.erase(messageId);
        if (e.type != TKD::TallikError::Network) s.failed.insert(messageId);
        if (update) update();
        Widgets::TallikWarningDialog::showError(ctx, accept ? "Fail accept invite" : "Fail reject invite", e);
    };
    send(accept, meetingId, done, failed);
    if (update) update();
}

QWidget* NMMeeting::content(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                            const std::shared_ptr<NMContext>& context, const QString& name,
                            std::function<void()> update)
{
    auto* box = new QWidget;
    box->setObjectName("notificationFromUser");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const uint64_t messageId = message->ts;
    std::weak_ptr<NMContext> weak = context;
    auto head = [&](QWidget* tag, bool wipe) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        auto* title = new FadeText(name, TextLook{15, QFont::DemiBold, KitColors::darkText});
        title->setObjectName("notificationTitle");
        title->setFixedHeight(20);
        row->addWidget(title, 1);
        if (tag) row->addWidget(tag);
        if (wipe) {
            QWidget* button = nullptr;
            if (message->isWipe()) {
                button = WaitIndicator::build(ctx, 16);
            } else {
                button = new AssetIcon(ctx, "assets/img/close.svg", {16, 16}, QColor::fromRgba(KitColors::grey));
                Link::attach(button, {[weak, messageId, update] {
                                          auto c = weak.lock();
                                          if (c && c->chat) c->chat->wipeMessageById(messageId);
                                          if (update) update();
                                      },
                                      nullptr, false, nullptr, nullptr});
            }
            button->setObjectName("notificationWipe");
            row->addWidget(button);
        }
        column->addLayout(row);
    };

    if (message->type == TKD::Zaz::ZazMsgType::mentionNotify) {
        const auto* mention = message->metaAs<TKD::Zaz::ZazMentionNotify>();
        std::shared_ptr<TKD::Zaz::ZazChat> chat;
        if (auto persona = personaOf(ctx); persona && persona->chatsList() && mention)
            chat = persona->chatsList()->chatWithId(mention->chat);
        const uint64_t target = mention ? uint64_t(mention->msgId) : 0;
        if (chat && !chat->findMessage(target) && chat->historySize() < 1000 && !chat->isHaveLoadHistoryRequest())
            chat->loadHistory(250);
        head(nullptr, true);
        auto* text = NMText::label(mentionRuns(name, chat ? chat->displayName() : QString()));
        text->setObjectName("notificationText");
        text->setCursor(Qt::PointingHandCursor);
        column->addWidget(text);
        Link::attach(text, {[&ctx, weak, chat, target] {
                                if (auto c = weak.lock(); c && c->close) c->close();
                                if (!chat) return;
                                chat->jumpToMessageId(target);
                                TKD::Zaz::ZazState::of(ctx).selectChat(chat);
                            },
                            nullptr, false, nullptr, nullptr});
        return box;
    }

    const auto* info = message->metaAs<TKD::Zaz::ZazMeetingInfo>();
    const QString title = info ? info->meetingTitle : QString();
    const QString status = info ? info->status : QString();
    const QString start = TallikUtils::DateTimeUtils::formatDateAndTimeSec(info ? info->meetingStartTime : 0);
    if (message->type == TKD::Zaz::ZazMsgType::meetingRemove) {
        head(nullptr, true);
        auto* text = NMText::label(removalRuns(status, title));
        text->setObjectName("notificationText");
        column->addWidget(text);
        column->addWidget(grey(start));
        return box;
    }

    const Tag tag = tagOf(status);
    QWidget* tagView = tag == Tag::accepted   ? Widgets::Tag::accepted()
                       : tag == Tag::canceled ? Widgets::Tag::canceled()
                       : tag == Tag::declined ? Widgets::Tag::declined()
                                              : nullptr;
    auto& state = answers(ctx);
    head(tagView, tagView || state.failed.count(messageId));
    const uint64_t meetingId = info ? uint64_t(info->meetingId) : 0;
    auto* invite = new QWidget;
    auto* inviteRow = new QHBoxLayout(invite);
    inviteRow->setContentsMargins(0, 0, 0, 0);
    inviteRow->setSpacing(0);
    inviteRow->addWidget(grey("Invited you to join "));
    QWidget* link = Link::span([&ctx, meetingId] { Meetings::ViewMeetingInviteDialog::show(ctx, meetingId); },
                               KitFont::regular(14), QColor::fromRgba(KitColors::accent), "meeting");
    link->setObjectName("notificationMeetingLink");
    inviteRow->addWidget(link);
    inviteRow->addStretch(1);
    column->addWidget(invite);
    column->addWidget(grey(start));
    if (status == "pending") {
        const auto it = state.pending.find(messageId);
        const bool running = it != state.pending.end();
        const bool accepting = running && it->second;
        Send send = state.send ? state.send : nativeSend(ctx);
        auto reply = [&ctx, messageId, meetingId, send, update](bool accept) {
            return std::function<void()>([&ctx, messageId, meetingId, send, update, accept] {
                answer(ctx, messageId, meetingId, accept, send, update);
            });
        };
        // A spacer, Decline, 14, Accept and a spacer, all four sharing the width equally.
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(0);
        buttons->addStretch(1);
        buttons->addWidget(NotificationMessage::button(ctx, "Decline", KitColors::lightGreyFill, KitColors::darkText,
                                                       running ? std::function<void()>() : reply(false),
                                                       running && !accepting),
                           1);
        buttons->addSpacing(14);
        buttons->addWidget(NotificationMessage::button(ctx, "Accept", KitColors::green, KitColors::white,
                                                       running ? std::function<void()>() : reply(true), accepting),
                           1);
        buttons->addStretch(1);
        column->addSpacing(10);
        column->addLayout(buttons);
    }
    return box;
}

} // namespace Tallik::Notifications
