#include "ItemsFixture.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/EmojiSelectorRow.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include "TKD/Zaz/ZazChatListenerMixin.h"

#include <QLabel>

using namespace ChatItems;
using namespace Tallik::Chat::Messages;
using Tallik::Widgets::OverlayLayer;

namespace {
std::vector<QString> titles(const std::vector<Tallik::Widgets::CMItem>& items)
{
    std::vector<QString> out;
    for (const auto& i : items) out.push_back(i.text);
    return out;
}
} // namespace

class HoverButtons : public ItemsFixture {
protected:
    std::shared_ptr<ZazMessage> emojiMsg(std::vector<TKD::Zaz::ZazMsgEmoji> emojis)
    {
        auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
        m->emojis = std::move(emojis);
        return m;
    }
    // One message of a selected chat (the own user 1) in host, which is the overlay's window.
    std::unique_ptr<UIMessage> hostedItem(RowHost& host, uint64_t from, const QString& text)
    {
        auto chat = makeChat({.me = 1});
        select(chat);
        Tallik::Widgets::OverlayRoot::set(ctx(), &host);
        auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, from, text), chatContext(chat));
        host.setItems({item.get()});
        return item;
    }
};

TEST_F(HoverButtons, ButtonsAndMenuFollowAuthorKindAndTheSelectedChat)
{
    struct Case {
        const char* name;
        bool mine;
        ZazMsgType type;
        int32_t sms;
        QString text;
        int32_t voted;
        bool emoji, menu;
        std::vector<QString> entries;
    } cases[] = {
        {"own", true, ZazMsgType::regular, 0, "Hi", 0, true, true, {"Reply", "Forward", "Edit", "Delete"}},
        {"peer", false, ZazMsgType::regular, 0, "Hi", 0, true, true, {"Reply", "Forward"}},
        {"peer sms", false, ZazMsgType::regular, 1, "Hi", 0, false, false, {"Forward"}},
        {"own sms", true, ZazMsgType::regular, 1, "Hi", 0, false, true, {"Forward", "Delete"}},
        {"own poll", true, ZazMsgType::poll, 0, "Q?", 0, false, true, {"Reply", "Forward", "Delete"}},
        {"own poll voted",
         true,
         ZazMsgType::poll,
         0,
         "Q?",
         1,
         false,
         true,
         {"Reply", "Forward", "Retract vote", "Delete"}},
        {"peer poll voted", false, ZazMsgType::poll, 0, "Q?", 1, false, true, {"Reply", "Forward"}},
        {"payment", true, ZazMsgType::stripePayment, 0, "$5", 0, true, true, {"Reply", "Edit", "Delete"}},
        {"empty", true, ZazMsgType::regular, 0, "", 0, false, false, {"Reply", "Forward", "Delete"}},
    };
    for (const Case& c : cases) {
        const int32_t voted = c.voted;
        TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [voted](void*, uint64_t) { return voted; });
        auto chat = makeChat({.me = 1, .sms = c.sms});
        select(chat);
        auto m = msg(c.type, 1'700'000'000, c.mine ? 1 : 2, c.text);
        MsgHoverBtn b(c.mine, m, chatContext(chat));
        EXPECT_EQ(b.isEmojiAvailable(), c.emoji) << c.name;
        EXPECT_EQ(b.isMenuAvailable(), c.menu) << c.name;
        EXPECT_EQ(titles(b.moreMenuItems()), c.entries) << c.name;
        // Hidden, the buttons keep their room.
        EXPECT_EQ(b.layout(100).width(), 20.0 * (int(c.emoji) + int(c.menu))) << c.name;
        b.showButtons();
        b.layout(100);
        EXPECT_EQ(b.smileButton() != nullptr, c.emoji) << c.name;
        EXPECT_EQ(b.moreButton() != nullptr, c.menu) << c.name;
        if (c.emoji && c.menu) {
            // Own: more then smile; peer: smile then more.
            EXPECT_EQ(b.moreButton()->pos().x() < b.smileButton()->pos().x(), c.mine) << c.name;
        }
    }
}

