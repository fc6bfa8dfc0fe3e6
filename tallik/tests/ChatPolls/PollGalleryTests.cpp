/*
 * Puts five polls into one host in their choosing, sending and voted states, checks the texts of
 * the voted ones and grabs the picture. Results are set on the messages before their items exist,
 * while ticks and the pending vote come from taps on the hosted rows.
 */
#include "PollFixture.h"

using namespace ChatPolls;
using namespace Tallik::Chat::Messages;

class PollGallery : public PollFixture {};

TEST_F(PollGallery, ChoosingSendingAndResults)
{
    auto chat = makeChat({.me = 1});
    auto context = chatContext(chat);
    std::vector<std::unique_ptr<PollMessage>> items;

    // Choosing: a peer's single-answer poll and an own multiple-answer poll with two ticks.
    items.push_back(item(poll({"Pizza", "Sushi", "A very long option text that cannot fit on one line of the poll"},
                              false),
                         context));
    // Sender 1 is also the chat's own user, which makes this poll an own one.
    auto multiple = poll({"Monday", "Tuesday", "Wednesday"}, true, 1, "Which days suit you?");
    items.push_back(item(multiple, context));
    // Sending: the veil over a voted option.
    items.push_back(item(poll({"Yes", "No"}, false, 2, "Ship it?"), context));
    // Results: 1 of 3 and 2 of 3, the user's answer in semibold with its check mark; with the text.
    auto voted = poll({"Tea", "Coffee"}, false, 2, "Tea or coffee?");
    // A reference into the message, so the change is in place before the item is created.
    auto& info = std::get<TKD::Zaz::ZazPollInfo>(voted->meta);
    info.textProvided = true;
    voted->text = "Vote before the meeting, please.";
    // Mask 0b10 is the second option; 1 and 2 of 3 voters give 33.3% and 66.7%.
    setResults(*voted, 1, 3, 0b10, {1, 2});
    items.push_back(item(voted, context));
    auto one = poll({"Alone", "Nobody"}, false, 1, "One voter");
    setResults(*one, 1, 1, 0b01, {1, 0});
    items.push_back(item(one, context));

    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->init(i + 1 < items.size() ? items[i + 1].get() : nullptr, nullptr);
    RowHost host(760);
    UiSupport::UiFixture::onWhite(host);
    host.setItems(raw);
    tap(*items[1], 0);
    tap(*items[1], 2);
    // A single-answer poll sends at once, unlike the two ticks above.
    tap(*items[2], 0);
    // The taps had rows rebuilt, so the host takes the items again before their cached widgets are
    // read.
    host.setItems(raw);

    EXPECT_TRUE(items[2]->pollState().isSending());
    EXPECT_TRUE(hasText(*items[3]->cachedWidget, "33.3%"));
    EXPECT_TRUE(hasText(*items[3]->cachedWidget, "66.7%"));
    EXPECT_TRUE(hasText(*items[3]->cachedWidget, "3 Votes"));
    EXPECT_TRUE(hasText(*items[4]->cachedWidget, "1 Vote"));
    grab(host, "chat_polls_states");
    grab2x(host, "chat_polls_states", Qt::white);
}
