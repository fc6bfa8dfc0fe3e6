// The message records as the UI reads them: layouts against a written description, the split of
// texts into runs, delivery error codes, polls, call events, attachments and their cache paths,
// and the bounds of the indexed readers.
#include "Log/Levels.h"
#include "TKD/Handle.h"
#include "TestSupport/LogCapture.h"
#include "UxTestSupport/NativeText.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UxMessage.h"
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using ZAZ::UxMessage;
using ZAZ::UI::AMessage;

// One row of the offset check: the name for the failure message, the offset the compiler gives and
// the offset the description demands.
struct Field {
    const char* name;
    size_t offset;
    size_t expected;
};

// Builds a Field from one member, so the name and the measured offset cannot drift apart.
// TK_FIELD(tkd_zaz_TextPiece, kind, 4) becomes {"tkd_zaz_TextPiece.kind",
// offsetof(tkd_zaz_TextPiece, kind), 4}.
#define TK_FIELD(type, member, at)                                                                                     \
    Field                                                                                                              \
    {                                                                                                                  \
#type "." #member, offsetof(type, member), at                                                                  \
    }

// The UI reads these records by position, so inserting, reordering or resizing a member breaks it
// even though this side still compiles. Gaps are part of the layout: piecesCount at 112 is
// followed by altPieces at 120, because a pointer needs 8-byte alignment.
TEST(MessageRecords, OffsetsMatchTheWrittenLayout)
{
    const Field fields[] = {
        TK_FIELD(tkd_zaz_TextPiece, length, 0),
        TK_FIELD(tkd_zaz_TextPiece, kind, 4),
        TK_FIELD(tkd_zaz_TextPiece, value, 8),
        TK_FIELD(tkd_zaz_MsgInfo, ts, 0),
        TK_FIELD(tkd_zaz_MsgInfo, party, 8),
        TK_FIELD(tkd_zaz_MsgInfo, quotedTS, 16),
        TK_FIELD(tkd_zaz_MsgInfo, type, 24),
        TK_FIELD(tkd_zaz_MsgInfo, kind, 28),
        TK_FIELD(tkd_zaz_MsgInfo, reactions, 32),
        TK_FIELD(tkd_zaz_MsgInfo, flags, 36),
        TK_FIELD(tkd_zaz_MsgInfo, text, 40),
        TK_FIELD(tkd_zaz_MsgInfo, meta, 56),
        TK_FIELD(tkd_zaz_MsgInfo, appMeta, 72),
        TK_FIELD(tkd_zaz_MsgInfo, altText, 88),
        TK_FIELD(tkd_zaz_MsgInfo, pieces, 104),
        TK_FIELD(tkd_zaz_MsgInfo, piecesCount, 112),
        TK_FIELD(tkd_zaz_MsgInfo, altPieces, 120),
        TK_FIELD(tkd_zaz_MsgInfo, altPiecesCount, 128),
        TK_FIELD(tkd_zaz_MsgInfo, errorCode, 132),
        TK_FIELD(tkd_zaz_MsgEmoji, userId, 0),
        TK_FIELD(tkd_zaz_MsgEmoji, code, 8),
        TK_FIELD(tkd_zaz_CallMsg, status, 0),
        TK_FIELD(tkd_zaz_CallMsg, duration, 4),
        TK_FIELD(tkd_zaz_PollResults, votersCount, 0),
        TK_FIELD(tkd_zaz_PollResults, myVotes, 4),
        TK_FIELD(tkd_zaz_PollResults, data, 8),
        TK_FIELD(tkd_zaz_AtmPreview, size, 0),
        TK_FIELD(tkd_zaz_AtmPreview, width, 8),
        TK_FIELD(tkd_zaz_AtmPreview, height, 12),
        TK_FIELD(tkd_zaz_AtmPreview, url, 16),
        TK_FIELD(tkd_zaz_AtmPreview, localPath, 32),
        TK_FIELD(tkd_zaz_AtmItem, preview, 0),
        TK_FIELD(tkd_zaz_AtmItem, size, 48),
        TK_FIELD(tkd_zaz_AtmItem, width, 56),
        TK_FIELD(tkd_zaz_AtmItem, height, 60),
        TK_FIELD(tkd_zaz_AtmItem, value, 64),
        TK_FIELD(tkd_zaz_AtmItem, name, 72),
        TK_FIELD(tkd_zaz_AtmItem, url, 88),
        TK_FIELD(tkd_zaz_AtmItem, localPath, 104),
        TK_FIELD(tkd_zaz_MessageSearchRequestLink, context, 0),
        TK_FIELD(tkd_zaz_MessageSearchRequestLink, onNewMessage, 8),
        TK_FIELD(tkd_zaz_MessageSearchRequestLink, onStateChanged, 16),
        TK_FIELD(tkd_zaz_SearchResultLink, context, 0),
        TK_FIELD(tkd_zaz_SearchResultLink, onNewMessage, 8),
        TK_FIELD(tkd_zaz_SearchResultLink, onStateChanged, 16),
    };
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    // The offsets alone would miss a member added at the end or a change in the trailing padding.
    // For tkd_zaz_AtmItem the last string starts at 104 and takes 16 bytes, which gives 120;
    // tkd_zaz_PollResults has 120 bytes from data on, room for 30 four-byte counters.
    const std::pair<size_t, size_t> sizes[] = {
        {sizeof(tkd_zaz_TextPiece), 16},        {sizeof(tkd_zaz_MsgInfo), 136},
        {sizeof(tkd_zaz_MsgEmoji), 16},         {sizeof(tkd_zaz_CallMsg), 8},
        {sizeof(tkd_zaz_PollResults), 128},     {sizeof(tkd_zaz_AtmPreview), 48},
        {sizeof(tkd_zaz_AtmItem), 120},         {sizeof(tkd_zaz_MessageSearchRequestLink), 24},
        {sizeof(tkd_zaz_SearchResultLink), 24},
    };
    for (auto [size, expected] : sizes) EXPECT_EQ(size, expected);
}