TEST_F(HoverButtons, RetractVoteAsksAndActsOnTheItemsChatNotTheSelectedOne)
{
    std::vector<uint64_t> askedFor;
    TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [&askedFor](void*, uint64_t uid) {
        askedFor.push_back(uid);
        return uid == 7 ? 1 : 0;
    });
    auto item = makeChat({.me = 7});
    auto other = makeChat({.me = 1});
    select(other);
    auto m = msg(ZazMsgType::poll, 1'700'000'000, 7, "Q?");
    MsgHoverBtn b(true, m, chatContext(item));
    const auto entries = b.moreMenuItems();
    ASSERT_EQ(titles(entries), (std::vector<QString>{"Reply", "Forward", "Retract vote", "Delete"}));
    EXPECT_EQ(askedFor, std::vector<uint64_t>{7}) << "the item's chat's user id";
}

TEST_F(HoverButtons, WithoutASelectedChatReplyAndForwardStillGoThroughTheItemsContext)
{
    select(nullptr);
    auto chat = makeChat({.me = 1});
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 1);
    MsgHoverBtn b(true, m, chatContext(chat));
    auto items = b.moreMenuItems();
    EXPECT_EQ(titles(items), (std::vector<QString>{"Reply", "Forward", "Edit", "Delete"}));
    for (auto& i : items)
        if (i.text == "Delete") i.action();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 0u) << "delete needs a selected chat";
}

TEST_F(HoverButtons, DeleteAsksFirst)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    MsgHoverBtn b(true, msg(ZazMsgType::regular, 1'700'000'000, 1), chatContext(chat));
    for (auto& i : b.moreMenuItems())
        if (i.text == "Delete") i.action();
    const auto& asked = Tallik::Widgets::TallikConfirmDialog::pending(ctx());
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, "Delete message");
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 0u);
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 1u);
}

TEST_F(HoverButtons, TheSameEmojiAgainRemovesTheReactionAnotherReplacesIt)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    auto m = emojiMsg({{1, 0}});
    EXPECT_EQ(MsgHoverBtn::currentIndex(ctx(), *m), 0);
    MsgHoverBtn::_onEmojiSelected(ctx(), m, 0, MsgHoverBtn::currentIndex(ctx(), *m));
    ASSERT_NE(TKDFake::Core::instance().last("tkd_zaz_chat_setMsgEmoji"), nullptr);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_chat_setMsgEmoji")->args[2], "0");
    MsgHoverBtn::_onEmojiSelected(ctx(), m, 1, 0);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_chat_setMsgEmoji")->args[2], std::to_string(0x1F44D));
    // An unknown code marks no cell; any choice replaces it.
    auto odd = emojiMsg({{1, 6}});
    EXPECT_EQ(MsgHoverBtn::currentIndex(ctx(), *odd), 6);
    EmojiSelectorRow row(ctx(), MsgHoverBtn::currentIndex(ctx(), *odd), nullptr);
    EXPECT_EQ(row.cellAt({EmojiSelectorRow::kCell * 5 + 3, 3}), 5);
    EXPECT_EQ(row.cellAt({EmojiSelectorRow::kCell * 6 + 3, 3}), -1);
    MsgHoverBtn::_onEmojiSelected(ctx(), odd, 0, 6);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_zaz_chat_setMsgEmoji")->args[2], std::to_string(0x2764));

    // Without a selected chat nothing is sent.
    select(nullptr);
    const size_t sent = TKDFake::Core::instance().count("tkd_zaz_chat_setMsgEmoji");
    MsgHoverBtn::_onEmojiSelected(ctx(), m, 2, -1);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_setMsgEmoji"), sent);
}

TEST_F(HoverButtons, BalloonsCountPerEmojiAndShowACountFromTwo)
{
    auto m = emojiMsg({{3, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 6}});
    const auto n = MsgEmoji::counts(*m);
    EXPECT_EQ(n[0], 3);
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(n[6], 1);
    auto item = UIMessage::create(m, chatContext(makeChat()));
    Element& row = item->getWidget4Render();
    int pills = 0;
    for (auto* b : all<BoxElement>(row))
        if (b->groundColor() && b->groundColor()->rgba() == 0xFFFFFFFF) ++pills;
    EXPECT_EQ(pills, 2) << "heart and thumbs up; the unknown code is not shown";
    EXPECT_TRUE(hasText(row, "3"));
    EXPECT_FALSE(hasText(row, "1"));
    // The balloons' tooltip shows who reacted (the members tooltip, on hover).
    for (auto* b : all<BoxElement>(row))
        if (b->groundColor() && b->groundColor()->rgba() == 0xFFFFFFFF && b->interaction()) {
            EXPECT_TRUE(b->interaction()->onHover);
        }

    // A telephone chat shows no balloons.
    auto sms = UIMessage::create(m, chatContext(makeChat({.sms = 1})));
    EXPECT_FALSE(hasText(sms->getWidget4Render(), "3"));
}

