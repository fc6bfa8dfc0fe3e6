// Rich message texts: the spans of text runs, what taps and the pointer over them do, the wait
// cursor of a meeting link, the preview of the first ordinary link, the card of a user link and
// inert links in search results.
#include "../ChatItems/ItemsFixture.h"
#include "../ChatScreen/ChatScreenFixture.h"

#include "TKD/Zaz/Api/ZazAPILookupUser.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/History/ChatTextSelectionRegistrar.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/GiphyStore.h"
#include "Tallik/Chat/Messages/LinkPreview.h"
#include "Tallik/Chat/Messages/MsgUIState.h"
#include "Tallik/Chat/Messages/PreviewPicture.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using ChatItems::all;
using ChatItems::RowHost;
using ChatItems::spanNamed;
using Tallik::Chat::Elements::Element;
using Tallik::Chat::History::ChatRenderParagraph;
using Tallik::Chat::History::ChatTextSpan;
using Tallik::Chat::Messages::UIMessage;
using TKD::Zaz::ZazContactsInfo;
using TKD::Zaz::ZazMessage;
using TKD::Zaz::ZazTextEntry;

// Kinds of a text run as ZazTextEntry takes them. A number outside these, such as the 9 used
// below, is shown as plain text.
constexpr uint32_t kPlain = 1, kLink = 2, kMention = 3;

