// The UI probe's text of a history row: what the item shows beyond the message text, its
// reaction balloons and a poll's options and results, read by the end-to-end runs.
#include "PollFixture.h"

#include "Tallik/Dev/UiProbeRows.h"

using namespace ChatPolls;
using Tallik::Dev::UiProbeRows;

namespace {

class ProbeRowText : public PollFixture {};

TEST_F(ProbeRowText, ReactionsCountPerShownEmojiAndNoneInATelephoneChat)
{
    struct Case {
        std::vector<TKD::Zaz::ZazMsgEmoji> emojis;
        int32_t sms;
        const char* text;
    } cases[] = {
        {{}, 0, "Hello"},
        {{{2, 0}}, 0, "Hello [reactions 0:1]"},
        {{{2, 0}, {3, 0}, {4, 1}, {5, 6}}, 0, "Hello [reactions 0:2 1:1]"},
        {{{5, 6}}, 0, "Hello"},
        {{{2, 0}}, 1, "Hello"},
    };
    for (const Case& c : cases) {
        auto m = msg(ZazMsgType::regular, at(2026, 3, 5, 12, 0, 0), 2);
        m->emojis = c.emojis;
        auto item = UIMessage::create(m, chatContext(makeChat({.me = 1, .sms = c.sms})));
        EXPECT_EQ(UiProbeRows::itemText(*item), QString(c.text)) << c.emojis.size() << " sms " << c.sms;
    }
}

TEST_F(ProbeRowText, APollListsItsOptionsAndOnceVotedTheirPercentagesAndTheVoters)
{
    auto chat = makeChat({.me = 1});
    auto m = poll({"Tea", "Coffee"}, false, 2, "Tea or coffee?");
    auto open = item(m, chatContext(chat));
    open->getWidget4Render();
    EXPECT_EQ(UiProbeRows::itemText(*open), "Tea or coffee? [poll Tea; Coffee]");

    setResults(*m, 1, 2, 0b01, {2, 0});
    auto voted = item(m, chatContext(chat));
    voted->getWidget4Render();
    EXPECT_EQ(UiProbeRows::itemText(*voted), "Tea or coffee? [poll Tea 100%; Coffee 0%; 2 Votes]");
}

} // namespace