// A message of the C interface, released at the end of the test.
struct Msg {
    // The new message's first reference belongs to this object. Do not copy a Msg: both copies
    // would release that same reference.
    explicit Msg(uint64_t id = 0x6500000000000007ull) : m(new UxMessage(id)) {}
    // The message is given back through the export and not with delete, because it is reference
    // counted and may still be held elsewhere.
    ~Msg() { tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(m)); }
    UxMessage* operator->() const { return m; }
    UxMessage* m;
};

// A copy of tkd_zaz_TextPiece that can be compared, so that whole vectors can be checked with
// EXPECT_EQ. In the cases below kind 1 is plain text, 2 a link and 3 a mention, whose value is the
// user id; for the other two the value is 0.
struct Run {
    uint32_t length, kind;
    uint64_t value;
    bool operator==(const Run&) const = default;
};

// With n at 0 the pointer is never touched, so the null that comes with a text without runs is
// fine here.
std::vector<Run> runs(const tkd_zaz_TextPiece* p, uint32_t n)
{
    std::vector<Run> out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(Run{p[i].length, p[i].kind, p[i].value});
    return out;
}

// One text pair with its mentions and the runs expected for each text. broken tells whether the
// split has to log its warning, exactly once.
struct SplitCase {
    const char* name;
    std::string text;
    std::string altText;
    std::vector<std::array<uint64_t, 3>> mentions; // user, position, length
    std::vector<Run> pieces;
    std::vector<Run> altPieces;
    bool broken;
};

