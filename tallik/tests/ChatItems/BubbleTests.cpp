/*
 * Builds chat items from fake messages through UIMessage::create, asks them for their element tree
 * and checks what that tree shows and does: colours, icons, text spans, menu entries, clicks and
 * copied text. The tests set the message's fields and the chat's kind first, create the item next,
 * then set flags such as showHeader, and read the tree last. The helpers in the unnamed namespace
 * reduce a tree or a menu to values that compare directly. Effects outside the item are seen
 * through hooks on the context's singletons, such as MessageActions, or through the fake core's
 * call counts. Tests that need named users replace findPersona and several tkd_zaz_* functions,
 * and set findPersona back to null at their end.
 */
#include "ItemsFixture.h"

#include "Tallik/Chat/Elements/PointerDispatcher.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/AvatarElement.h"
#include "Tallik/Chat/Messages/UserAvatarElement.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/CallMessage.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/JoinLeaveMessage.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/QuoteMessage.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikUtils/TextUtils.h"

#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazMsgQuote.h"

using namespace ChatItems;
using namespace Tallik::Chat::Messages;
namespace H = Tallik::Chat::History;

using Tallik::Widgets::TallikConfirmDialog;

namespace {

// A box without a ground has a null groundColor() and is skipped, so the result can be shorter
// than the list of boxes, or empty. The colours come out as QRgb, alpha included, to compare with
// the MsgColors constants.
std::vector<QRgb> grounds(Element& row)
{
    std::vector<QRgb> out;
    for (auto* b : all<BoxElement>(row))
        if (b->groundColor()) out.push_back(b->groundColor()->rgba());
    return out;
}
// Membership is all the bubble check needs: a row may hold several coloured boxes, and neither
// their order nor a repeated colour matters here.
bool has(const std::vector<QRgb>& v, QRgb c)
{
    return std::find(v.begin(), v.end(), c) != v.end();
}
// Keeps the menu's order and its entries with empty text, so comparing with an expected list also
// pins where such an entry stands.
std::vector<QString> titles(const std::vector<Tallik::Widgets::CMItem>& items)
{
    std::vector<QString> out;
    for (const auto& i : items) out.push_back(i.text);
    return out;
}
// Matches the whole asset path, not a part of it, and stops at the first hit: an icon drawn twice
// counts the same as one drawn once.
bool hasIcon(Element& row, const QString& name)
{
    for (auto* i : all<Tallik::Chat::Elements::Icon>(row))
        if (i->name() == name) return true;
    return false;
}

} // namespace

// Adds nothing to ItemsFixture except a suite name. GoogleTest constructs a new instance for each
// test, so values kept in the fixture's members do not carry over, while the function-local
// statics used further down do.
class ItemBubbles : public ItemsFixture {};

TEST_F(ItemBubbles, BubbleColoursFollowTheAuthorAndTheStatusCode)
{
    // The chat's owner is user 1, so a message from 1 is an own one and from 2 a peer's. Own
    // messages change with the status: 0 gives the own bubble with normal text, 200 the delivered
    // bubble with white text, and 403 keeps those delivered colours but adds the alert icon.
    struct Case {
        uint64_t from;
        int32_t status;
        QRgb bubble;
        QRgb text;
        bool alert;
    } cases[] = {
        {2, 0, MsgColors::peerBubble, MsgColors::text, false},
        {1, 0, MsgColors::ownBubble, MsgColors::text, false},
        {1, 200, MsgColors::ownDelivered, 0xFFFFFFFF, false},
        {1, 403, MsgColors::ownDelivered, 0xFFFFFFFF, true},
    };
    // One context serves all the cases, so the differences between rows come from the message's
    // author and status alone.
    auto context = chatContext(makeChat({.me = 1}));
    for (const Case& c : cases) {
        auto m = msg(ZazMsgType::regular, 1'700'000'000, c.from);
        m->errorCode = c.status;
        auto item = UIMessage::create(m, context);
        Element& row = item->getWidget4Render();
        EXPECT_TRUE(has(grounds(row), c.bubble)) << c.from << " " << c.status;
        // Has to be an ASSERT: the next line dereferences the same lookup, and a null span would
        // crash the run instead of failing this test.
        ASSERT_NE(spanNamed(row, "Hello"), nullptr);
        EXPECT_EQ(spanNamed(row, "Hello")->style.color.rgba(), c.text) << c.status;
        EXPECT_EQ(hasIcon(row, "assets/img/alert-circle.svg"), c.alert) << c.status;
    }
}

TEST_F(ItemBubbles, TheFailureAlertOpensTheErrorPopupOutsideSearchResults)
{
    auto chat = makeChat({.me = 1});
    std::shared_ptr<ZazMessage> shown;
    // Captures locals by reference, so it may run only while this test's body does. Comparing the
    // shared pointers shows that the popup gets the very message and chat the item was made from,
    // not equal copies.
    ctx().single<MessageActions>().showErrorPopup = [&](const auto& m, const auto& c) {
        shown = m;
        EXPECT_EQ(c, chat);
    };
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 1);
    m->errorCode = 406;
    auto item = UIMessage::create(m, chatContext(chat));
    // Calls the handler directly, without pointer events. If the row had no alert icon, nothing
    // would set shown and the comparison after the loop would fail on null.
    for (auto* i : all<Tallik::Chat::Elements::Icon>(item->getWidget4Render()))
        if (i->name() == "assets/img/alert-circle.svg") i->interaction()->onClick();
    EXPECT_EQ(shown, m);

    auto search = UIMessage::create(m, std::make_shared<SearchMessageContext>(chat));
    // Comes before the first getWidget4Render, as in the other tests that call it, so the tree is
    // built for an item already marked as a search result.
    search->initAsSearchResponse();
    for (auto* i : all<Tallik::Chat::Elements::Icon>(search->getWidget4Render()))
        if (i->name() == "assets/img/alert-circle.svg") {
            EXPECT_EQ(i->interaction(), nullptr);
        }
}