class RichText : public ChatScreenFixture {
protected:
    std::shared_ptr<ZazMessage> message(std::vector<ZazTextEntry> entries, uint64_t from = 2)
    {
        auto m = std::make_shared<ZazMessage>(ctx(), fake().make<TKDFake::Message>().handle());
        m->type = TKD::Zaz::ZazMsgType::regular;
        m->time = 1'700'000'000;
        // Seconds go into the upper 32 bits and a counter into the lower, so messages with the
        // same time still get distinct, rising ts values.
        m->ts = (uint64_t(1'700'000'000) << 32) | ++m_seq;
        m->fromUid = from;
        m->textEntries = std::move(entries);
        return m;
    }
    std::unique_ptr<UIMessage> item(const std::shared_ptr<ZazMessage>& m, bool search = false)
    {
        auto chat = makeChat({});
        // A search item needs both the search context and initAsSearchResponse(); tests use this
        // branch to compare the two kinds of row for the same message.
        if (search) {
            auto item = UIMessage::create(m, std::make_shared<Tallik::Chat::Messages::SearchMessageContext>(chat));
            item->initAsSearchResponse();
            return item;
        }
        return UIMessage::create(m,
                                 std::make_shared<Tallik::Chat::Messages::ChatMessageContext>(chat, [](uint64_t,
                                                                                                       uint64_t) {}));
    }
    // The reference points into the built row and holds only until the item rebuilds, so callers
    // ask again after that. An unknown name fails the test but still returns an empty span, which
    // keeps the reference valid.
    static const ChatTextSpan& span(UIMessage& item, const QString& text)
    {
        const ChatTextSpan* s = spanNamed(item.getWidget4Render(), text);
        if (!s) ADD_FAILURE() << "no span " << text.toStdString();
        static const ChatTextSpan none;
        return s ? *s : none;
    }
    uint32_t m_seq = 0;
};

TEST_F(RichText, EachRunBecomesTheSpanOfItsKind)
{
    // The only place that holds this name; the replaced link text "Call to Bob Stone" takes it
    // from here.
    contacts[42] = {.userId = 42, .name = "Bob Stone", .callNumber = ""};
    struct Case {
        ZazTextEntry entry;
        std::optional<ZazContactsInfo> cards;
        const char* shown; // "" : no span
        bool link;
        bool underline;
    };
    const QString user = "https://tallik.test/u/42/call";
    // Three variants of one card that differ only in their flags, so a difference in the outcome
    // comes from shared and textProvided alone.
    ZazContactsInfo notShared;
    notShared.shared = false;
    notShared.contacts = {{user, 42, "", ""}};
    ZazContactsInfo sharedOnly = notShared;
    sharedOnly.shared = true;
    ZazContactsInfo sharedWritten = sharedOnly;
    sharedWritten.textProvided = true;
    // The last three cases share one address. An unshared card replaces it with an underlined
    // title, a shared card with written text leaves the address as it is, and a shared card
    // without written text drops the run.
    const Case cases[] = {
        {{"hello ", kPlain, 0}, std::nullopt, "hello ", false, false},
        {{"odd ", 9, 0}, std::nullopt, "odd ", false, false},
        {{"@Bob", kMention, 42}, std::nullopt, "@Bob", true, false},
        {{"https://example.com/a", kLink, 0}, std::nullopt, "https://example.com/a", true, false},
        {{user, kLink, 0}, notShared, "Call to Bob Stone", true, true},
        {{user, kLink, 0}, sharedWritten, "https://tallik.test/u/42/call", true, false},
        {{user, kLink, 0}, sharedOnly, "", false, false},
    };
    for (const Case& c : cases) {
        // The leading plain run proves that the row was built even when the entry under test
        // produces no span.
        auto m = message({{"x ", kPlain, 0}, c.entry});
        m->contactsInfo = c.cards;
        auto it = item(m);
        Element& root = it->getWidget4Render();
        const ChatTextSpan* s = spanNamed(root, c.shown);
        ASSERT_NE(spanNamed(root, "x "), nullptr);
        if (!*c.shown) {
            // A dropped run must not come back under its raw address either.
            EXPECT_EQ(spanNamed(root, c.entry.text), nullptr) << c.entry.text.toStdString();
            continue;
        }
        ASSERT_NE(s, nullptr) << c.shown;
        EXPECT_EQ(s->isLink(), c.link) << c.shown;
        EXPECT_EQ(s->style.font.underline(), c.underline) << c.shown;
        // The link colour and isLink() go together in these cases; in search results they part.
        EXPECT_EQ(s->style.color.rgba() == ChatTextSpan::kLinkColor, c.link) << c.shown;
    }
}

TEST_F(RichText, AMentionTapOpensTheContactPageButNotFromASearchResult)
{
    contacts[42] = {.userId = 42, .name = "Bob Stone", .callNumber = ""};
    auto& pages = Tallik::Chat::ChatViewController::instance(ctx());
    auto found = item(message({{"@Bob", kMention, 42}}), true);
    span(*found, "@Bob").onTap();
    // One page is open from the start, so a count of 1 means that the tap pushed nothing.
    EXPECT_EQ(pages.pages().size(), 1u);
    auto shown = item(message({{"@Bob", kMention, 42}}));
    // The same mention in a chat row pushes the second page, which shows that the count above
    // would have caught a push.
    span(*shown, "@Bob").onTap();
    ASSERT_EQ(pages.pages().size(), 2u);
    auto* page = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.currentPage().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->contact()->userId(), 42u);
}

TEST_F(RichText, ALinkTapGoesThroughTheUrlCheckAndARefusedOneIsLoggedByItsHostOnly)
{
    auto it = item(message(
        {{"see ", kPlain, 0}, {"www.example.com/private?x=1", kLink, 0}, {"javascript:alert(1)//secret", kLink, 0}}));
    span(*it, "www.example.com/private?x=1").onTap();
    ASSERT_EQ(fake().count("tkd_openUrl"), 1u);
    // An address without a scheme is opened as https. The log line stops after the host, so the
    // path and the query stay out of it.
    EXPECT_TRUE(logged("event", "Try open url [https://www.example.com]"));
    span(*it, "javascript:alert(1)//secret").onTap();
    // The count is unchanged: the refused address did not reach the opener.
    EXPECT_EQ(fake().count("tkd_openUrl"), 1u);
    EXPECT_TRUE(logged("event", "Refused to open url [javascript://]"));
    // Searches the whole log, not just the two lines above, for the parts behind the host.
    EXPECT_EQ(allLogs().find("secret"), std::string::npos);
    EXPECT_EQ(allLogs().find("private"), std::string::npos);
}

TEST_F(RichText, AUserLinkInTheTextPerformsItsActionAndACardLinkItsCardsAction)
{
    ZazContactsInfo cards;
    // The user id 77 differs from the 777 in the address so that the two can be told apart in the
    // call's log line.
    cards.contacts = {{"https://tallik.test/u/777", 77, "meet", "Ann"}};
    // The first link has no card, so its tap must work from the address alone; the last one
    // matches the card's address and takes the card's action and title.
    auto m = message({{"https://tallik.test/u/4242/chat", kLink, 0},
                      {" ", kPlain, 0},
                      {"https://tallik.test/u/777", kLink, 0}});
    m->contactsInfo = cards;
    auto it = item(m);
    span(*it, "https://tallik.test/u/4242/chat").onTap();
    EXPECT_TRUE(logged("debug", "Try open chat for number [4242] my uid = 0"));
    span(*it, "Meeting with Ann").onTap();
    // A meeting link asks first.
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
    // The action runs only after the answer; the tap itself just leaves the dialog pending.
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), true);
    EXPECT_TRUE(logged("debug", "Call start to 0 [777] [777] name [] meet"));
    // Both links are handled inside the application; neither goes to the browser.
    EXPECT_EQ(fake().count("tkd_openUrl"), 0u);
}