TEST(MessageRecords, TextsSplitIntoPlainLinkAndMentionRuns)
{
    // 70000 does not fit into 16 bits; a length cut to 16 bits would come out as 4464.
    const std::string wide = std::string(5, 'a') + std::string(70000, 'b') + std::string(5, 'c');
    // The lengths of a text's runs add up to the whole text, and a text that is one plain piece
    // gets no runs at all. In the overlap case the first mention covers 3 to 7 and the second
    // starts at 5, so it is dropped and the remaining 12 of 19 characters become one plain run. In
    // the case past the end, 10 + 20 exceeds the 15 characters.
    const SplitCase cases[] = {
        {"one plain word has no runs", "hello", "", {}, {}, {}, false},
        {"a link between words",
         "see https://example.com/x now",
         "",
         {},
         {{4, 1, 0}, {21, 2, 0}, {4, 1, 0}},
         {},
         false},
        {"an overlapping mention stops the mentions, the rest is split",
         "hi @bob and @eve ok",
         "",
         {{7, 3, 4}, {8, 5, 3}},
         {{3, 1, 0}, {4, 3, 7}, {12, 1, 0}},
         {},
         true},
        {"a mention longer than 16 bits keeps its length",
         wide,
         "",
         {{9, 5, 70000}},
         {{5, 1, 0}, {70000, 3, 9}, {5, 1, 0}},
         {},
         false},
        {"a mention past the text end is broken, the text stays whole",
         "short text here",
         "",
         {{9, 10, 20}},
         {},
         {},
         true},
        {"the alternative text is split on its own",
         "hello",
         "go https://a.io/b",
         {},
         {},
         {{3, 1, 0}, {14, 2, 0}},
         false},
    };
    for (const SplitCase& c : cases) {
        // A capture and a message for each case: the warning count must not include earlier cases,
        // and a message keeps the runs it has once computed.
        TestSupport::LogCapture log;
        Msg m;
        m->text = c.text;
        m->altText = c.altText;
        for (auto [user, position, length] : c.mentions)
            m->mentions.push_back(UxMessage::makeMention(user, uint32_t(position), uint32_t(length)));
        // The 1 asks for the runs to be computed; with 0 the record comes without them.
        const tkd_zaz_MsgInfo info = tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 1);
        EXPECT_EQ(runs(info.pieces, info.piecesCount), c.pieces) << c.name;
        EXPECT_EQ(runs(info.altPieces, info.altPiecesCount), c.altPieces) << c.name;
        // No runs means a null pointer and not just a count of 0, so a reader may test either.
        EXPECT_EQ(c.pieces.empty(), info.pieces == nullptr) << c.name;
        EXPECT_EQ(log.countContaining("Broken mention in message"), c.broken ? 1u : 0u) << c.name;
        // The flag is set even when the split found nothing or met a broken mention, so the next
        // call does not split the same text again.
        EXPECT_TRUE(m->flags & UxMessage::PiecesReady) << c.name;
    }
}

// Whoever changes a message's text must call dropTextPieces, or the UI keeps getting the old runs.
// Here the new text still reports the 0 runs of "hello"; after the drop it gives two, "read " and
// the link.
TEST(MessageRecords, RunsAreSplitAgainAfterTheyAreDropped)
{
    Msg m;
    m->text = "hello";
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 1).piecesCount, 0u);
    m->text = "read https://example.com/a-long-path";
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 1).piecesCount, 0u)
        << "computed runs are kept until dropped";
    m->dropTextPieces();
    EXPECT_FALSE(m->flags & UxMessage::PiecesReady);
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 0).pieces, nullptr) << "not asked for";
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 1).piecesCount, 2u);
}

// Checks how stored fields become the record. The kind and the quoted timestamp come from the meta
// text, and the flags are combined from several fields, so a change to one of those sources shows
// up here.
TEST(MessageRecords, InfoCarriesTheMessageFields)
{
    Msg m(0x0000006400000003ull);
    m->type = AMessage::Message;
    m->sender = 11;
    m->guestSender = 22;
    m->editTS = 0x0000006500000000ull;
    m->lrmCount = 2;
    m->text = "t";
    m->meta = "{\"type\":\"quote\",\"sentTS\":12345}";
    // metaType is a field of its own beside meta, so the test has to derive it from the same text
    // after setting meta.
    m->metaType = AMessage::metaTypeOf(m->meta);
    m->appMeta = "{}";
    m->emojis = {{1, 0x1F600}, {2, 0x1F44D}};
    tkd_zaz_MsgInfo info = tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 0);
    EXPECT_EQ(info.ts, 0x0000006400000003ull);
    EXPECT_EQ(info.party, 11u);
    EXPECT_EQ(info.quotedTS, 12345u);
    EXPECT_EQ(info.kind, 3u);
    EXPECT_EQ(info.reactions, 2u);
    EXPECT_EQ(info.flags, 1u | 2u) << "read by members, edited";
    EXPECT_EQ(std::string(info.appMeta.ptr, size_t(info.appMeta.len)), "{}");
    // The flag alone decides which id is the party: sender 11 before, guestSender 22 now, though
    // both were set from the start. The record is returned by value, so it has to be fetched again
    // to see the change.
    m->flags |= AMessage::GuestSender;
    info = tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 0);
    EXPECT_EQ(info.party, 22u) << "a guest's id";
    EXPECT_EQ(info.flags & 4u, 4u);
    const tkd_zaz_MsgEmoji second = tkd_zaz_msg_emoji(TKD::handleOf<tkd_zaz_msg>(m.m), 1);
    EXPECT_EQ(second.userId, 2u);
    EXPECT_EQ(second.code, 0x1F44Du);
}