TEST_F(ItemBubbles, EmptyTextReadsRemovedAndTheEditedMarkStaysOutOfTelephoneChats)
{
    auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 2, ""), chatContext(makeChat()));
    const ChatTextSpan* removed = spanNamed(item->getWidget4Render(), "Removed");
    ASSERT_NE(removed, nullptr);
    EXPECT_TRUE(removed->style.font.italic());
    EXPECT_EQ(removed->style.color.rgba(), MsgColors::grey);

    // Same message and same edited flag in both rounds; the chat's sms value is the one
    // difference. With 0 the edited icon is drawn, with 1 it is not.
    for (int32_t sms : {0, 1}) {
        auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
        m->flags = ZazMessage::kFlagEdited;
        auto edited = UIMessage::create(m, chatContext(makeChat({.sms = sms})));
        EXPECT_EQ(hasIcon(edited->getWidget4Render(), "assets/img/edited.svg"), sms == 0) << sms;
    }
}

TEST_F(ItemBubbles, AnEditedTextOfEntriesAloneShowsItsRichTextInTheDefaultStyleWithoutTheEditedMark)
{
    // Own, delivered (green bubble), edited, in a service chat: only a plain text gets the mark and white.
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 1, "");
    m->errorCode = 200;
    m->flags = ZazMessage::kFlagEdited;
    // The message's own text is empty, so what is drawn comes from these entries. The first
    // becomes the span "Hi " in MsgColors::text, although the status 200 bubble gives white to a
    // plain text.
    m->textEntries = {{"Hi ", 1, 0}, {"Bob", 3, 7}};
    auto item = UIMessage::create(m, chatContext(makeChat()));
    Element& root = item->getWidget4Render();
    EXPECT_FALSE(hasIcon(root, "assets/img/edited.svg"));
    const ChatTextSpan* plain = spanNamed(root, "Hi ");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->style.color.rgba(), MsgColors::text);

    // The same message is turned into a plain text one while its flags and status stay, so the
    // mark and the white colour can only come from that change. A second item is created because
    // the first has already built its drawing from the entries.
    m->textEntries.clear();
    m->text = "Hi";
    auto text = UIMessage::create(m, chatContext(makeChat()));
    Element& textRoot = text->getWidget4Render();
    EXPECT_TRUE(hasIcon(textRoot, "assets/img/edited.svg"));
    EXPECT_EQ(spanNamed(textRoot, "Hi")->style.color.rgba(), Tallik::Widgets::KitColors::white);
}

TEST_F(ItemBubbles, ContextMenuEntriesFollowChatKindAuthorAndHoveredLink)
{
    // Edit and Reply are absent in telephone chats, while Forward is there in all six cases. Copy
    // follows canCopy: the peer in a telephone chat has it, the peer in a normal chat does not.
    // Delete needs an own message outside search, so the own message in the search case is left
    // with Forward. A hovered link puts its two entries and one with empty text in front of the
    // usual ones.
    struct Case {
        const char* name;
        int32_t sms;
        uint64_t from;
        bool search;
        QString hovered;
        bool canCopy;
        std::vector<QString> expect;
    } cases[] = {
        {"own", 0, 1, false, "", true, {"Edit", "Reply", "Forward", "Copy", "Delete"}},
        {"peer", 0, 2, false, "", false, {"Reply", "Forward"}},
        {"peer sms", 1, 2, false, "", true, {"Forward", "Copy"}},
        {"own sms", 1, 1, false, "", false, {"Forward", "Delete"}},
        {"link", 0, 2, false, "https://a.example", false, {"Copy URL", "Open URL", "", "Reply", "Forward"}},
        {"search", 0, 1, true, "", false, {"Forward"}},
    };
    for (const Case& c : cases) {
        // Refers to the current case, so it is set again on each round and before the menu is
        // asked for.
        ctx().single<MessageActions>().isCanCopy = [&](uint64_t) { return c.canCopy; };
        auto chat = makeChat({.me = 1, .sms = c.sms});
        std::shared_ptr<MessageContextWithChat> context =
            c.search ? std::shared_ptr<MessageContextWithChat>(std::make_shared<SearchMessageContext>(chat))
                     : chatContext(chat);
        auto item = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, c.from), context);
        // Written straight into the item's state, which stands in for moving a pointer over a link
        // in the text.
        item->uiState->hoveredUrl = c.hovered;
        // The cast is unchecked. It relies on create giving a GroupMessage for a message of type
        // regular, so a case with another type would need its own cast.
        EXPECT_EQ(titles(static_cast<GroupMessage&>(*item).contextMenuItems()), c.expect) << c.name;
    }
}

TEST_F(ItemBubbles, DeleteAsksFirstAndActsOnTheItemsChat)
{
    auto chat = makeChat({.me = 1});
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 1);
    auto item = UIMessage::create(m, chatContext(chat));
    // Asks for a new menu on each call and runs its Delete action, so the second round does not
    // reuse an entry from the first. Were there no such entry, no dialog would open and the ASSERT
    // after the first call would stop the test.
    const auto choose = [&] {
        for (auto& entry : static_cast<GroupMessage&>(*item).contextMenuItems())
            if (entry.text == "Delete") entry.action();
    };
    // No: the message stays.
    choose();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Delete message");
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 0u) << "nothing goes before the answer";
    TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 0u);
    // Yes: it goes.
    choose();
    // The count runs over the whole test: 0 after the refusal and 1 now, so the two rounds
    // together made a single core call.
    TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_deleteMessage"), 1u);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
}