TEST_F(HoverButtons, EachBalloonIsFollowedByItsGapAlsoTheLastOne)
{
    auto m = emojiMsg({{3, 0}, {4, 1}});
    const auto pillsOf = [](Element& e) {
        std::vector<BoxElement*> out;
        for (auto* b : all<BoxElement>(e))
            if (b->groundColor() && b->groundColor()->rgba() == 0xFFFFFFFF) out.push_back(b);
        return out;
    };
    // An own message: the row of balloons and gaps ends 44 px from the right edge.
    auto own = MsgEmoji::buildEmoji(m, std::make_unique<Tallik::Chat::Elements::FixedBox>(QSizeF(300, 40)),
                                    std::nullopt, 44.0);
    own->layout(300);
    auto pills = pillsOf(*own);
    ASSERT_EQ(pills.size(), 2u);
    EXPECT_DOUBLE_EQ(pills[1]->rootPos().x() - (pills[0]->rootPos().x() + pills[0]->size().width()), 4.0);
    EXPECT_DOUBLE_EQ(pills[1]->rootPos().x() + pills[1]->size().width(), 300.0 - 44.0 - 4.0);
    // A peer message: the first balloon starts 84 px from the left edge.
    auto peer = MsgEmoji::buildEmoji(m, std::make_unique<Tallik::Chat::Elements::FixedBox>(QSizeF(300, 40)), 84.0,
                                     std::nullopt);
    peer->layout(300);
    pills = pillsOf(*peer);
    ASSERT_EQ(pills.size(), 2u);
    EXPECT_DOUBLE_EQ(pills[0]->rootPos().x(), 84.0);
}

TEST_F(HoverButtons, ReadersAndReactionsShowTheMembersTooltipWhileHovered)
{
    // An own message (sender 2) read by 1, 3 and 4, of whom 4 read it last.
    auto chat = makeChat({.me = 2, .lastReaders = {4}, .readers = {1, 3, 4}});
    select(chat);
    RowHost host(800);
    Tallik::Widgets::OverlayRoot::set(ctx(), &host);
    auto m = emojiMsg({{3, 0}, {4, 0}});
    m->flags = ZazMessage::kFlagRead;
    auto item = UIMessage::create(m, chatContext(chat));
    host.setItems({item.get()});
    const auto shownTooltip = [&]() -> QWidget* {
        auto* tip = OverlayLayer::tooltip(ctx());
        return tip ? tip->widget()->findChild<QWidget*>("membersTooltip") : nullptr;
    };

    // The read information: the title counts every reader, the last readers stand above a divider.
    const Element* bubbleRow = static_cast<GroupMessage&>(*item).hoverButtons()->parent();
    Element* reads = nullptr;
    for (auto* f : all<FlexElement>(item->getWidget4Render()))
        if (f != bubbleRow && f->interaction() && f->interaction()->onHover) reads = f;
    ASSERT_NE(reads, nullptr);
    EXPECT_TRUE(reads->interaction()->tooltip.isEmpty()) << "no plain text tooltip besides";
    reads->interaction()->onHover(true);
    QWidget* tip = shownTooltip();
    ASSERT_NE(tip, nullptr);
    auto* title = tip->findChild<QLabel*>("membersTooltipTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Seen by 3");
    EXPECT_NE(tip->findChild<QWidget*>("membersTooltipDivider"), nullptr);
    reads->interaction()->onHover(false);
    clock().advance(250);
    EXPECT_EQ(OverlayLayer::tooltip(ctx()), nullptr) << "closed 250 ms after the pointer left";

    // A reaction balloon: the members who reacted, no title; a tap hides it and opens the selector.
    Element* balloon = nullptr;
    for (auto* b : all<BoxElement>(item->getWidget4Render()))
        if (b->groundColor() && b->groundColor()->rgba() == 0xFFFFFFFF && b->interaction()) balloon = b;
    ASSERT_NE(balloon, nullptr);
    balloon->interaction()->onHover(true);
    tip = shownTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->findChild<QLabel*>("membersTooltipTitle"), nullptr);
    balloon->interaction()->onClick();
    EXPECT_EQ(OverlayLayer::tooltip(ctx()), nullptr);
    EXPECT_NE(ctx().single<OverlayLayer>().slotWidget(), nullptr) << "the selector";
    OverlayLayer::removeTopItem(ctx());

    // A tap hides only the balloon's own tooltip: another owner's stays.
    reads->interaction()->onHover(true);
    ASSERT_NE(OverlayLayer::tooltip(ctx()), nullptr);
    const int64_t readsTip = OverlayLayer::tooltip(ctx())->id();
    balloon->interaction()->onClick();
    ASSERT_NE(OverlayLayer::tooltip(ctx()), nullptr) << "the read information's tooltip stays";
    EXPECT_EQ(OverlayLayer::tooltip(ctx())->id(), readsTip);
    EXPECT_NE(ctx().single<OverlayLayer>().slotWidget(), nullptr) << "the selector opens all the same";
    OverlayLayer::removeTopItem(ctx());
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}