// quotedTS has more than one meaning, depending on the message: the peer's user id in these
// notices, the quoted message's timestamp in a quote, and the call record's timestamp in an
// end-of-call message. A reader has to look at the type first.
TEST(MessageRecords, ANoticeRefersToTheMemberItNames)
{
    // The UI names the second user of a join, leave or shared-history notice from this field.
    for (const uint32_t type : {AMessage::Join, AMessage::Leave, AMessage::HistoryShared}) {
        Msg m(0x0000006400000004ull);
        m->type = type;
        m->sender = 11;
        m->peer = 12;
        const tkd_zaz_MsgInfo info = tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 0);
        EXPECT_EQ(info.party, 11u) << type;
        EXPECT_EQ(info.quotedTS, 12u) << type;
    }
}

// A known reason after FORBIDDEN or BLOCKED has its own code, and a failure without one falls back
// to 401: "BLOCKED:CREDITS" gives 403 but "BLOCKED" alone 401. An empty status is 0, and a
// delivered one is 1, so a nonzero errorCode is not always a failure.
TEST(MessageRecords, DeliveryErrorCodes)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 0},
        {"FORBIDDEN:rate_limit", 402},
        {"FORBIDDEN:rate_limit_recipient", 402},
        {"FORBIDDEN:rate_limit_message", 402},
        {"FORBIDDEN:not_enabled", 404},
        {"FORBIDDEN:unapproved_recipient", 405},
        {"FORBIDDEN:business_unregistered", 406},
        {"FORBIDDEN:something_else", 401},
        {"FORBIDDEN", 401},
        {"FAILED:whatever", 401},
        {"BLOCKED:CREDITS", 403},
        {"BLOCKED", 401},
        {"DELIVERED:ok", 1},
    };
    for (auto [status, code] : cases) {
        Msg m;
        m->deliveryStatus = status;
        EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 0).errorCode, code) << status;
    }
}

// A poll keeps its votes in the reaction list, with each code used as a set of bits, one for each
// chosen option. User 1 chose options 0 and 29 and user 3 option 1, while user 2 has an entry with
// no bits and does not count as a voter. The second argument names the user whose bits are
// returned as myVotes.
TEST(MessageRecords, PollCountsVotersAndOptions)
{
    Msg m;
    m->emojis = {{1, 1u | (1u << 29)}, {2, 0}, {3, 1u << 1}};
    const tkd_zaz_PollResults r = tkd_zaz_msg_pollResults(TKD::handleOf<tkd_zaz_msg>(m.m), 1);
    EXPECT_EQ(r.votersCount, 2u) << "an empty choice set is no vote";
    EXPECT_EQ(r.myVotes, 1u | (1u << 29));
    EXPECT_EQ(r.data[0], 1u);
    EXPECT_EQ(r.data[29], 1u);
    EXPECT_EQ(r.data[1], 1u);
    EXPECT_EQ(tkd_zaz_msg_isUserVoteInPollMsg(TKD::handleOf<tkd_zaz_msg>(m.m), 1), 1);
    EXPECT_EQ(tkd_zaz_msg_isUserVoteInPollMsg(TKD::handleOf<tkd_zaz_msg>(m.m), 2), 0);
}