TEST_F(ItemBubbles, AQuoteClickScrollsToTheQuotedMessage)
{
    std::vector<std::pair<uint64_t, uint64_t>> scrolls;
    // Records the pair the item hands to the scroll callback: the message to go to, then the
    // message that asks for it.
    auto context =
        chatContext(makeChat(), [&](uint64_t target, uint64_t asking) { scrolls.emplace_back(target, asking); });
    auto m = msg(ZazMsgType::quote, 1'700'000'000, 2, "my answer");
    TKD::Zaz::ZazMsgQuote q;
    q.sentTS = 0x1234'0000'0001ull;
    q.fromName = "Ann";
    m->meta = q;
    m->altText = "the question";
    auto item = UIMessage::create(m, context);
    auto& quote = static_cast<QuoteMessage&>(*item);
    Element& row = item->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Ann"));
    EXPECT_TRUE(hasText(row, "the question"));
    EXPECT_TRUE(hasText(row, "my answer"));
    ASSERT_NE(quote.quoteIcon(), nullptr);
    ASSERT_NE(quote.quoteIcon()->interaction(), nullptr);
    // The icon is clicked before the name, so scrolls[0] is the icon's call: the quote's sentTS as
    // the target and the answering message's ts as the asker. The name's tap adds the second
    // entry.
    quote.quoteIcon()->interaction()->onClick();
    auto* name = static_cast<ChatRenderParagraph*>(quote.quoteName());
    ASSERT_TRUE(name->spans().front().onTap);
    EXPECT_EQ(name->spans().front().style.color.rgba(), MsgColors::accent);
    name->spans().front().onTap();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0], std::make_pair(q.sentTS, m->ts));

    // In search results the name is plain text and the icon does nothing.
    auto search = UIMessage::create(m, std::make_shared<SearchMessageContext>(context->chat));
    search->initAsSearchResponse();
    // Called for its effect, with the result unused: the drawing has to exist before quoteIcon()
    // and quoteName() are read below.
    search->getWidget4Render();
    auto& sq = static_cast<QuoteMessage&>(*search);
    EXPECT_EQ(sq.quoteIcon()->interaction(), nullptr);
    auto* plainName = static_cast<ChatRenderParagraph*>(sq.quoteName());
    EXPECT_EQ(plainName->spans().front().style.color.rgba(), MsgColors::text);
    EXPECT_FALSE(plainName->spans().front().onTap);
    // A piece of the name copies as a quote line.
    EXPECT_EQ(plainName->provider(plainName->plainText(), 0, 2), QString("> An:\n"));
    // The two numbers are a start and an excluded end: 0 to 2 of the three-letter name gave its
    // first two letters. From 1 to 1 nothing is selected, and the answer is nullopt instead of a
    // quote line without a name.
    EXPECT_EQ(plainName->provider(plainName->plainText(), 1, 1), std::nullopt);
}