TEST_F(RichText, AMeetingLinkShowsTheWaitCursorWhileItsOneLookUpRuns)
{
    TKDFake::Request* request = nullptr;
    // Hands out a fake request and remembers it, so the test can check that a look-up was really
    // started.
    TKD_FAKE_ON(tkd_zaz_api_ulr_create, [this, &request](void*, void*) -> void* {
        request = &fake().make<TKDFake::Request>();
        return request->handle();
    });
    TKD_FAKE_ON(tkd_zaz_api_ulr_result, [](void*) { return tkd_zaz_ULRResult{0, 0, 0, 0}; });
    tkd_zaz_api_Link apiLink{};
    // Keeps a copy of the callback link. The look-up ends only when the test calls onCompleted,
    // which leaves time to look at the waiting state.
    TKD_FAKE_ON(tkd_zaz_api_setLink, [&apiLink](void*, const tkd_zaz_api_Link* l) { apiLink = *l; });
    const QString link = "https://meet.tallik.test/m/abc";
    auto it = item(message({{link, kLink, 0}}));
    EXPECT_EQ(span(*it, link).cursor, Qt::PointingHandCursor);
    // A copy of the handler, since the span it comes from goes away with the row when the item
    // rebuilds.
    const auto tap = span(*it, link).onTap;
    tap();
    // A second tap during the look-up must not start another one.
    tap();
    EXPECT_EQ(fake().count("tkd_zaz_api_ulr_create"), 1u);
    // The rebuild is posted rather than done inside the tap; turn() lets it happen.
    turn();
    ASSERT_FALSE(it->cachedWidget) << "the item rebuilds to show the wait cursor";
    // span() builds the row anew, so this reads the cursor of the waiting state.
    EXPECT_EQ(span(*it, link).cursor, Qt::WaitCursor);
    ASSERT_NE(request, nullptr);
    // Ends the look-up by hand with the index the item registered.
    apiLink.onCompleted(apiLink.index);
    turn();
    EXPECT_FALSE(it->cachedWidget) << "rebuilt when the look-up ends";
    EXPECT_EQ(span(*it, link).cursor, Qt::PointingHandCursor);
    EXPECT_EQ(fake().count("tkd_openUrl"), 1u) << "no user found: the browser opens it";
}

TEST_F(RichText, ThePointerOverALinkSetsAndClearsTheHoveredUrl)
{
    auto it = item(message({{"https://example.com/a", kLink, 0}, {"https://example.com/b", kLink, 0}}));
    // Both references stay usable through the test because hovering does not rebuild the row.
    const ChatTextSpan& a = span(*it, "https://example.com/a");
    const ChatTextSpan& b = span(*it, "https://example.com/b");
    a.onHover(true);
    EXPECT_EQ(it->uiState->hoveredUrl, "https://example.com/a");
    b.onHover(true);
    // Leaving a is reported after entering b. An exit clears the address only if it is still its
    // own, or the hover over b would be lost.
    a.onHover(false);
    EXPECT_EQ(it->uiState->hoveredUrl, "https://example.com/b") << "a late exit keeps the newer address";
    b.onHover(false);
    EXPECT_EQ(it->uiState->hoveredUrl, "");
}

TEST_F(RichText, SearchResultLinksAreInertButTheirMentionsStillTap)
{
    contacts[42] = {.userId = 42, .name = "Bob Stone", .callNumber = ""};
    ZazContactsInfo cards;
    cards.contacts = {{"https://tallik.test/u/42/call", 42, "", "Bob"}};
    auto m = message({{"https://example.com", kLink, 0},
                      {"https://tallik.test/u/42/call", kLink, 0},
                      {"@Bob", kMention, 42}});
    m->contactsInfo = cards;
    auto it = item(m, true);
    // Inert means that isLink() is false; the check below shows that the text keeps the link
    // colour all the same.
    EXPECT_FALSE(span(*it, "https://example.com").isLink());
    EXPECT_FALSE(span(*it, "Call to Bob").isLink());
    EXPECT_EQ(span(*it, "Call to Bob").style.color.rgba(), ChatTextSpan::kLinkColor);
    // Mentions are exempt: their span still counts as a link in a search result.
    EXPECT_TRUE(span(*it, "@Bob").isLink());
    EXPECT_EQ(it->uiState->hoveredUrl, "");
}