// The state of a call is read from two places, the call record and the user data, and a linked end
// message changes the result. Without a link a joined call itself reports the end, status 4 with
// the duration; with one it reads as started, and the end message carries status 3 and the
// duration.
TEST(MessageRecords, CallEvents)
{
    const std::string record = "{\"type\":\"MRX\",\"version\":2,\"status\":\"finished\",\"conf_parts\":[]}";
    struct Case {
        const char* name;
        std::string meta;
        std::string userData;
        bool linked;
        tkd_zaz_CallMsg expected;
    };
    const Case cases[] = {
        {"missed call reads started", record, "", false, {2, 0}},
        {"declined call fails", record, "{\"state\":\"DECLINED\"}", false, {1, 0}},
        {"joined call ends with its duration", record, "{\"state\":\"JOINED\"}", false, {4, 30}},
        {"joined call with its end message reads started", record, "{\"state\":\"JOINED\"}", true, {2, 0}},
        {"version 1 records carry no state",
         "{\"type\":\"MRX\",\"status\":\"finished\",\"conf_parts\":[]}",
         "",
         false,
         {0, 0}},
        {"plain message", "", "", false, {0, 0}},
    };
    for (const Case& c : cases) {
        Msg m(0x0000006400000001ull);
        m->type = AMessage::Message;
        // The upper 32 bits of a timestamp are seconds, and a call lasts from the record's id to
        // its editTS: 0x82 - 0x64 is 130 - 100, the 30 seconds expected for the joined call.
        m->editTS = 0x0000008200000000ull;
        m->meta = c.meta;
        m->metaType = c.meta.empty() ? 0 : AMessage::metaTypeOf(c.meta);
        m->userData = c.userData;
        Msg end(0x0000008200000002ull);
        if (c.linked) m->linkedMessage = end.m;
        const tkd_zaz_CallMsg r = tkd_zaz_msg_parseCallMsg(TKD::handleOf<tkd_zaz_msg>(m.m));
        EXPECT_EQ(r.status, c.expected.status) << c.name;
        EXPECT_EQ(r.duration, c.expected.duration) << c.name;
        // end is declared after m and is therefore released first. Without this reset m would
        // still point at a freed message when its own turn comes.
        m->linkedMessage = nullptr;
    }
    Msg recordMessage(0x0000006400000001ull);
    // 0x78 - 0x64 is 120 - 100, so the end message must report 20 seconds. It has no times of its
    // own for this and takes them from the linked record.
    recordMessage->editTS = 0x0000007800000000ull;
    recordMessage->meta = record;
    Msg endOfCall(0x0000007800000001ull);
    endOfCall->type = AMessage::EndOfCall;
    endOfCall->linkedMessage = recordMessage.m;
    const tkd_zaz_CallMsg r = tkd_zaz_msg_parseCallMsg(TKD::handleOf<tkd_zaz_msg>(endOfCall.m));
    EXPECT_EQ(r.status, 3u);
    EXPECT_EQ(r.duration, 20u);
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(endOfCall.m), 0).quotedTS, 0x0000006400000001ull)
        << "it refers to its record";
    endOfCall->linkedMessage = nullptr;
}

// Only a true value in the user data gives 1; missing, false or unreadable data gives 0, and so
// does a null message.
TEST(MessageRecords, VoicemailTranscriptFlag)
{
    TestSupport::LogCapture log;
    const std::pair<const char*, int32_t> cases[] = {{"", 0},
                                                     {"{\"vm_transcript\": true}", 1},
                                                     {"{\"vm_transcript\": false}", 0},
                                                     {"not json", 0}};
    for (auto [data, expected] : cases) {
        Msg m;
        m->userData = data;
        EXPECT_EQ(tkd_zaz_chat_getVmTranscriptRemoved(TKD::handleOf<tkd_zaz_msg>(m.m)), expected) << data;
    }
    EXPECT_EQ(tkd_zaz_chat_getVmTranscriptRemoved(nullptr), 0);
    // The capture spans all the cases, so the text that cannot be parsed is reported once, with
    // its content in the line.
    EXPECT_EQ(log.count("Fail parse message user data: [not json]"), 1u);
}

