/*
 * Replaces three native poll calls with fakes, so that a poll item reads its results from a map
 * and its outgoing votes land in a list. SetUp installs the fakes after the base fixture; poll()
 * then builds a message, item() turns it into a PollMessage and tap() works its row. Results
 * belong in place before the row is built; once it is built, a test drops the item's cache to have
 * them read again.
 */
#pragma once
// Poll items over fake native polls: results per message and user id, the votes sent per chat,
// and taps on option rows and "Submit" of a built row.
#include "ChatItems/ItemsFixture.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/UIPollState.h"

#include "TKD/Zaz/ZazPollInfo.h"

#include <map>
#include <utility>

namespace ChatPolls {

using namespace ChatItems;
using Tallik::Chat::Messages::BoxElement;
using Tallik::Chat::Messages::PollMessage;
using Tallik::Chat::Messages::UIPollState;

struct Vote {
    void* chat;
    void* message;
    uint32_t code;
};

class PollFixture : public ItemsFixture {
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        // The key holds the user id too, so one message can answer differently for two accounts. A
        // pair that was not set gives a zeroed struct: no voters and no own votes.
        TKD_FAKE_ON(tkd_zaz_msg_pollResults, [this](void* m, uint64_t uid) {
            tkd_zaz_PollResults r{};
            if (auto it = results.find({m, uid}); it != results.end()) r = it->second;
            return r;
        });
        // Derived from the same map, so it cannot disagree with the results: a non-zero mask means
        // voted.
        TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [this](void* m, uint64_t uid) -> int32_t {
            auto it = results.find({m, uid});
            return it != results.end() && it->second.myVotes != 0 ? 1 : 0;
        });
        // Only records the call. The results stay as they were, so a test sets the outcome of a
        // vote itself.
        TKD_FAKE_ON(tkd_zaz_chat_setMsgEmoji, [this](void* c, void* m, uint32_t code) {
            votes.push_back({c, m, code});
        });
    }

    std::shared_ptr<ZazMessage> poll(QStringList options, bool multiple, uint64_t from = 2,
                                     QString question = "Where do we eat?", bool nil = false)
    {
        // The question is used twice: msg() must get it before it is moved into the poll info.
        auto m = msg(ZazMsgType::poll, at(2026, 3, 5, 12, 0, 0), from, question, nil);
        TKD::Zaz::ZazPollInfo info;
        info.question = std::move(question);
        info.options = std::move(options);
        info.isMultiple = multiple;
        m->meta = info;
        return m;
    }
    std::unique_ptr<PollMessage> item(const std::shared_ptr<ZazMessage>& m,
                                      const std::shared_ptr<Tallik::Chat::Messages::MessageContextWithChat>& c)
    {
        auto made = UIMessage::create(m, c);
        auto* p = dynamic_cast<PollMessage*>(made.get());
        EXPECT_NE(p, nullptr);
        // Ownership passes from the base pointer to the typed one; both point at the same object.
        made.release();
        return std::unique_ptr<PollMessage>(p);
    }
    // Sets the results the native side reports for user uid.
    void setResults(const ZazMessage& m, uint64_t uid, uint32_t voters, uint32_t choices,
                    std::vector<uint32_t> counters)
    {
        tkd_zaz_PollResults r{};
        r.votersCount = voters;
        r.myVotes = choices;
        // Entries not given stay 0 and those past the thirtieth are dropped.
        for (size_t i = 0; i < counters.size() && i < 30; ++i) r.data[i] = counters[i];
        results[{m.handle(), uid}] = r;
    }

    static bool isSubmit(Element& e)
    {
        // Searches the whole subtree, so a box that merely encloses the button matches as well.
        for (auto* l : all<Tallik::Chat::Elements::Label>(e))
            if (l->text() == "Submit") return true;
        return false;
    }
    // The tappable option rows of a built row, in order.
    static std::vector<BoxElement*> optionTaps(Element& row)
    {
        std::vector<BoxElement*> out;
        for (auto* b : all<BoxElement>(row))
            if (b->interaction() && b->interaction()->onClick && !isSubmit(*b)) out.push_back(b);
        return out;
    }
    static BoxElement* submit(Element& row)
    {
        // The FixedBox child tells the button from an outer box holding the same label. A button
        // without an interaction is returned too.
        for (auto* b : all<BoxElement>(row))
            if (dynamic_cast<Tallik::Chat::Elements::FixedBox*>(b->child()) && isSubmit(*b)) return b;
        return nullptr;
    }
    // Taps option i of the item's row and lets the row rebuild.
    void tap(PollMessage& p, size_t i)
    {
        auto taps = optionTaps(p.getWidget4Render());
        // ASSERT leaves only tap(); the calling test runs on.
        ASSERT_LT(i, taps.size());
        taps[i]->interaction()->onClick();
        clock().advance(0);
    }

    std::map<std::pair<void*, uint64_t>, tkd_zaz_PollResults> results;
    std::vector<Vote> votes;
};

} // namespace ChatPolls