TEST_F(HoverButtons, AnOpenMenuKeepsTheButtonsUntilItCloses)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    RowHost host(800);
    Tallik::Widgets::OverlayRoot::set(ctx(), &host);
    auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 1), chatContext(chat));
    host.setItems({item.get()});
    auto* buttons = static_cast<GroupMessage&>(*item).hoverButtons();
    ASSERT_NE(buttons, nullptr);
    // The row shows and hides them with the pointer.
    Element* bubbleRow = buttons->parent();
    ASSERT_NE(bubbleRow->interaction(), nullptr);
    bubbleRow->interaction()->onHover(true);
    EXPECT_TRUE(buttons->buttonsShown());
    host.relayout();
    ASSERT_NE(buttons->moreButton(), nullptr);
    buttons->moreButton()->interaction()->onClick();
    EXPECT_TRUE(buttons->locked());
    EXPECT_NE(ctx().single<OverlayLayer>().slotWidget(), nullptr);
    bubbleRow->interaction()->onHover(false);
    EXPECT_NE(buttons->moreButton(), nullptr) << "locked: the buttons stay";
    OverlayLayer::removeTopItem(ctx());
    EXPECT_FALSE(buttons->locked());
    clock().advance(0);
    EXPECT_EQ(buttons->moreButton(), nullptr);
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}

// The item keeps what its buttons show: a rebuild of its drawing (the message changed, a read mark)
// neither hides buttons under the pointer nor drops the lock of an open menu, and the menu's close
// unlocks the buttons of the new drawing.
TEST_F(HoverButtons, ARebuiltItemKeepsItsButtonsShownAndAnOpenMenuLocked)
{
    RowHost host(800);
    auto item = hostedItem(host, 1, "Kept");
    auto* before = static_cast<GroupMessage&>(*item).hoverButtons();
    ASSERT_NE(before, nullptr);
    before->parent()->interaction()->onHover(true);
    host.relayout();

    // Shown, then rebuilt: the new drawing's buttons stand at once.
    std::shared_ptr<Element> oldTree = item->renderTree();
    item->dropCache();
    host.relayout();
    auto* rebuilt = static_cast<GroupMessage&>(*item).hoverButtons();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, before);
    EXPECT_TRUE(rebuilt->buttonsShown());
    ASSERT_NE(rebuilt->moreButton(), nullptr);
    ASSERT_NE(rebuilt->smileButton(), nullptr);
    UiSupport::UiFixture::grab(host, "chat_item_hover_buttons_after_rebuild");

    // The menu opens, the item is rebuilt again, the pointer leaves: the buttons stay while it is open.
    rebuilt->moreButton()->interaction()->onClick();
    ASSERT_TRUE(rebuilt->locked());
    oldTree = item->renderTree();
    item->dropCache();
    host.relayout();
    auto* third = static_cast<GroupMessage&>(*item).hoverButtons();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->locked());
    // The old drawing hears that the pointer left it.
    rebuilt->parent()->interaction()->onHover(false);
    oldTree.reset();
    EXPECT_FALSE(third->buttonsShown());
    EXPECT_NE(third->moreButton(), nullptr) << "locked: the buttons stay";
    OverlayLayer::removeTopItem(ctx());
    EXPECT_FALSE(third->locked());
    clock().advance(0);
    EXPECT_EQ(third->moreButton(), nullptr) << "unlocked and not hovered: hidden";
    EXPECT_EQ(third->layout(800).width(), 40.0) << "their room is kept";
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}