// A clone takes over the text but not the computed runs, and it must be a full UxMessage, since
// the exports will be called on it.
TEST(MessageRecords, CopyIsAMessageOfTheInterfaceWithoutRuns)
{
    Msg m;
    m->text = "look https://example.com/path";
    ASSERT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m.m), 1).piecesCount, 2u);
    AMessage* copy = m->clone();
    UxMessage* ux = UxMessage::of(copy);
    ASSERT_NE(ux, nullptr);
    // If the flag were copied while the runs are not, the clone would count as already split and
    // report no runs for a text with a link.
    EXPECT_FALSE(ux->flags & UxMessage::PiecesReady);
    EXPECT_TRUE(ux->textPieces.empty());
    EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(copy), 1).piecesCount, 2u);
    // The clone comes with one reference that belongs to the caller. No Msg wraps it, so it is
    // released here, and 0 says that nobody else held it.
    EXPECT_EQ(tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(copy)), 0u);
}

// The outer object is itself the first attachment, and "items" adds the second. The attachment
// under "quoted" belongs to another message and is kept in a separate list.
const char* kAttachmentMeta =
    "{\"type\":\"attachment\",\"atype\":\"image\",\"status\":\"ready\",\"name\":\"report.pdf\",\"size\":10,"
    "\"width\":3,\"height\":4,\"sid\":\"s1\",\"publishURI\":\"https://h/x\","
    "\"preview\":{\"sid\":\"p\",\"publishURI\":\"https://h/p\",\"size\":5,\"width\":1,\"height\":2},"
    "\"items\":[{\"status\":\"pending\",\"name\":\"b.txt\",\"sid\":\"s2\"}],"
    "\"quoted\":{\"meta\":{\"type\":\"attachment\",\"status\":\"ready\",\"name\":\"q.png\",\"sid\":\"s3\"}}}";

using UxTest::str;

TEST(MessageRecords, AttachmentViewItemsAndBounds)
{
    TestSupport::LogCapture log;
    Msg m;
    m->meta = kAttachmentMeta;
    auto* v = tkd_zaz_atm_create(TKD::handleOf<tkd_zaz_msg>(m.m));
    ASSERT_NE(v, nullptr);
    // Two, without the quoted attachment. One pending item is enough to make the whole message
    // pending, although the first item is ready.
    EXPECT_EQ(tkd_zaz_atm_itemsCount(v), 2u);
    EXPECT_EQ(tkd_zaz_atm_status(v), 3u) << "the first item not ready: pending";
    const tkd_zaz_AtmItem first = tkd_zaz_atm_item(v, 0);
    EXPECT_EQ(str(first.name), "report.pdf");
    EXPECT_EQ(first.size, 10u);
    EXPECT_EQ(first.width, 3u);
    EXPECT_EQ(first.height, 4u);
    EXPECT_EQ(first.value, 2u) << "image";
    EXPECT_EQ(str(first.url), "https://h/x");
    EXPECT_EQ(str(first.preview.url), "https://h/p");
    EXPECT_EQ(first.preview.size, 5u);
    EXPECT_EQ(first.preview.height, 2u);
    // Indexes from 1000000 on address the quoted list, so 1000000 is its first item. One int32_t
    // thus selects both the list and the position in it.
    EXPECT_EQ(str(tkd_zaz_atm_item(v, 1000000).name), "q.png") << "the quoted list";
    // The nearest values outside both lists: one past the two own items, one below zero, and one
    // past the single quoted item. Each must give a zeroed record and exactly one log line, so the
    // log is cleared in every round.
    for (int32_t index : {2, -1, 1000001}) {
        log.clear();
        const tkd_zaz_AtmItem none = tkd_zaz_atm_item(v, index);
        EXPECT_EQ(none.name.ptr, nullptr) << index;
        EXPECT_EQ(none.size, 0u) << index;
        EXPECT_EQ(log.texts(Log::PNC).size(), 1u) << index;
    }
    log.clear();
    const tkd_zaz_MsgEmoji none = tkd_zaz_msg_emoji(TKD::handleOf<tkd_zaz_msg>(m.m), 0);
    EXPECT_EQ(none.userId, 0u);
    EXPECT_EQ(log.texts(Log::PNC).size(), 1u) << "a reaction index beyond the count";
    tkd_zaz_atm_destroy(v);
    tkd_zaz_atm_destroy(nullptr);
}

