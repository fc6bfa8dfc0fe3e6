#include "ItemsFixture.h"

#include "Tallik/Chat/Messages/AttachmentMessage.h"
#include "Tallik/Chat/Messages/CallMessage.h"
#include "Tallik/Chat/Messages/ChatInviteMessage.h"
#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"
#include "Tallik/Chat/Messages/DropBoxSignMessage.h"
#include "Tallik/Chat/Messages/EmailMessage.h"
#include "Tallik/Chat/Messages/GiphyMessage.h"
#include "Tallik/Chat/Messages/JoinLeaveMessage.h"
#include "Tallik/Chat/Messages/MeetingInfoMessage.h"
#include "Tallik/Chat/Messages/NdaMessage.h"
#include "Tallik/Chat/Messages/PodcastMessage.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/QuoteMessage.h"
#include "Tallik/Chat/Messages/RecordingMessage.h"
#include "Tallik/Chat/Messages/SharedContactMessage.h"
#include "Tallik/Chat/Messages/SmsInviteMessage.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Chat/Messages/VoicemailMessage.h"

#include <typeindex>

using namespace ChatItems;
using namespace Tallik::Chat::Messages;
namespace H = Tallik::Chat::History;

class ItemFactory : public ItemsFixture {};

TEST_F(ItemFactory, EveryKindGetsItsClassAndOnlyBubblesTakePartInGroups)
{
    struct Case {
        ZazMsgType type;
        std::type_index cls;
        bool group;
    } cases[] = {
        {ZazMsgType::regular, typeid(TextMessage), true},
        {ZazMsgType::attachment, typeid(AttachmentMessage), true},
        {ZazMsgType::join, typeid(JoinLeaveMessage), false},
        {ZazMsgType::leave, typeid(JoinLeaveMessage), false},
        {ZazMsgType::shareHistory, typeid(JoinLeaveMessage), false},
        {ZazMsgType::quote, typeid(QuoteMessage), true},
        {ZazMsgType::giphy, typeid(GiphyMessage), true},
        {ZazMsgType::spcRecording, typeid(RecordingMessage), false},
        {ZazMsgType::confRecording, typeid(RecordingMessage), false},
        {ZazMsgType::call, typeid(CallMessage), false},
        {ZazMsgType::voicemail, typeid(VoicemailMessage), true},
        {ZazMsgType::smsInvite, typeid(SmsInviteMessage), false},
        {ZazMsgType::chatInvite, typeid(ChatInviteMessage), false},
        {ZazMsgType::stripePayment, typeid(ChatStripePaymentMessage), false},
        {ZazMsgType::stripeInvoice, typeid(ChatStripePaymentMessage), false},
        {ZazMsgType::contacts, typeid(SharedContactMessage), true},
        {ZazMsgType::nda, typeid(NdaMessage), true},
        {ZazMsgType::dropBoxSign, typeid(DropBoxSignMessage), true},
        {ZazMsgType::poll, typeid(PollMessage), true},
        {ZazMsgType::meetingInfo, typeid(MeetingInfoMessage), true},
        {ZazMsgType::podcast, typeid(PodcastMessage), true},
        {ZazMsgType::email, typeid(EmailMessage), true},
        // Kinds without an item of their own read as text.
        {ZazMsgType::connectRequest, typeid(TextMessage), true},
        {ZazMsgType::connectRequestConfirmed, typeid(TextMessage), true},
        {ZazMsgType::connectRequestRejected, typeid(TextMessage), true},
        {ZazMsgType::hubInvite, typeid(TextMessage), true},
        {ZazMsgType::hubInviteConfirm, typeid(TextMessage), true},
        {ZazMsgType::hubInviteReject, typeid(TextMessage), true},
        {ZazMsgType::hubJoinRequest, typeid(TextMessage), true},
        {ZazMsgType::hubJoinRequestConfirm, typeid(TextMessage), true},
        {ZazMsgType::hubJoinRequestDecline, typeid(TextMessage), true},
        {ZazMsgType::meetingInvite, typeid(TextMessage), true},
        {ZazMsgType::meetingRemove, typeid(TextMessage), true},
        {ZazMsgType::mentionNotify, typeid(TextMessage), true},
        {ZazMsgType::teamInvite, typeid(TextMessage), true},
    };
    auto context = chatContext(makeChat());
    for (const Case& c : cases) {
        auto item = UIMessage::create(msg(c.type, 1'700'000'000, 2), context);
        EXPECT_EQ(std::type_index(typeid(*item)), c.cls) << TKD::Zaz::toString(c.type).toStdString();
        EXPECT_EQ(item->hasFlag(H::groupItem), c.group) << TKD::Zaz::toString(c.type).toStdString();
        EXPECT_EQ(item->flags() & ~H::groupItem, 0) << "no other flag before init";
        // Every kind draws something.
        EXPECT_GT(item->getWidget4Render().layout(600).height(), 0) << TKD::Zaz::toString(c.type).toStdString();
    }
}

TEST_F(ItemFactory, SharedContactsInAnAttachmentMakeASharedContactItem)
{
    auto context = chatContext(makeChat());
    auto m = msg(ZazMsgType::attachment, 1'700'000'000, 2);
    m->contactsInfo = TKD::Zaz::ZazContactsInfo(true, false);
    EXPECT_EQ(std::type_index(typeid(*UIMessage::create(m, context))), std::type_index(typeid(SharedContactMessage)));
    m->contactsInfo = TKD::Zaz::ZazContactsInfo(false, false);
    EXPECT_EQ(std::type_index(typeid(*UIMessage::create(m, context))), std::type_index(typeid(AttachmentMessage)));
}

TEST_F(ItemFactory, OwnershipTimeAndPendingDate)
{
    auto context = chatContext(makeChat({.me = 7}));
    auto mine = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 7), context);
    auto theirs = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 8), context);
    EXPECT_TRUE(mine->isMine);
    EXPECT_FALSE(theirs->isMine);
    EXPECT_EQ(mine->timeSec, 1'700'000'000);
    EXPECT_EQ(mine->date, QDateTime::fromSecsSinceEpoch(1'700'000'000));

    // Not yet confirmed: dated now.
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    auto pending = UIMessage::create(msg(ZazMsgType::regular, ZazMessage::kPendingTime, 7), context);
    EXPECT_GE(pending->timeSec, before);
    EXPECT_LE(pending->timeSec, QDateTime::currentSecsSinceEpoch());

    // Written at a known time (sent while offline, say): dated then until the service confirms it.
    auto written = msg(ZazMsgType::regular, ZazMessage::kPendingTime, 7);
    written->writtenAt = 1'600'000'000;
    auto waiting = UIMessage::create(written, context);
    EXPECT_EQ(waiting->timeSec, 1'600'000'000);
    EXPECT_EQ(waiting->date, QDateTime::fromSecsSinceEpoch(1'600'000'000));
}