// A press on the header's name, on the sender's avatar or on a quote's icon, then a rebuild of the
// item's drawing (a model change), then the release over the rebuilt link: still one click, as the
// item keeps the links' press states.
TEST_F(ItemBubbles, AHeaderOrQuoteLinkPressedBeforeItsItemRebuildsClicksOnTheRebuiltDrawing)
{
    // The scroll callback does nothing here, since clicks are counted by a handler put on the link
    // itself.
    auto context = chatContext(makeChat(), [](uint64_t, uint64_t) {});
    auto peer = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 2), context);
    peer->setFlag(H::showHeader);
    auto quoted = msg(ZazMsgType::quote, 1'700'000'000, 2, "my answer");
    TKD::Zaz::ZazMsgQuote q;
    q.fromName = "Ann";
    quoted->meta = q;
    quoted->altText = "the question";
    auto quote = UIMessage::create(quoted, context);
    // Where each link is drawn in a tree.
    const auto nameAt = [](Element& root) {
        // Filled in by spanNamed with the paragraph that holds the span. The offset of 3 moves the
        // point off the paragraph's corner and inside it. On a miss the failure is recorded and an
        // empty point returned, so no null is dereferenced.
        ChatRenderParagraph* paragraph = nullptr;
        EXPECT_NE(spanNamed(root, "Peer Name", &paragraph), nullptr);
        return paragraph ? paragraph->rootPos() + QPointF(3, 3) : QPointF();
    };
    const auto avatarAt = [](Element& root) {
        const auto avatars = all<UserAvatarElement>(root);
        EXPECT_FALSE(avatars.empty());
        return avatars.empty() ? QPointF() : avatars.front()->rootPos() + QPointF(10, 10);
    };
    const auto iconAt = [](Element& root) {
        for (auto* i : all<Tallik::Chat::Elements::Icon>(root))
            if (i->name() == "assets/img/corner-up-left.svg") return i->rootPos() + QPointF(5, 5);
        ADD_FAILURE() << "no quote icon";
        return QPointF();
    };
    // The items are plain pointers owned by peer and quote above, which outlive the loop. The at
    // function runs on the tree from before the rebuild and on the one after it, so it must find
    // the link from scratch in whichever tree it gets.
    struct Case {
        const char* what;
        UIMessage* item;
        std::function<QPointF(Element&)> at;
    } cases[] = {{"name", peer.get(), nameAt}, {"avatar", peer.get(), avatarAt}, {"quote icon", quote.get(), iconAt}};
    for (const Case& c : cases) {
        // Holding the old tree in a shared pointer matters twice. The dispatcher points at it
        // until the second setRoot, and while it lives a new tree cannot take its address, so the
        // check that after differs from before means something.
        const std::shared_ptr<Element> before = c.item->renderTree();
        before->layout(900);
        const QPointF at = c.at(*before);
        Tallik::Chat::Elements::PointerDispatcher d;
        d.setRoot(before.get());
        // The move puts the pointer over the link before the button goes down, the order in which
        // real events arrive.
        d.move(at, false);
        d.press(at, Qt::LeftButton, at);
        // Falls between press and release on purpose: the old tree has seen the press, and the new
        // one will see only the release.
        c.item->requestWidgetRebuild();
        const std::shared_ptr<Element> after = c.item->renderTree();
        ASSERT_NE(after, before) << c.what;
        after->layout(900);
        // The release reuses the point of the press, so the link must sit at the same place in the
        // new tree. If it had moved, the missing click would say nothing about the kept press
        // state.
        ASSERT_EQ(c.at(*after), at) << c.what;
        // The rebuilt link's click is counted here.
        Element* link = after->hitTest(at - after->pos());
        while (link && !(link->interaction() && link->interaction()->onClick)) link = link->parent();
        // The hit may land on an inner element without a click handler, so the search climbed
        // through the parents to the first that has one. Null here means that no element up to the
        // root had one.
        ASSERT_NE(link, nullptr) << c.what;
        int clicks = 0;
        // Copies the interaction and replaces just its onClick. What else it holds stays as the
        // item set it up, including what ties it to the earlier press; a newly made Interaction
        // would lose that link.
        Tallik::Chat::Elements::Interaction counted = *link->interaction();
        counted.onClick = [&clicks] { ++clicks; };
        link->setInteraction(std::move(counted));
        // The dispatcher is switched to the new tree before the release, so the release is matched
        // against the rebuilt link and not the one that was pressed.
        d.setRoot(after.get());
        d.release(at, Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << c.what;
    }
}

TEST_F(ItemBubbles, SearchResultsHaveNoHoverButtonsNoReadInformationAndAHeaderWithDate)
{
    // The chat has readers and the message below carries the read flag, so a live row would have
    // something to show; a search result has to leave it out.
    auto chat = makeChat({.me = 1, .lastReaders = {5}, .readers = {5}});
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
    m->flags = ZazMessage::kFlagRead;
    auto item = UIMessage::create(m, std::make_shared<SearchMessageContext>(chat));
    item->initAsSearchResponse();
    Element& row = item->getWidget4Render();
    EXPECT_TRUE(all<MsgHoverBtn>(row).empty());
    // Null, not an empty container: callers of hoverButtons() must expect that for a search
    // result.
    EXPECT_EQ(static_cast<GroupMessage&>(*item).hoverButtons(), nullptr);
    EXPECT_TRUE(hasText(row, item->timeString()));
    // The name and time are found although showHeader was not set on this item, so a search result
    // gets its header without that flag.
    EXPECT_TRUE(hasText(row, "Peer Name"));

    // The counterpart: the same message and chat in a live context has one hover button element,
    // which shows that the search context is what removes it above.
    auto live = UIMessage::create(m, chatContext(chat));
    live->setFlag(H::showHeader);
    EXPECT_EQ(all<MsgHoverBtn>(live->getWidget4Render()).size(), 1u);
}

TEST_F(ItemBubbles, APhoneSenderIsAGuestWithTheDefaultAvatarThatOpensNothing)
{
    // The sender id is 0 and the guest flag is set, which together with the telephone chat gives
    // the name its guest ending.
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 0);
    m->flags = ZazMessage::kFlagGuest;
    m->fromGuestId = 15551234;
    auto item = UIMessage::create(m, chatContext(makeChat({.sms = 1})));
    item->setFlag(H::showHeader);
    Element& row = item->getWidget4Render();
    const ChatTextSpan* name = spanNamed(row, "Peer Name - (Guest)");
    ASSERT_NE(name, nullptr);
    // The name is a link like every sender's, but a guest has no profile: it opens nothing.
    ASSERT_TRUE(name->onTap);
    int opened = 0;
    // Installed after the tree was built but before the tap. The counter would move if the tap
    // asked for a contact page.
    ctx().single<MessageActions>().showContactPage = [&opened](const auto&) { ++opened; };
    name->onTap();
    EXPECT_EQ(opened, 0) << "a guest has no profile";
    // The avatar is recognised by its size, 40 by 40, since a PaintElement found this way carries
    // nothing else to tell it apart. A change of the avatar's size has to be followed here.
    for (auto* p : all<PaintElement>(row))
        if (p->layout(0) == QSizeF(40, 40)) {
            EXPECT_EQ(p->interaction(), nullptr) << "the avatar opens nothing";
        }
}

TEST_F(ItemBubbles, ATelephoneSendersAvatarIsTheKitsDefaultPictureOfAnEmptyDescription)
{
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 0);
    m->flags = ZazMessage::kFlagGuest;
    auto item = UIMessage::create(m, chatContext(makeChat({.sms = 1})));
    item->setFlag(H::showHeader);
    // The element is found by its 40 by 40 size, and if several matched, the last would be kept.
    // Null after the loop means no such element was drawn.
    PaintElement* avatar = nullptr;
    for (auto* p : all<PaintElement>(item->getWidget4Render()))
        if (p->layout(0) == QSizeF(40, 40)) avatar = p;
    ASSERT_NE(avatar, nullptr);
    // Gives both painters the same white ground, size and format, so the images are equal only if
    // the pixels are. The painter is ended before the image is returned, as an image must not be
    // handed on while a painter is still active on it.
    const auto image = [](const std::function<void(QPainter&)>& paint) {
        QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        paint(p);
        p.end();
        return img;
    };
    EXPECT_EQ(image([&](QPainter& p) { avatar->paint(p); }), image([&](QPainter& p) {
                  Tallik::Widgets::Avatar2::paintDefault(ctx(), p, {}, TKD::TkdAvatarInfo{}, 40, 40);
              }));
    // Takes the item as a plain pointer. Being declared after the item, the host is destroyed
    // first and is not left with a dangling one.
    RowHost host(600);
    UiSupport::UiFixture::onWhite(host);
    host.setItems({item.get()});
    UiSupport::UiFixture::grab(host, "chat_item_guest_sender");
}

