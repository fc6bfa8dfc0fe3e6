#include "Tallik/Notifications/NMMeetingInvite.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"
#include "Tallik/Notifications/NMFromUserWidget.h"
#include "Tallik/Widgets/Badges/Tag.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;

namespace {

QLabel* grey(const QString& text)
{
    auto* l = KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    l->setWordWrap(true);
    return l;
}

} // namespace

NMMeetingInvite::Answers& NMMeetingInvite::answers(TKD::UiContext& ctx)
{
    return ctx.single<Answers>();
}

NMMeetingInvite::Tag NMMeetingInvite::tagOf(const QString& status)
{
    if (status == "accepted") return Tag::accepted;
    if (status == "canceled") return Tag::canceled;
    if (status == "rejected") return Tag::declined;
    return Tag::none;
}

QLabel* NMMeetingInvite::startLabel(const TKD::Zaz::ZazMeetingInfo* info)
{
    return grey(TallikUtils::DateTimeUtils::formatDateAndTimeSec(info ? info->meetingStartTime : 0));
}

NMMeetingInvite::Send NMMeetingInvite::nativeSend(TKD::UiContext& ctx)
{
    return [&ctx](bool accept, uint64_t meetingId, Done done, Failed failed) {
        auto* client = TKD::Zaz::ZazClient::single(ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        Meetings::ViewMeetingInviteDialog::nativeAnswer(ctx)(accept, meetingId, persona ? persona->uid() : 0,
                                                             std::move(done),
                                                             [failed](const TKD::Zaz::Api::ZazError& e) { failed(e); });
    };
}

void NMMeetingInvite::_onFailed(TKD::UiContext& ctx, uint64_t messageId, bool accept, const TKD::TallikError& error,
                                const std::function<void()>& update)
{
    auto& s = answers(ctx);
    s.pendingMap.erase(messageId);
    ++s.turns[messageId];
    if (error.type != TKD::TallikError::Network) s.failedMap.insert(messageId);
    if (update) update();
    Widgets::TallikWarningDialog::showError(ctx, accept ? "Fail accept invite" : "Fail reject invite", error);
}

void NMMeetingInvite::answer(TKD::UiContext& ctx, uint64_t messageId, uint64_t meetingId, bool accept, const Send& send,
                             std::function<void()> update)
{
    auto& a = answers(ctx);
    if (a.pendingMap.count(messageId)) return;
    a.pendingMap[messageId] = accept;
    ++a.turns[messageId];
    // The tag comes with the service's update of the message: completion only ends the wait.
    auto done = [&ctx, messageId] {
        auto& s = answers(ctx);
        s.pendingMap.erase(messageId);
        ++s.turns[messageId];
    };
    auto failed = [&ctx, messageId, accept, update](const TKD::TallikError& e) {
        _onFailed(ctx, messageId, accept, e, update);
    };
    send(accept, meetingId, done, failed);
    if (update) update();
}

QString NMMeetingInvite::shows() const
{
    const auto& turns = answers(m_ctx).turns;
    const auto it = turns.find(m_message->ts);
    return QString::number(it == turns.end() ? 0 : it->second);
}

QWidget* NMMeetingInvite::buildContent(NMFromUserWidget& state) const
{
    TKD::UiContext& ctx = m_ctx;
    const auto* info = m_message->metaAs<TKD::Zaz::ZazMeetingInfo>();
    const QString status = info ? info->status : QString();
    const uint64_t messageId = m_message->ts;
    QPointer<NMFromUserWidget> view = &state;
    std::function<void()> update = [view] {
        if (view) view->rebuild();
    };
    QVBoxLayout* column = nullptr;
    QWidget* box = contentColumn(column);

    const Tag tag = tagOf(status);
    QWidget* tagView = tag == Tag::accepted   ? Widgets::Tag::accepted()
                       : tag == Tag::canceled ? Widgets::Tag::canceled()
                       : tag == Tag::declined ? Widgets::Tag::declined()
                                              : nullptr;
    auto& kept = answers(ctx);
    const auto& user = state.user();
    const bool wipe = tagView || kept.failedMap.count(messageId);
    column->addLayout(buildTitle(shownName(user.get()), wipe ? buildWipeButton(update, tagView) : nullptr));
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
    column->addWidget(startLabel(info));
    if (status == "pending") {
        const auto it = kept.pendingMap.find(messageId);
        const std::optional<bool> pending =
            it != kept.pendingMap.end() ? std::optional<bool>(it->second) : std::nullopt;
        Send send = kept.send ? kept.send : nativeSend(ctx);
        auto reply = [&ctx, messageId, meetingId, send, update](bool accept) {
            return std::function<void()>([&ctx, messageId, meetingId, send, update, accept] {
                answer(ctx, messageId, meetingId, accept, send, update);
            });
        };
        column->addSpacing(10);
        column->addLayout(acceptDeclineButtons(reply(true), reply(false), pending));
    }
    return box;
}

} // namespace Tallik::Notifications
