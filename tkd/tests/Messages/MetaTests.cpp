#include "TKD/Zaz/ZazCallMsgInfo.h"
#include "TKD/Zaz/ZazContactCard.h"
#include "TKD/Zaz/ZazContactsInfo.h"
#include "TKD/Zaz/ZazDropBoxSignInfo.h"
#include "TKD/Zaz/ZazMEAPoll.h"
#include "TKD/Zaz/ZazMsgType.h"
#include "TKD/Zaz/ZazPollInfo.h"

#include <gtest/gtest.h>

using namespace TKD::Zaz;

TEST(CallMessages, DurationTexts)
{
    const std::pair<uint32_t, const char*> cases[] = {{0, ""},
                                                      {59, "(59 sec)"},
                                                      {60, "(1 min)"},
                                                      {61, "(1 min 1 sec)"},
                                                      {3599, "(59 min 59 sec)"},
                                                      {3600, "(1 hour)"},
                                                      {3725, "(1 hour 2 min)"},
                                                      {7230, "(2 hours)"},
                                                      {7261, "(2 hours 1 min)"}};
    for (const auto& [d, text] : cases) EXPECT_EQ(ZazCallMsgInfo::durationText(d), text) << d;
}

TEST(CallMessages, StatusTexts)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0, ""}, {1, "Call failed"}, {2, "Call started"}, {3, "Call ended"}, {4, "Call ended"}, {5, ""}, {99, ""}};
    for (const auto& [s, text] : cases) EXPECT_EQ(ZazCallMsgInfo(s, 0).callStatus(), text) << s;
}

TEST(SharedContacts, CardsReadInOrderWithOptionalTexts)
{
    ZazContactsInfo info(true, false);
    info.contacts.push_back({"stale", 9, "", ""});
    info.parseCards(Json::parse(R"({"contacts":[{"url":"https://a","user_id":7,"action":"call","name":"Ann"},
                                               {"url":"https://b","user_id":8}]})"));
    const std::vector<ZazContactCard> want = {{"https://a", 7, "call", "Ann"}, {"https://b", 8, "", ""}};
    ASSERT_EQ(info.contacts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const ZazContactCard& got = info.contacts[i];
        EXPECT_EQ(got.url, want[i].url) << i;
        EXPECT_EQ(got.userId, want[i].userId) << i;
        EXPECT_EQ(got.action, want[i].action) << i;
        EXPECT_EQ(got.name, want[i].name) << i;
    }
    EXPECT_TRUE(info.shared);
    EXPECT_FALSE(info.textProvided);
    // A card without its required link fails the read.
    EXPECT_ANY_THROW(info.parseCards(Json::parse(R"({"contacts":[{"user_id":7}]})")));
}

TEST(SignRequests, LabelsAndWhoCanSign)
{
    ZazDropBoxSignInfo info;
    EXPECT_EQ(info.signersStatLabel(), "Not yet signed");
    EXPECT_FALSE(info.allSigned());
    EXPECT_FALSE(info.isCompleted());
    info.signers = {{1, true, "u1"}, {2, false, "u2"}};
    EXPECT_EQ(info.signersStatLabel(), "(1/2) Signed");
    EXPECT_TRUE(info.canSign(2));
    EXPECT_FALSE(info.canSign(1));
    EXPECT_EQ(info.signUrl(2), QString("u2"));
    EXPECT_EQ(info.signUrl(1), std::nullopt);
    info.status = QString("completed");
    EXPECT_FALSE(info.canSign(2));
    info.signers[1].signed_ = true;
    EXPECT_EQ(info.signersStatLabel(), "Fully signed");
    EXPECT_TRUE(info.allSigned());
    info.signers = {{1, false, "u1"}, {2, false, "u2"}};
    EXPECT_EQ(info.signersStatLabel(), "Not yet signed");
    for (const char* s : {"processing", "error", "balance_error"}) {
        info.status = QString(s);
        EXPECT_EQ(info.isProcessing() + info.isError() + info.requestBalanceError(), 1) << s;
    }
}

TEST(EditorPoll, SerializesWhatThePollReaderReads)
{
    const ZazMEAPoll poll("Lunch?", {"Pizza", "Soup \"hot\""}, true);
    const QString text = poll.serialize(false);
    EXPECT_EQ(
        text,
        R"({"type":"poll","question":"Lunch?","is_multiple":true,"options":["Pizza","Soup \"hot\""],"text_provided":false})");
    const ZazPollInfo back = ZazPollInfo::fromJson(Json::parse(text.toStdString()));
    EXPECT_EQ(back.question, "Lunch?");
    EXPECT_EQ(back.options, poll.options);
    EXPECT_TRUE(back.isMultiple);
    EXPECT_FALSE(back.textProvided);
}

TEST(MessageKinds, TextForms)
{
    EXPECT_EQ(toString(ZazMsgType::regular), "ZazMsgType.regular");
    EXPECT_EQ(toString(ZazMsgType::connectRequestConfirmed), "ZazMsgType.connectRequestConfirmed");
    EXPECT_EQ(toString(ZazMsgType::podcast), "ZazMsgType.podcast");
}