TEST_F(ItemBubbles, ATelephoneSenderTheUsersListNamesShowsThatNameWithoutTheGuestMark)
{
    // Static because the fakes below capture nothing and still need to reach them. The integers'
    // values are not used: their addresses serve as opaque handles that tell one object from
    // another.
    static int persona = 0, users = 0, ann = 0;
    static const std::string annName = "Ann Lee";
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = [this](uint64_t) {
        return std::make_shared<TKD::Zaz::ZazPersona>(ctx(), TKDFake::Handle{&persona});
    };
    TKD_FAKE_ON(tkd_zaz_per_usersList, [](void*) -> void* { return &users; });
    // Knows one user: id 2 gives a handle, and other ids give null, which means not in the list.
    TKD_FAKE_ON(tkd_zaz_ul_findUser, [](void*, uint64_t uid) -> void* { return uid == 2 ? &ann : nullptr; });
    TKD_FAKE_ON(tkd_zaz_user_uid, [](void*) -> uint64_t { return 2; });
    TKD_FAKE_ON(tkd_zaz_user_info, [](void*) {
        tkd_zaz_UserInfo info{};
        // Holds a pointer and a length, not a copy, so the characters must outlive the call. That
        // is why the name is a static string.
        info.name = tkd_EString{annName.data(), int32_t(annName.size()), 0};
        return info;
    });
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
    m->flags = ZazMessage::kFlagGuest;
    auto item = UIMessage::create(m, chatContext(makeChat({.sms = 1})));
    item->setFlag(H::showHeader);
    Element& row = item->getWidget4Render();
    // The message still has its guest flag. Finding its sender in the users list is what replaces
    // both the peer name and the guest ending.
    EXPECT_NE(spanNamed(row, "Ann Lee"), nullptr);
    EXPECT_EQ(spanNamed(row, "Peer Name - (Guest)"), nullptr);
    // The hook captures this fixture, so it is removed before the fixture goes away.
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = nullptr;
}

TEST_F(ItemBubbles, APeerHeaderRunsFromTheBubblesIndentToTheRowsRightEdge)
{
    TKD_FAKE_ON(tkd_zaz_msg_peerName, [](void*) {
        static const std::string name = "A sender whose name is far too long for one header line of the history";
        return tkd_EString{name.data(), int32_t(name.size()), 0};
    });
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 0);
    m->flags = ZazMessage::kFlagGuest;
    auto item = UIMessage::create(m, chatContext(makeChat({.sms = 1})));
    item->setFlag(H::showHeader);
    // The host's width of 600 is what the time's right edge is measured against below. The item is
    // placed in it before any position is read, since positions depend on the layout.
    RowHost host(600);
    UiSupport::UiFixture::onWhite(host);
    host.setItems({item.get()});
    Element& row = item->getWidget4Render();
    ChatRenderParagraph* time = nullptr;
    ASSERT_NE(spanNamed(row, item->timeString(), &time), nullptr);
    EXPECT_NEAR(time->rootPos().x() + time->size().width(), 600, 1) << "the cut name leaves no room on the right";
    ChatRenderParagraph* name = nullptr;
    // Looked up by its full text with the guest ending: the cut changes what is drawn, while the
    // span keeps the whole string.
    ASSERT_NE(spanNamed(row,
                        QString::fromStdString(std::string(
                            "A sender whose name is far too long for one header line of the history - (Guest)")),
                        &name),
              nullptr);
    EXPECT_DOUBLE_EQ(name->rootPos().x(), 68);
    UiSupport::UiFixture::grab(host, "chat_item_peer_header");
}

TEST_F(ItemBubbles, ASendersHistoryAvatarHasTheGroundOfTheirAvatarElsewhere)
{
    // The ground's middle pixel, away from the initials: the history's element and the user's avatar
    // tile (chats list, header) of the same id.
    const auto ground = [](const std::function<void(QPainter&)>& paint) {
        QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        paint(p);
        p.end();
        return img.pixel(20, 3);
    };
    // Runs over twice as many consecutive ids as there are default pictures, so each remainder
    // comes up twice and the wrap back to the first picture is covered. With n pictures, ids 11
    // and 11 + n must share a ground.
    for (uint64_t uid = 11; uid < 11 + 2 * Tallik::Widgets::UserAvatar::kDefaultPictures; ++uid) {
        const auto element = AvatarElement::make(ctx(), "Ann Lee", uid, 40, 4);
        // Laid out before it is painted, as an element gets its size from layout.
        element->layout(40);
        TKD::TkdAvatarInfo info;
        info.initials = "AL";
        info.defaultIndex = int(uid % Tallik::Widgets::UserAvatar::kDefaultPictures);
        EXPECT_EQ(ground([&](QPainter& p) { element->paint(p); }),
                  ground([&](QPainter& p) { Tallik::Widgets::Avatar2::paintDefault(ctx(), p, {}, info, 40, 40); }))
            << "user " << uid;
    }
}