TEST_F(RichText, PlainRunsShowTheTextCursorOnlyWhileLinksAreActive)
{
    // An empty registrar is enough, since only its presence matters here. It is declared outside
    // the loop so that it outlives the items that point to it.
    struct Registrar : Tallik::Chat::History::ChatTextSelectionRegistrar {
        void add(Tallik::Chat::History::ChatSelectableFragment*) override {}
        void remove(Tallik::Chat::History::ChatSelectableFragment*) override {}
    } registrar;
    for (const bool search : {false, true}) {
        auto it = item(message({{"hello ", kPlain, 0}, {"https://example.com", kLink, 0}}), search);
        // Set before the first build, because the row is made with the context as it is at that
        // moment.
        it->context->selectionRegistrar = &registrar;
        ChatRenderParagraph* p = nullptr;
        // The third argument receives the paragraph that holds the span; the cursor is read from
        // that paragraph.
        ASSERT_NE(spanNamed(it->getWidget4Render(), "hello ", &p), nullptr);
        // A paragraph without an interaction counts as having no text cursor.
        const bool beam = p->interaction() && p->interaction()->cursor == Qt::IBeamCursor;
        EXPECT_EQ(beam, !search) << (search ? "a search result keeps the cursor of what lies beneath" : "");
    }
}

TEST_F(RichText, TheFirstOrdinaryLinkIsPreviewedUnderTheMainText)
{
    ZazContactsInfo cards;
    cards.shared = true;
    cards.contacts = {{"https://tallik.test/u/42", 42, "", "Bob"}};
    auto m = message({{"look ", kPlain, 0}, {"https://example.com/a", kLink, 0}});
    m->contactsInfo = cards;
    // The card's link comes first on purpose: taking simply the first entry would preview the
    // wrong one.
    m->urls = {{"https://tallik.test/u/42", "Bob", ""}, {"https://example.com/a", "Example page", ""}};
    auto it = item(m);
    Element& root = it->getWidget4Render();
    EXPECT_NE(spanNamed(root, "Example page"), nullptr);
    // This label belongs to the preview of a user link, so its absence shows that the card's entry
    // was passed over.
    EXPECT_EQ(spanNamed(root, "Tallik user public card"), nullptr);
    // The previewed link also stays in the text.
    EXPECT_NE(spanNamed(root, "https://example.com/a"), nullptr);

    // With the shared card's link as the only entry there is nothing left to preview.
    auto onlyCard = message({{"https://tallik.test/u/42", kLink, 0}});
    onlyCard->contactsInfo = cards;
    onlyCard->urls = {{"https://tallik.test/u/42", "Bob", ""}};
    auto cardItem = item(onlyCard);
    EXPECT_EQ(spanNamed(cardItem->getWidget4Render(), "Bob"), nullptr) << "a shared card's link gets no preview";
}

TEST_F(RichText, AUserLinkPreviewIsACardWhoseTapPerformsTheLink)
{
    auto m = message({{"https://tallik.test/u/4242/chat", kLink, 0}});
    m->urls = {{"https://tallik.test/u/4242/chat", "Bob Stone", ""}};
    auto it = item(m);
    // The host lays the row out; without that the title would have no position or size to aim at.
    RowHost host(600);
    host.setItems({it.get()});
    Element& root = it->getWidget4Render();
    ASSERT_NE(spanNamed(root, "Tallik user public card"), nullptr);
    ChatRenderParagraph* title = nullptr;
    ASSERT_NE(spanNamed(root, "Bob Stone", &title), nullptr);
    Tallik::Chat::Elements::PointerDispatcher pointer;
    pointer.setRoot(&root);
    // The middle of the title in root coordinates. Press and release at the same point make a
    // click, which reaches the card around the title.
    const QPointF at = title->rootPos() + QPointF(title->size().width() / 2, title->size().height() / 2);
    ASSERT_TRUE(pointer.press(at, Qt::LeftButton, at));
    pointer.release(at, Qt::LeftButton);
    EXPECT_TRUE(logged("debug", "Try open chat for number [4242] my uid = 0"));
}

