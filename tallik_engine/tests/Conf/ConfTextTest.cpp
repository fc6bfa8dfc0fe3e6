// The conference text lines: the six commands as sent, the NOTIFY prefixes in their match order,
// payload readings and the stop after a termination.
#include "TKE/Conf/ConfText.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TKE::Conf;

namespace {

class RecordingEvents : public ConfText::Events {
public:
    bool reading() const override { return true; }
    void onMute(Utils::StrSlice p) override { add("mute [" + p.str() + "]"); }
    void onSetMedia(uint32_t c, Utils::StrSlice l) override { add(Utils::format("media %u [", c) + l.str() + "]"); }
    void onJoin(Utils::StrSlice p) override { add("join [" + p.str() + "]"); }
    void onDrop(uint32_t c) override { add(Utils::format("drop %u", c)); }
    void onBroadcastStart(uint32_t p) override { add(Utils::format("broadcast %u", p)); }
    void onConference(uint64_t id) override { add(Utils::format("conference %llu", (unsigned long long)id)); }
    void onBroadcastReject(uint32_t s) override { add(Utils::format("reject %u", s)); }
    void onSpcRecording(uint32_t s, bool on) override { add(Utils::format("spc %u %d", s, on)); }
    void onRecording(bool on) override { add(Utils::format("recording %d", on)); }
    void onChatId(const ZAZ::ChatID& id) override { add("chat " + id.toString()); }
    void onConferenceOwner(uint64_t o) override { add(Utils::format("owner %llu", (unsigned long long)o)); }
    void onEndOfJoining() override { add("joined"); }
    void onTermination() override { add("terminated"); }
    void onReaction(uint32_t c, uint32_t code) override { add(Utils::format("reaction %u %u", c, code)); }

    std::vector<std::string> lines;

private:
    void add(const std::string& s) { lines.push_back(s); }
};

std::vector<std::string> readAll(const std::string& text)
{
    RecordingEvents events;
    ConfText::read(Utils::StrSlice(text), events);
    return events.lines;
}

} // namespace

TEST(ConfTextCommands, EachCommandHasItsExactText)
{
    EXPECT_EQ(ConfText::drop(7, 12), "DROP 7 12");
    EXPECT_EQ(ConfText::mute(8, true, 12), "MUTE 8 Relaxed 12");
    EXPECT_EQ(ConfText::mute(9, false, 12), "MUTE 9 False 12");
    EXPECT_EQ(ConfText::muteSelf(10, true, 4000000000u), "MUTE-SELF 10 Strict 4000000000 novoice");
    EXPECT_EQ(ConfText::muteSelf(11, false, 5), "MUTE-SELF 11 False 5 novoice");
    EXPECT_EQ(ConfText::recording(12, true), "RECORDING 12 True");
    EXPECT_EQ(ConfText::spcRecording(13, false), "SPC-RECORDING 13 False");
    EXPECT_EQ(ConfText::setGlimVote(14, 5, 3), "SET-GLIMVOTE 14 5 3");
}

TEST(ConfTextEvents, EveryPrefixInItsOrderWithItsPayload)
{
    const std::string text = "NOTIFY-MUTE False a b Relaxed 12 rest of it\r\n"
                             "NOTIFY-SET_MEDIA 12  audio,video:p ignored\n"
                             "NOTIFY-JOIN  12 audio Private\n"
                             "NOTIFY-DROP 12x\n"
                             "NOTIFY-BROADCAST-START 5\n"
                             "NOTIFY-CONFERENCE-OWNER 99\n"
                             "NOTIFY-CONFERENCE 18446744073709551615\n"
                             "NOTIFY-BROADCAST-REJECT 5\n"
                             "NOTIFY-SPC-RECORDING 4 True\n"
                             "NOTIFY-RECORDING True\n"
                             "NOTIFY-RECORDING True by owner\n"
                             "NOTIFY-CHAT-ID 000102030405060708090A0B0C0D0E0F\n"
                             "NOTIFY-ENDOFJOINING\n"
                             "NOTIFY-GLIMVOTE 12:3\n"
                             "NOTIFY-GLIMVOTE 12 3\n"
                             "RESPONSE 1 OK\n"
                             "\r\n\r\n";
    const std::vector<std::string> expected = {
        "mute [False a b Relaxed 12 rest of it]",
        "media 12 [audio,video:p]",
        "join [12 audio Private]",
        "drop 12",
        "broadcast 5",
        "owner 99",
        "conference 18446744073709551615",
        "reject 5",
        "spc 4 1",
        "recording 0", // a single word reads as off
        "recording 1",
        "chat 000102030405060708090A0B0C0D0E0F",
        "joined",
        "reaction 12 3",
        "reaction 12 0", // the space is not skipped
    };
    EXPECT_EQ(readAll(text), expected);
}

TEST(ConfTextEvents, TerminationStopsTheMessage)
{
    EXPECT_EQ(readAll("NOTIFY-DROP 3\nNOTIFY-TERMINATION \nNOTIFY-JOIN 4 audio"),
              (std::vector<std::string>{"drop 3", "terminated"}));
}

TEST(ConfTextNumbers, JoinWordsTakeEveryCharacterAsADigitAndHexStopsAtTheFirstOther)
{
    struct Case {
        const char* word;
        uint64_t value;
    };
    const Case cases[] = {
        {"12", 12},
        {"4294967296", 4294967296u}, // the caller keeps 32 bits of a call id
        {"12a", 12 * 10 + uint64_t('a' - '0')},
        {"", 0},
        {"18446744073709551616", 0}, // 2^64 wraps
    };
    for (const Case& c : cases) EXPECT_EQ(ConfText::joinDigits(Utils::StrSlice(c.word)), c.value) << c.word;
    EXPECT_EQ(ConfText::leadingHex(Utils::StrSlice("00FFab")), 0xFFABu);
    EXPECT_EQ(ConfText::leadingHex(Utils::StrSlice("1fz9")), 0x1Fu);
    EXPECT_EQ(ConfText::leadingHex(Utils::StrSlice("xyz")), 0u);
    EXPECT_EQ(ConfText::leadingHex(Utils::StrSlice("10000000000000001")), 1u); // wraps modulo 2^64
}