TEST_F(ItemBubbles, HistoryAvatarsAreTheUsersTilesWithTheirPictures)
{
    // Users 2 and 3 are known to the chat owner's users list, 2 with a picture and a known presence.
    static int persona = 0, users = 0, ann = 0, bob = 0;
    static const std::string annName = "Ann Lee", annPicture = "https://pictures.example/ann.png",
                             bobName = "Bob Stone";
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = [this](uint64_t) {
        return std::make_shared<TKD::Zaz::ZazPersona>(ctx(), TKDFake::Handle{&persona});
    };
    TKD_FAKE_ON(tkd_zaz_per_usersList, [](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_ul_findUser, [](void*, uint64_t uid) -> void* {
        return uid == 2 ? &ann : uid == 3 ? &bob : nullptr;
    });
    // The handle that findUser returned comes back here, so comparing addresses tells the two
    // users apart. The info fake below does the same.
    TKD_FAKE_ON(tkd_zaz_user_uid, [](void* u) -> uint64_t { return u == &ann ? 2 : 3; });
    TKD_FAKE_ON(tkd_zaz_user_info, [](void* u) {
        tkd_zaz_UserInfo info{};
        const std::string& name = u == &ann ? annName : bobName;
        info.name = tkd_EString{name.data(), int32_t(name.size()), 0};
        if (u == &ann) {
            info.avatar = tkd_EString{annPicture.data(), int32_t(annPicture.size()), 0};
            info.flags = TKD::Zaz::ZazUser::kPresenceKnown;
        }
        return info;
    });
    auto chat = makeChat({.me = 1, .lastReaders = {2, 3}});
    auto context = chatContext(chat);
    // Returns the item together with plain pointers to its elements. Those elements belong to the
    // item's tree, so the caller has to keep the item for as long as it reads them.
    const auto avatarsOf = [&](uint64_t from) {
        auto m = msg(ZazMsgType::regular, 1'700'000'000, from);
        m->flags |= ZazMessage::kFlagRead;
        auto item = UIMessage::create(m, context);
        item->setFlag(H::showHeader);
        Element& row = item->getWidget4Render();
        std::vector<UserAvatarElement*> out = all<UserAvatarElement>(row);
        return std::make_pair(std::move(item), out);
    };
    // The sender header: the user's tile with its picture, dual border and status, a link to the profile.
    auto [annItem, annAvatars] = avatarsOf(2);
    // The sender comes first, then the readers in the order of lastReaders, 2 and 3; the indexes
    // below rely on this. An ASSERT, because a shorter list would be read past its end.
    ASSERT_EQ(annAvatars.size(), 3u) << "the sender and the two readers";
    UserAvatarElement* sender = annAvatars.front();
    EXPECT_EQ(sender->info().url, QString::fromStdString(annPicture));
    EXPECT_EQ(sender->style().border, Tallik::Widgets::AvatarBorderType::dual);
    EXPECT_EQ(sender->style().borderRadius, 4);
    EXPECT_TRUE(sender->showsStatus());
    EXPECT_NE(sender->interaction(), nullptr);
    EXPECT_EQ(sender->layout(0), QSizeF(43, 43)) << "40 px and the dual border";
    // The read information: the readers' tiles at 20 px, the picture of the one who has one.
    EXPECT_EQ(annAvatars[1]->info().url, QString::fromStdString(annPicture));
    EXPECT_FALSE(annAvatars[1]->showsStatus()) << "the readers' tiles carry no status";
    // The second reader has no picture in the fake info, so the url is empty and the initials are
    // what the tile has to show.
    EXPECT_EQ(annAvatars[2]->info().url, QString());
    EXPECT_EQ(annAvatars[2]->info().initials, TallikUtils::TextUtils::extractInitials("Bob Stone"));
    EXPECT_EQ(annAvatars[2]->layout(0), QSizeF(20, 20));
    // A sender without picture or known presence: the initials on the default ground, no status.
    auto [bobItem, bobAvatars] = avatarsOf(3);
    ASSERT_FALSE(bobAvatars.empty());
    EXPECT_EQ(bobAvatars.front()->info().url, QString());
    EXPECT_FALSE(bobAvatars.front()->showsStatus());
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = nullptr;
}

TEST_F(ItemBubbles, JoinLeaveAndCallNotices)
{
    auto context = chatContext(makeChat());
    // Equal actor and target stand for people acting on themselves, different ones for acting on
    // somebody else. So 3 and 3 with leave reads as having left, while 3 and 4 reads as having
    // removed. The shareHistory text is the same in both of its cases.
    struct Case {
        ZazMsgType type;
        uint64_t actor, target;
        QString action;
        bool other;
    } cases[] = {
        {ZazMsgType::join, 3, 3, " joined the chat", false},
        {ZazMsgType::join, 3, 4, " added ", true},
        {ZazMsgType::leave, 3, 3, " has left the chat", false},
        {ZazMsgType::leave, 3, 4, " has removed ", true},
        {ZazMsgType::shareHistory, 3, 4, " shared chat history with ", true},
        {ZazMsgType::shareHistory, 3, 3, " shared chat history with ", false},
    };
    for (const Case& c : cases) {
        auto m = msg(c.type, 1'700'000'000, c.actor, "");
        m->otherUid = c.target;
        auto item = UIMessage::create(m, context);
        const auto parts = static_cast<JoinLeaveMessage&>(*item).parts();
        // The action is the middle part, after the actor's name. Its spaces belong to it, as the
        // parts are put next to each other without a separator.
        EXPECT_EQ(parts[1], c.action);
        EXPECT_TRUE(hasText(item->getWidget4Render(), c.action));
        EXPECT_FALSE(item->hasFlag(H::showHeader | H::lastInGroup));
    }

    auto call = msg(ZazMsgType::call, 1'700'000'000, 3, "");
    // The second argument is the length in seconds: 75 is 60 + 15 and comes out as 1 min 15 sec in
    // the third span.
    call->meta = TKD::Zaz::ZazCallMsgInfo(3, 75);
    auto item = UIMessage::create(call, context);
    const auto spans = static_cast<CallMessage&>(*item).spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0], "Call");
    EXPECT_EQ(spans[1], "  ended");
    EXPECT_EQ(spans[2], " " + TKD::Zaz::ZazCallMsgInfo(3, 75).durationStr());
    EXPECT_EQ(spans[2], " (1 min 15 sec)");
    auto failed = msg(ZazMsgType::call, 1'700'000'000, 3, "");
    failed->meta = TKD::Zaz::ZazCallMsgInfo(1, 0);
    // A failed call of length 0 gives two spans, not three: there is no empty duration at the end.
    EXPECT_EQ(static_cast<CallMessage&>(*UIMessage::create(failed, context)).spans(),
              (std::vector<QString>{"Call", "  failed"}));
}

TEST_F(ItemBubbles, ALongNameInAJoinNoticeIsCutAtItsOwnEndAndTheActionStaysWhole)
{
    static const std::string longName = "A member whose name is far too long for one line of the notice";
    static int persona = 0, users = 0, actor = 0, target = 0;
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = [this](uint64_t) {
        return std::make_shared<TKD::Zaz::ZazPersona>(ctx(), TKDFake::Handle{&persona});
    };
    // Users 3 and 4 are the two people of the notice. Just the actor's name is too long for the
    // row, so a cut in any other part would show that the space was shared out wrongly.
    TKD_FAKE_ON(tkd_zaz_per_usersList, [](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_ul_findUser, [](void*, uint64_t uid) -> void* {
        return uid == 3 ? &actor : uid == 4 ? &target : nullptr;
    });
    TKD_FAKE_ON(tkd_zaz_user_uid, [](void* u) -> uint64_t { return u == &actor ? 3 : 4; });
    TKD_FAKE_ON(tkd_zaz_user_info, [](void* u) {
        static const std::string bob = "Bob";
        const std::string& name = u == &actor ? longName : bob;
        tkd_zaz_UserInfo info{};
        info.name = tkd_EString{name.data(), int32_t(name.size()), 0};
        return info;
    });
    auto m = msg(ZazMsgType::leave, 1'700'000'000, 3, "");
    m->otherUid = 4;
    auto item = UIMessage::create(m, chatContext(makeChat()));
    RowHost host(400);
    UiSupport::UiFixture::onWhite(host);
    host.setItems({item.get()});
    Element& row = item->getWidget4Render();
    ChatRenderParagraph *name = nullptr, *action = nullptr, *other = nullptr;
    ASSERT_NE(spanNamed(row, QString::fromStdString(longName), &name), nullptr);
    ASSERT_NE(spanNamed(row, " has removed ", &action), nullptr);
    ASSERT_NE(spanNamed(row, "Bob", &other), nullptr);
    EXPECT_NE(name, action) << "each part is its own text";
    EXPECT_TRUE(name->elided());
    EXPECT_FALSE(action->elided());
    EXPECT_FALSE(other->elided());
    EXPECT_DOUBLE_EQ(name->rootPos().x(), 16);
    // The last part must end inside a right margin of 16, the same as the left one: 400 - 16 =
    // 384, with half a pixel allowed for rounding of text widths.
    EXPECT_LE(other->rootPos().x() + other->size().width(), 400 - 16 + 0.5);
    EXPECT_DOUBLE_EQ(row.size().height(), action->size().height()) << "no room above or below";
    // Copied, the parts read as one line.
    QString copied;
    // Selects each part from start to end and joins the results, with a part that copies nothing
    // adding nothing. The long name comes out whole although it is drawn cut, and the line break
    // appears once, at the end.
    for (ChatRenderParagraph* p : {name, action, other})
        copied += p->provider(p->plainText(), 0, int(p->plainText().size())).value_or(QString());
    EXPECT_EQ(copied, QString::fromStdString(longName) + " has removed Bob\n");
    UiSupport::UiFixture::grab(host, "chat_item_leave_notice_long_name");
    ctx().single<TKD::Zaz::ZazChatHooks>().findPersona = nullptr;
}

namespace {
// Stores the message handles in the order the notices arrive and does not look inside them, so
// they are good for comparing with m->handle() and for counting.
struct ChangeSpy : TKD::Zaz::ZazChatListenerMixin {
    std::vector<void*> changed;
    void onMessageChanged(ZazChat&, tkd_zaz_msg* m) override { changed.push_back(m); }
};
} // namespace

TEST_F(ItemBubbles, ARebuildRequestDropsTheRowAndTellsTheChatOnTheNextTurnOutsideSearch)
{
    auto chat = makeChat();
    ChangeSpy spy;
    chat->addListener(&spy);
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
    auto item = UIMessage::create(m, chatContext(chat));
    item->getWidget4Render();
    // Has two effects at different times: the cached row is dropped at once, and the chat is told
    // later, when the clock's next turn runs. advance(0) runs that turn without moving the time.
    item->requestWidgetRebuild();
    EXPECT_EQ(item->cachedWidget, nullptr);
    EXPECT_TRUE(spy.changed.empty()) << "deferred";
    clock().advance(0);
    EXPECT_EQ(spy.changed, std::vector<void*>{m->handle()});

    auto search = UIMessage::create(m, std::make_shared<SearchMessageContext>(chat));
    search->requestWidgetRebuild();
    auto gone = UIMessage::create(m, chatContext(chat));
    gone->requestWidgetRebuild();
    // Destroyed between the request and the turn that would deliver it. The deferred notice must
    // cope with the item being gone, and it must not reach the listener.
    gone.reset();
    clock().advance(0);
    EXPECT_EQ(spy.changed.size(), 1u) << "nothing from search results or a dropped item";
    // The spy is a local declared after the chat and is destroyed before it, so it has to leave
    // the chat's list here.
    chat->delListener(&spy);
}

TEST_F(ItemBubbles, AForwardedMessageNamesWhereItCameFrom)
{
    auto m = msg(ZazMsgType::regular, 1'700'000'000, 2);
    // The sender id is 0, with only a name given. The name still takes the accent colour of a
    // link, but has no tap handler.
    m->forwardInfo = TKD::Zaz::ZazForwardInfo{0, "Zed Quinn"};
    auto item = UIMessage::create(m, chatContext(makeChat()));
    Element& row = item->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Forwarded from: "));
    const ChatTextSpan* name = spanNamed(row, "Zed Quinn");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->style.color.rgba(), MsgColors::accent);
    EXPECT_FALSE(name->onTap) << "an unknown sender opens nothing";
    EXPECT_TRUE(hasText(row, "Hello"));
}

TEST_F(ItemBubbles, OnlyAnOwnUnconfirmedMessageWithoutReactionsShowsTheWaitIndicator)
{
    // Four rows around one rule: the first meets all the conditions, and each of the others breaks
    // one of them, in turn the pending time, the own author and the lack of reactions.
    struct Case {
        uint64_t from;
        bool pending, reactions, spinner;
    } cases[] = {
        {1, true, false, true},
        {1, false, false, false},
        {2, true, false, false},
        {1, true, true, false},
    };
    auto context = chatContext(makeChat({.me = 1}));
    for (const Case& c : cases) {
        // Pending is expressed through the timestamp: kPendingTime in place of a real time marks a
        // message that is not confirmed yet.
        auto m = msg(ZazMsgType::regular, c.pending ? ZazMessage::kPendingTime : 1'700'000'000, c.from);
        if (c.reactions) m->emojis = {{2, 1}};
        auto item = UIMessage::create(m, context);
        EXPECT_EQ(all<Tallik::Chat::Elements::Spinner>(item->getWidget4Render()).size(), c.spinner ? 1u : 0u)
            << c.from << c.pending << c.reactions;
    }
}

// An own pending message that only memory holds says so under its bubble; a stored one, a sent
// one and a peer's do not.
TEST_F(ItemBubbles, APendingMessageHeldInMemoryOnlySaysItIsNotSaved)
{
    struct Case {
        uint64_t from;
        bool pending, notStored, note;
    } cases[] = {
        {1, true, true, true},
        {1, true, false, false},
        {1, false, true, false},
        {2, true, true, false},
    };
    auto context = chatContext(makeChat({.me = 1}));
    for (const Case& c : cases) {
        auto m = msg(ZazMsgType::regular, c.pending ? ZazMessage::kPendingTime : 1'700'000'000, c.from);
        // Added with |= so that flags already set by msg() stay.
        if (c.notStored) m->flags |= GroupMessage::kFlagNotStored;
        auto item = UIMessage::create(m, context);
        size_t notes = 0;
        // Counts the labels instead of looking for one, so a note drawn twice fails as well as a
        // missing one.
        for (auto* label : all<Tallik::Chat::Elements::Label>(item->getWidget4Render()))
            notes += label->text() == GroupMessage::kNotSavedNote ? 1 : 0;
        EXPECT_EQ(notes, c.note ? 1u : 0u) << c.from << c.pending << c.notStored;
    }
    auto m = msg(ZazMsgType::regular, ZazMessage::kPendingTime, 1, "Written on a full disk");
    m->flags |= GroupMessage::kFlagNotStored;
    auto item = UIMessage::create(m, context);
    RowHost host(760);
    UiSupport::UiFixture::onWhite(host);
    host.setItems({item.get()});
    UiSupport::UiFixture::grab(host, "chat_item_not_saved");
}

TEST_F(ItemBubbles, LinksFromMessagesOpenOnlyOverHttpAndHttps)
{
    struct Case {
        const char* url;
        const char* opened;
    } cases[] = {
        {"", ""},
        {"example.com/a", "https://example.com/a"},
        {"http://a.example/x?y=1", "http://a.example/x?y=1"},
        {"HTTPS://a.example", "HTTPS://a.example"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://a.example/f", ""},
        {"mailto:a@b.example", ""},
        {"https://", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MsgUrl::checked(c.url), QString(c.opened)) << c.url;
    MsgUrl::open(ctx(), "file:///etc/passwd");
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 0u);
    // The log line has the scheme but not the rest of the address, so the path from a message does
    // not end up in the log.
    EXPECT_NE(allLogs().find("Refused to open url [file://]"), std::string::npos);
    MsgUrl::open(ctx(), "example.com");
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 1u);
    // With the chat screen's opener installed, it decides.
    QString seen;
    // Installed last, because the checks above need the default path through the core. The hook
    // gets the string unchanged.
    ctx().single<MessageActions>().openUrl = [&](const QString& u) { seen = u; };
    MsgUrl::open(ctx(), "ftp://x.example");
    EXPECT_EQ(seen, "ftp://x.example");
}

TEST_F(ItemBubbles, HeaderTextsCopyAsASenderLineOnlyFromTheirStart)
{
    auto chat = makeChat({.me = 1});
    // Made with the formatter the item's text is compared against, so the expected line holds in
    // whatever time zone and locale the test runs.
    const QString when = TallikUtils::DateTimeUtils::formatDateAndTime(QDateTime::fromSecsSinceEpoch(1'700'000'000));
    auto peer = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 2), chatContext(chat));
    peer->setFlag(H::showHeader);
    ChatRenderParagraph* name = nullptr;
    ASSERT_NE(spanNamed(peer->getWidget4Render(), "Peer Name", &name), nullptr);
    EXPECT_EQ(name->textKey.partCode, Tallik::Chat::History::SelectionKey::kSender);
    // Selecting the first four letters is enough to copy the whole sender line, with the date and
    // the full name. A range that starts later, such as 2 to 5, or an empty one at 0 copies
    // nothing, so the line cannot appear twice when a selection is put together from pieces.
    EXPECT_EQ(name->provider(name->plainText(), 0, 4), "\n[" + when + "] Peer Name:\n");
    EXPECT_EQ(name->provider(name->plainText(), 2, 5), std::nullopt);
    EXPECT_EQ(name->provider(name->plainText(), 0, 0), std::nullopt);
    ChatRenderParagraph* time = nullptr;
    ASSERT_NE(spanNamed(peer->getWidget4Render(), peer->timeString(), &time), nullptr);
    // In a peer's header the name supplies the sender line, so the time beside it gives nothing
    // even when selected in full.
    EXPECT_EQ(time->provider(time->plainText(), 0, int(time->plainText().size())), std::nullopt);

    auto own = UIMessage::create(msg(ZazMsgType::regular, 1'700'000'000, 1), chatContext(chat));
    own->setFlag(H::showHeader);
    ChatRenderParagraph* ownTime = nullptr;
    ASSERT_NE(spanNamed(own->getWidget4Render(), own->timeString(), &ownTime), nullptr);
    const int n = int(ownTime->plainText().size());
    // In an own header the time carries the sender line. The condition is stricter than for a
    // name: the range must cover the full text, so 0 to n works and 0 to n - 1 gives nullopt.
    EXPECT_EQ(ownTime->provider(ownTime->plainText(), 0, n), "\n[" + when + "] Mia Park:\n");
    EXPECT_EQ(ownTime->provider(ownTime->plainText(), 0, n - 1), std::nullopt) << "only the whole time";
}
