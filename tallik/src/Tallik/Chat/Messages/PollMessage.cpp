/*
 * Ties a poll's row to its UIPollState: the state outlives the rows built from it, and the
 * deferred rebuild asks for a new one.
 */
#include "Tallik/Chat/Messages/PollMessage.h"

#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/UIPollState.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

std::map<uint64_t, std::vector<int>>& PollMessage::savedAnswers(TKD::UiContext& ctx)
{
    return ctx.single<SavedAnswers>().byMessage;
}

PollMessage::PollMessage(MessagePtr m, ContextPtr c)
    : GroupMessage(std::move(m), std::move(c)), _pollKey(std::make_shared<UIPollState>())
{
    setFlag(History::groupItem);
}

PollMessage::~PollMessage() = default;

std::unique_ptr<Elements::Element> PollMessage::createContent()
{
    // The results are reloaded before the build, so the new row shows the current votes.
    _pollKey->_reloadResults(*this);
    return _pollKey->build(*this);
}

bool PollMessage::hasMyVote() const
{
    return context && message->hasVoteFrom(context->myUID());
}

void PollMessage::addCopyAndForwardContextMenuItem(std::vector<Widgets::CMItem>& items)
{
    // The entry comes before the inherited ones and is left out in search results and when the
    // user has no vote; choosing it sets the message's emoji to 0.
    if (!isSearchContext() && hasMyVote()) {
        const auto chat = context ? context->chat : nullptr;
        tkd_zaz_msg* h = message->handle();
        items.emplace_back(QStringLiteral("Retract vote"), [chat, h] {
            if (chat) chat->setMsgEmoji(h, 0);
        });
    }
    GroupMessage::addCopyAndForwardContextMenuItem(items);
}

void PollMessage::rebuildLater()
{
    // The token expires with the item, so a turn that comes after its destruction does nothing.
    TKD::Lifetime::Token alive = m_lifetime.token();
    ui().scheduler().after(0, [this, alive] {
        if (!alive.expired()) requestWidgetRebuild();
    });
}

} // namespace Tallik::Chat::Messages
