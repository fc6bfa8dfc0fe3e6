#pragma once
// Tallik::Chat::Messages::PollMessage: the bubble item of a poll. Its poll state (UIPollState)
// lives as long as the item, so ticks and the sending veil survive rebuilds of the row. Ticks of
// a multiple-answer poll not yet submitted are kept per message id for the run (savedAnswers, one
// map per window), so they survive the item being made anew. Votes, results and "Retract vote"
// go through the item's own chat and its own user id, never the selected chat's.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Messages/GroupMessage.h"

#include <map>
#include <memory>
#include <vector>

namespace Tallik::Chat::Messages {

class UIPollState;

class PollMessage : public GroupMessage {
public:
    // Option indexes ticked and not yet sent, by message id; never written anywhere.
    struct SavedAnswers {
        explicit SavedAnswers(TKD::UiContext&) {}
        std::map<uint64_t, std::vector<int>> byMessage;
    };
    static std::map<uint64_t, std::vector<int>>& savedAnswers(TKD::UiContext& ctx);

    PollMessage(MessagePtr message, ContextPtr context);
    ~PollMessage() override;

    std::unique_ptr<Elements::Element> createContent() override;
    void addCopyAndForwardContextMenuItem(std::vector<Widgets::CMItem>& items) override;

    UIPollState& pollState() const { return *_pollKey; }
    // Whether the item's chat's user has a vote in this poll.
    bool hasMyVote() const;
    // The row is built anew on the next turn (a tap runs inside the row being replaced).
    void rebuildLater();

private:
    std::shared_ptr<UIPollState> _pollKey;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