// The item's drawing is made again while a button is held (a read mark, a reaction of another
// member): the release on the rebuilt button still opens its popup.
TEST_F(HoverButtons, APressOnAButtonOutlivesARebuildOfTheItem)
{
    for (const bool smile : {true, false}) {
        SCOPED_TRACE(smile ? "smile" : "more");
        RowHost host(800);
        auto item = hostedItem(host, 2, "Held");
        Element& row = item->getWidget4Render();
        auto* buttons = static_cast<GroupMessage&>(*item).hoverButtons();
        ASSERT_NE(buttons, nullptr);
        Tallik::Chat::Elements::PointerDispatcher router;
        router.setRoot(&row);
        router.move(buttons->parent()->rootPos() + QPointF(80, 10), false);
        host.relayout();
        Element* button = smile ? buttons->smileButton() : buttons->moreButton();
        ASSERT_NE(button, nullptr);
        const QPointF at = button->rootPos() + QPointF(9, 9);
        router.move(at, false);
        router.press(at, Qt::LeftButton, at);

        std::shared_ptr<Element> oldTree = item->renderTree();
        item->dropCache();
        router.reset();
        host.relayout();
        router.setRoot(&item->getWidget4Render());
        auto* again = static_cast<GroupMessage&>(*item).hoverButtons();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(smile ? again->smileButton() : again->moreButton(), nullptr);
        router.release(at, Qt::LeftButton);
        EXPECT_TRUE(again->locked()) << "the popup opened from the rebuilt button";
        EXPECT_TRUE(OverlayLayer::hasItem(ctx()));
        OverlayLayer::removeTopItem(ctx());
        clock().advance(0);
        router.reset();
        Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
    }
}

TEST_F(HoverButtons, AMissingAnchorShowsNothingAndUnlocks)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 1), chatContext(chat));
    item->getWidget4Render().layout(800);
    auto* buttons = static_cast<GroupMessage&>(*item).hoverButtons();
    buttons->showButtons();
    buttons->smileButton()->interaction()->onClick();
    EXPECT_FALSE(buttons->locked());
    EXPECT_NE(allLogs().find("showAboveRight: Fail get render box for control"), std::string::npos);
}

namespace {
struct EditorSpy : TKD::Zaz::ZazChatListenerMixin {
    int replies = 0, edits = 0;
    void onMessageReplayRequested(const std::shared_ptr<ZazMessage>&) override { ++replies; }
    void onMessageEditRequested(const std::shared_ptr<ZazMessage>&) override { ++edits; }
};
} // namespace

TEST_F(HoverButtons, ReplyAndForwardKeepTheMessageAliveAndReachTheEditorAndTheForwardDialog)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    EditorSpy spy;
    chat->addListener(&spy);
    std::shared_ptr<ZazMessage> forwarded;
    std::shared_ptr<ZazChat> from;
    ctx().single<MessageActions>().showForwardDialog = [&](const auto& m, const auto& c) {
        forwarded = m;
        from = c;
    };
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 1);
    const size_t kept = ctx().gc.messageCount();
    MsgHoverBtn b(true, m, chatContext(chat));
    for (auto& i : b.moreMenuItems())
        if (i.text != "Delete") i.action();
    EXPECT_EQ(spy.replies, 1);
    EXPECT_EQ(spy.edits, 1);
    EXPECT_EQ(forwarded, m);
    EXPECT_EQ(from, chat);
    EXPECT_GE(ctx().gc.messageCount(), kept + 1);
    chat->delListener(&spy);
}

TEST_F(HoverButtons, ThePointerRouterShowsTheButtonsOverTheRowAndHidesThemWhenItLeaves)
{
    auto chat = makeChat({.me = 1});
    select(chat);
    auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 2, "Over here"), chatContext(chat));
    Element& row = item->getWidget4Render();
    row.layout(800);
    auto* buttons = static_cast<GroupMessage&>(*item).hoverButtons();
    Tallik::Chat::Elements::PointerDispatcher router;
    router.setRoot(&row);
    const QPointF inBubble = buttons->parent()->rootPos() + QPointF(80, 10);
    router.move(inBubble, false);
    EXPECT_TRUE(buttons->buttonsShown());
    // Onto the smile: still over the row.
    ASSERT_NE(buttons->smileButton(), nullptr);
    row.layout(800);
    router.move(buttons->smileButton()->rootPos() + QPointF(9, 9), false);
    EXPECT_TRUE(buttons->buttonsShown());
    router.leave();
    EXPECT_FALSE(buttons->buttonsShown());
    router.reset();
}
