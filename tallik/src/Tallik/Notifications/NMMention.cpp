/*
 * Builds the entry of a mention and keeps its texts current while names and history arrive. The
 * message's mention data gives the chat id, the message id and a fallback name; the chat itself is
 * looked up in the selected persona's list each time it is needed. buildContent starts the search
 * for the mentioned message, shownAgain continues it for a kept view, and a click hands over to
 * _openMessage.
 */
#include "Tallik/Notifications/NMMention.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Notifications/NMFromUserWidget.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;

NMText::Runs NMMention::mentionRuns(const QString& name, const QString& chatName)
{
    const QRgb grey = KitColors::grey;
    return {{"User ", false, grey},        {name, true, grey},
            {"  mentioned ", false, grey}, {"you", true, grey},
            {" in '", false, grey},        {chatName, true, grey},
            {"' ", false, grey},           {QString::fromUtf8("\u27a6"), false, KitColors::accent}};
}

QString NMMention::mentionText(const QString& name, const QString& chatName)
{
    NMText::Runs runs = mentionRuns(name, chatName);
    // The arrow must stay the last run, since it is dropped by position. The blank before it
    // remains, so the text ends in "' ".
    runs.pop_back();
    return NMText::plain(runs);
}

QString NMMention::shownName(const TKD::Zaz::ZazUser* user) const
{
    const auto* mention = m_message->metaAs<TKD::Zaz::ZazMentionNotify>();
    // The carried name stands in while there is no user or its flags lack bit 2; without mention
    // data the base class decides.
    if (mention && (!user || !(user->flags() & 2))) return mention->fromName;
    return NMFromUser::shownName(user);
}

std::shared_ptr<TKD::Zaz::ZazChat> NMMention::chat() const
{
    const auto* mention = m_message->metaAs<TKD::Zaz::ZazMentionNotify>();
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    if (auto persona = client ? client->selectedPersona() : nullptr; persona && persona->chatsList() && mention)
        return persona->chatsList()->chatWithId(mention->chat);
    return nullptr;
}

void NMMention::showName(QWidget* content, const QString& name) const
{
    NMFromUser::showName(content, name);
    // The label is found by the object name buildContent gave it, so the two must match. Only its
    // texts change; the cursor and the attached click stay.
    auto* text = content ? content->findChild<QLabel*>("notificationText") : nullptr;
    if (!text) return;
    const auto shown = chat();
    const NMText::Runs runs = mentionRuns(name, shown ? shown->displayName() : QString());
    text->setText(NMText::markup(runs));
    text->setAccessibleName(NMText::plain(runs));
}

void NMMention::seekMessage(const std::shared_ptr<TKD::Zaz::ZazChat>& chat) const
{
    const auto* mention = m_message->metaAs<TKD::Zaz::ZazMentionNotify>();
    const uint64_t target = mention ? uint64_t(mention->msgId) : 0;
    // One request at a time, each for 250 messages: a chat holding 750 without the target asks
    // again, one holding 1000 no longer does.
    if (chat && !chat->findMessage(target) && chat->historySize() < 1000 && !chat->isHaveLoadHistoryRequest())
        chat->loadHistory(250);
}

QWidget* NMMention::buildContent(NMFromUserWidget& state) const
{
    const auto* mention = m_message->metaAs<TKD::Zaz::ZazMentionNotify>();
    const QString name = shownName(state.user().get());
    const std::shared_ptr<TKD::Zaz::ZazChat> chat = this->chat();
    const uint64_t target = mention ? uint64_t(mention->msgId) : 0;
    seekMessage(chat);

    QVBoxLayout* column = nullptr;
    QWidget* box = contentColumn(column);
    QPointer<NMFromUserWidget> view = &state;
    column->addLayout(buildTitle(name, buildWipeButton([view] {
                                     if (view) view->rebuild();
                                 })));
    auto* text = NMText::label(mentionRuns(name, chat ? chat->displayName() : QString()));
    text->setObjectName("notificationText");
    text->setCursor(Qt::PointingHandCursor);
    column->addWidget(text);
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<NMContext> weak = m_context;
    // The click captures the chat, the target and a weak context instead of this entry, because a
    // kept view can be shown again after the list has made new entries.
    Link::attach(text, {[&ctx, weak, chat, target] { _openMessage(ctx, weak, chat, target); }, nullptr, false, nullptr,
                        nullptr});
    return box;
}

void NMMention::_openMessage(TKD::UiContext& ctx, const std::weak_ptr<NMContext>& context,
                             const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t messageId)
{
    // The list clears close when it is destroyed, hence both checks. Without a chat the click only
    // closes the popup.
    if (auto c = context.lock(); c && c->close) c->close();
    if (!chat) return;
    chat->jumpToMessageId(messageId);
    TKD::Zaz::ZazState::of(ctx).selectChat(chat);
}

} // namespace Tallik::Notifications