TEST_F(RichText, APreviewPictureShowsOnceLoadedWithinItsLimits)
{
    // Encodes a plain image of the given size as PNG in memory, so the test needs no picture
    // files.
    const auto png = [](QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(0x33, 0x66, 0x99));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    auto& store = ctx().single<Tallik::Chat::Messages::GiphyStore>();
    // Pictures go straight into the store, so nothing has to be downloaded. The last case below
    // uses an address that was not put there.
    store.putPicture("https://pics.test/wide.png", png({960, 270}));
    store.putPicture("https://pics.test/tall.png", png({200, 600}));
    store.putPicture("https://pics.test/small.png", png({40, 30}));
    store.putPicture("https://pics.test/broken.png", QByteArray("not a picture"));
    struct Case {
        const char* link;
        const char* img;
        QSizeF shown; // 0 x 0: nothing shown
    };
    // Pictures shrink to fit and keep their proportions: 960 x 270 is halved to 480 x 135, and 200
    // x 600 is scaled by 0.45 to 90 x 270. The 40 x 30 one is not enlarged.
    const Case cases[] = {
        {"https://example.com/a", "https://pics.test/wide.png", {480, 135}},
        {"https://example.com/b", "https://pics.test/small.png", {40, 30}},
        {"https://tallik.test/u/4242", "https://pics.test/tall.png", {90, 270}},
        {"https://example.com/c", "https://pics.test/broken.png", {0, 0}},
        {"https://example.com/d", "https://pics.test/not-loaded-yet.png", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img);
        auto m = message({{c.link, kLink, 0}});
        m->urls = {{c.link, "Title", c.img}};
        auto it = item(m);
        // Wide enough that the picture's own limits decide its size, not the width of the row.
        RowHost host(1200);
        host.setItems({it.get()});
        const auto pictures = all<Tallik::Chat::Messages::PreviewPicture>(it->getWidget4Render());
        // The element is there even while it has nothing to show; unreadable and not yet loaded
        // pictures just take no space.
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->url, c.img);
        EXPECT_EQ(pictures[0]->hasPicture(), !c.shown.isEmpty());
        EXPECT_EQ(pictures[0]->size(), c.shown);
    }
    auto none = message({{"https://example.com/e", kLink, 0}});
    none->urls = {{"https://example.com/e", "Title", ""}};
    auto it = item(none);
    // Here no picture element is made at all, unlike the failed pictures above, which keep one of
    // zero size.
    EXPECT_TRUE(all<Tallik::Chat::Messages::PreviewPicture>(it->getWidget4Render()).empty());
}

TEST_F(RichText, BubblesWithLinksMentionsAndPreviews)
{
    contacts[42] = {.userId = 42, .name = "Bob Stone", .callNumber = ""};
    ZazContactsInfo cards;
    cards.contacts = {{"https://tallik.test/u/42/call", 42, "", ""}};
    auto a = message(
        {{"Hi ", kPlain, 0}, {"@Bob", kMention, 42}, {", see ", kPlain, 0}, {"https://example.com/docs", kLink, 0}});
    // The entry's address equals that of the link in the text, and its picture is stored below
    // before the row is built.
    a->urls = {{"https://example.com/docs", "Example documentation", "https://pics.test/docs.png"}};
    {
        QImage picture(640, 360, QImage::Format_ARGB32);
        picture.fill(QColor(0x37, 0x40, 0xF2));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        ctx().single<Tallik::Chat::Messages::GiphyStore>().putPicture("https://pics.test/docs.png", bytes);
    }
    // Sent by user 1 while the others come from user 2, so the picture shows bubbles of two
    // senders.
    auto b = message({{"Ring me: ", kPlain, 0}, {"https://tallik.test/u/42/call", kLink, 0}}, 1);
    b->contactsInfo = cards;
    auto c = message({{"My card ", kPlain, 0}, {"https://tallik.test/u/4242", kLink, 0}});
    c->urls = {{"https://tallik.test/u/4242", "Ann Smith", ""}};
    std::vector<std::unique_ptr<UIMessage>> items;
    items.push_back(item(a));
    items.push_back(item(b));
    items.push_back(item(c));
    RowHost host(700);
    UiSupport::UiFixture::onWhite(host);
    host.setItems({items[0].get(), items[1].get(), items[2].get()});
    // An average of more than 40 px per row catches collapsed rows before the picture is grabbed.
    EXPECT_GT(host.height(), 3 * 40);
    grab(host, "chat_rich_text");
}

} // namespace