// The file name comes from the message id and the index; only the extension is taken from the
// attachment's name, so a name cannot add a directory to the path. What follows the last dot is
// kept if it is plain and has 1 to 10 characters: ten letters stay, eleven are dropped. A slash, a
// line break or a non-ASCII letter drops it as well.
TEST(MessageRecords, AttachmentCachePathKeepsOnlyPlainExtensions)
{
    const std::pair<const char*, const char*> names[] = {
        {"report.pdf", ".pdf"},          {"archive.tar.gz", ".gz"}, {"noext", ""},         {"ends.", ""},
        {"x.abcdefghij", ".abcdefghij"}, {"x.abcdefghijk", ""},     {"a.b/../../etc", ""}, {"evil.sh\n", ""},
        {"photo.j\xC3\xA9g", ""},
    };
    for (auto [name, ext] : names) {
        Msg m(42);
        ZAZ::UI::AttachmentMessage view;
        ZAZ::UI::AttachmentItem item;
        item.name = name;
        view.items.push_back(item);
        std::string got;
        EXPECT_EQ(UxMessage::attachmentPathOf(*m.m, view, 0, "/app", &got),
                  std::string("/app/tmp/attachments/42_0") + ext)
            << name;
        // The full name is handed back unchanged even when its extension was not used for the
        // path. A caller that does not want it passes nullptr, as below.
        EXPECT_EQ(got, name);
    }
    TestSupport::LogCapture log;
    Msg m(42);
    ZAZ::UI::AttachmentMessage view;
    view.quotedItems.resize(1);
    view.quotedItems[0].name = "q.png";
    // The index goes into the file name as it is, so the quoted item's 42_1000000 cannot collide
    // with the message's own 42_0.
    EXPECT_EQ(UxMessage::attachmentPathOf(*m.m, view, 1000000, "/app", nullptr), "/app/tmp/attachments/42_1000000.png");
    // An index in neither list gives an empty path, which a caller must check for before using it.
    // The log line names both list sizes, here 0 + 1.
    EXPECT_EQ(UxMessage::attachmentPathOf(*m.m, view, 3, "/app", nullptr), "");
    EXPECT_EQ(log.count("Bad attachment index 3 for message 42, message have 0 + 1 items"), 1u);
}

TEST(MessageRecords, ReferencesAndNeighbours)
{
    Msg older(1), newer(2);
    older->next = newer.m;
    newer->prev = older.m;
    // The handle type and UxMessage are unrelated to the compiler, so the addresses are compared
    // as plain pointers.
    EXPECT_EQ(static_cast<const void*>(tkd_zaz_msg_next(TKD::handleOf<tkd_zaz_msg>(older.m))),
              static_cast<const void*>(newer.m));
    EXPECT_EQ(static_cast<const void*>(tkd_zaz_msg_prev(TKD::handleOf<tkd_zaz_msg>(newer.m))),
              static_cast<const void*>(older.m));
    EXPECT_EQ(tkd_zaz_msg_prev(TKD::handleOf<tkd_zaz_msg>(older.m)), nullptr);
    // The pair leaves the count as it was, so the Msg destructor still drops the last reference.
    // release returns the references that remain: 1 here, 0 for the clone in the copy test.
    EXPECT_EQ(tkd_zaz_msg_addRef(TKD::handleOf<tkd_zaz_msg>(older.m)), 1);
    EXPECT_EQ(tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(older.m)), 1u);
    older->flags |= AMessage::Wiped;
    EXPECT_EQ(tkd_zaz_msg_isWipe(TKD::handleOf<tkd_zaz_msg>(older.m)), 1);
    EXPECT_EQ(tkd_zaz_msg_isWipe(TKD::handleOf<tkd_zaz_msg>(newer.m)), 0);
    EXPECT_EQ(tkd_zaz_msg_uad(TKD::handleOf<tkd_zaz_msg>(older.m)), nullptr) << "no uploader data";
}

} // namespace
