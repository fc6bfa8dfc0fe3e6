#include "ItemsFixture.h"

#include "Tallik/Chat/Messages/EmojiSelectorRow.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"

#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include "TKD/Zaz/ZazMsgQuote.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

using namespace ChatItems;
using namespace Tallik::Chat::Messages;
namespace H = Tallik::Chat::History;

class ItemGallery : public ItemsFixture {
protected:
    // Settles the flags of a chain, oldest first, as the history does.
    static void chain(std::vector<std::unique_ptr<UIMessage>>& items, tkd_zaz_msg* unread, UIMessage* before)
    {
        if (before && !items.empty()) before->init(items.front().get(), unread);
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->init(i + 1 < items.size() ? items[i + 1].get() : nullptr, unread);
    }
    static std::vector<UIMessage*> raw(std::vector<std::unique_ptr<UIMessage>>& items)
    {
        std::vector<UIMessage*> out;
        for (auto& i : items) out.push_back(i.get());
        return out;
    }
};

TEST_F(ItemGallery, ABusyDay)
{
    auto chat = makeChat({.me = 1, .lastReaders = {2, 3, 4, 5, 6}, .readers = {2, 3, 4, 5, 6}});
    select(chat);
    auto context = chatContext(chat);
    const int64_t t = at(2026, 3, 5, 9, 30, 0);
    std::vector<std::unique_ptr<UIMessage>> items;
    const auto add = [&](std::shared_ptr<ZazMessage> m) { items.push_back(UIMessage::create(m, context)); };

    add(msg(ZazMsgType::regular, t, 2, "Morning! Did the build pass overnight?"));
    add(msg(ZazMsgType::regular, t + 60, 2,
            "The flaky test is still red on my side, the one that waits for the socket."));
    add(msg(ZazMsgType::regular, t + 300, 1, "Yes, all green here."));
    auto reacted =
        msg(ZazMsgType::regular, t + 330, 1, "I pinned the port to an ephemeral one, so it should stay green.");
    reacted->emojis = {{2, 0}, {3, 0}, {4, 0}, {2, 1}};
    add(reacted);
    auto join = msg(ZazMsgType::join, t + 400, 3, "");
    join->otherUid = 3;
    add(join);
    auto quote = msg(ZazMsgType::quote, t + 900, 2, "Great, merging then.");
    TKD::Zaz::ZazMsgQuote q;
    q.sentTS = reacted->ts;
    q.fromName = "Me";
    quote->meta = q;
    quote->altText = "I pinned the port to an ephemeral one, so it should stay green.";
    add(quote);
    auto call = msg(ZazMsgType::call, t + 2000, 2, "");
    call->meta = TKD::Zaz::ZazCallMsgInfo(3, 75);
    add(call);
    auto failed = msg(ZazMsgType::regular, t + 2100, 1, "This one did not go out.");
    failed->errorCode = 403;
    add(failed);
    auto edited = msg(ZazMsgType::regular, t + 2130, 1, "Edited text, read by five.");
    edited->flags = ZazMessage::kFlagEdited | ZazMessage::kFlagRead;
    add(edited);
    add(msg(ZazMsgType::regular, ZazMessage::kPendingTime, 1, "On its way..."));

    auto before = UIMessage::create(msg(ZazMsgType::regular, 0, 0, "", true), context);
    chain(items, items[5]->handle(), before.get());
    EXPECT_TRUE(items[0]->hasFlag(H::showHeader | H::showDayDivider));
    EXPECT_FALSE(items[1]->hasFlag(H::showHeader));
    EXPECT_TRUE(items[2]->hasFlag(H::showHeader));
    EXPECT_TRUE(items[5]->hasFlag(H::unreadMarker));

    RowHost host(760);
    UiSupport::UiFixture::onWhite(host);
    host.setItems(raw(items));
    // The pointer over the reacted message shows its buttons.
    static_cast<GroupMessage&>(*items[3]).hoverButtons()->showButtons();
    static_cast<GroupMessage&>(*items[1]).hoverButtons()->showButtons();
    host.relayout();
    grab(host, "chat_items_day");
    grab2x(host, "chat_items_day", Qt::white);
}

TEST_F(ItemGallery, SearchResultsAndTheFoundMessage)
{
    auto chat = makeChat({.me = 1});
    auto context = std::make_shared<SearchMessageContext>(chat);
    std::vector<std::unique_ptr<UIMessage>> items;
    items.push_back(UIMessage::create(msg(ZazMsgType::regular, at(2026, 3, 5, 9, 30, 0), 2, "A poll about lunch?"),
                                      context));
    items.push_back(UIMessage::create(msg(ZazMsgType::regular, at(2026, 3, 6, 12, 0, 0), 1, "The poll closes at noon."),
                                      context));
    for (auto& i : items) i->initAsSearchResponse();
    items[1]->setFlag(H::foundMessage);
    RowHost host(760);
    host.setItems(raw(items));
    grab(host, "chat_items_search");
}

TEST_F(ItemGallery, TheReactionSelectorMarksTheCurrentReaction)
{
    QWidget frame;
    UiSupport::UiFixture::onWhite(frame);
    QWidget* box = Tallik::Widgets::OverlayLayer::defaultBox(new EmojiSelectorRow(ctx(), 1, nullptr));
    box->setParent(&frame);
    box->adjustSize();
    box->move(12, 12);
    frame.resize(box->width() + 24, box->height() + 24);
    grab2x(frame, "chat_items_reaction_selector", Qt::white);
    EXPECT_EQ(Tallik::Widgets::childOf<EmojiSelectorRow>(box)->current(), 1);
}

TEST_F(ItemGallery, EveryKindOwnAndPeer)
{
    auto chat = makeChat({.me = 1});
    auto context = chatContext(chat);
    const ZazMsgType kinds[] = {
        ZazMsgType::regular,   ZazMsgType::attachment,   ZazMsgType::join,          ZazMsgType::quote,
        ZazMsgType::giphy,     ZazMsgType::spcRecording, ZazMsgType::call,          ZazMsgType::voicemail,
        ZazMsgType::smsInvite, ZazMsgType::chatInvite,   ZazMsgType::stripePayment, ZazMsgType::contacts,
        ZazMsgType::nda,       ZazMsgType::dropBoxSign,  ZazMsgType::poll,          ZazMsgType::meetingInfo,
        ZazMsgType::podcast,   ZazMsgType::email,        ZazMsgType::mentionNotify};
    std::vector<std::unique_ptr<UIMessage>> items;
    int64_t t = at(2026, 3, 5, 9, 0, 0);
    for (ZazMsgType type : kinds)
        for (uint64_t from : {2u, 1u}) {
            auto m = msg(type, t += 600, from, TKD::Zaz::toString(type).mid(11) + (from == 1 ? " (own)" : " (peer)"));
            if (type == ZazMsgType::call) m->meta = TKD::Zaz::ZazCallMsgInfo(3, 75);
            if (type == ZazMsgType::join) m->otherUid = from;
            items.push_back(UIMessage::create(m, context));
        }
    auto before = UIMessage::create(msg(ZazMsgType::regular, 0, 0, "", true), context);
    chain(items, nullptr, before.get());
    RowHost host(760);
    host.setItems(raw(items));
    EXPECT_GT(host.height(), int(items.size()) * 20);
    grab(host, "chat_items_kinds");
}
