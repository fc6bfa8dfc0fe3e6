/*
 * Checks what payment and invoice messages draw and what their links do. Most tests take a table
 * of cases, build an item for each, then search its element tree for texts and ground colours. The
 * link tests tap a text span and follow the effect through the fixture's fake HTTP, clock and
 * core, where opened addresses are recorded. The order there matters: tap, answer the request,
 * step the clock, then look at the dialog and the opened addresses.
 */
#include "PaymentFixture.h"

#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include "TKD/Zaz/ZazMetaJson.h"
#include "TallikUtils/DateTimeUtils.h"

using namespace ChatPayments;
using namespace Tallik::Chat::Messages;
using Tallik::Widgets::TallikProgressDialog;

namespace {

// Collects the colours of the boxes under the row that have a ground, and skips those without one.
// Tests can so recognise a tile, chip or bubble by its colour without knowing its place in the
// tree.
std::vector<QRgb> grounds(Element& row)
{
    std::vector<QRgb> out;
    for (auto* b : all<BoxElement>(row))
        if (b->groundColor()) out.push_back(b->groundColor()->rgba());
    return out;
}
bool has(const std::vector<QRgb>& v, QRgb c)
{
    return std::find(v.begin(), v.end(), c) != v.end();
}

} // namespace

class PaymentItems : public PaymentFixture {
protected:
    // Taps the link span with this text.
    void tapLink(UIMessage& item, const QString& text)
    {
        const ChatTextSpan* span = spanNamed(item.getWidget4Render(), text);
        // A failed ASSERT returns from this helper only and the calling test runs on, so callers
        // also check the effect of the tap.
        ASSERT_NE(span, nullptr) << text.toStdString();
        ASSERT_TRUE(span->onTap) << text.toStdString();
        span->onTap();
    }
    // A running total, not the opens since the last tap: a link that opens nothing leaves it where
    // it was.
    size_t opened() const { return TKDFake::Core::instance().count("tkd_openUrl"); }
    // The address of the last open, without the record's quotes.
    std::string lastOpened() const
    {
        // Needs at least one recorded open, so callers assert opened() first.
        std::string a = TKDFake::Core::instance().last("tkd_openUrl")->args[0];
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        // A quoted abc has 5 characters, and substr(1, 3) leaves abc.
        if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
        return a;
    }
};

TEST(PaymentAmounts, DollarsWholeOrWithTwoDecimalsAndNoSeparator)
{
    // The edges matter here. -5 has zero whole dollars, so its sign cannot come from the dollar
    // part, and INT64_MIN has no positive counterpart in int64_t, so plain negation would
    // overflow. A whole amount drops its decimals: 1200 gives $12, but 1250 gives $12.50.
    struct Case {
        int64_t cents;
        const char* text;
    } cases[] = {
        {1200, "$12"},
        {1250, "$12.50"},
        {250, "$2.50"},
        {5, "$0.05"},
        {0, "$0"},
        {100, "$1"},
        {99, "$0.99"},
        {123456789, "$1234567.89"},
        {100000000, "$1000000"},
        {-1200, "$-12"},
        {-1250, "$-12.50"},
        {-5, "$-0.05"},
        {INT64_MAX, "$92233720368547758.07"},
        {INT64_MIN, "$-92233720368547758.08"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatStripePaymentMessage::_formatCurrency(c.cents), QString(c.text)) << c.cents;
}

// A tile needs a sender equal to the payer, or sender 0. With sender 2 and payer 1 the claim is
// not believed and the row falls back to the message's text.
TEST_F(PaymentItems, TheTileSaysSentOrReceivedOnlyWhenThePayerOrTheAssistantPostedIt)
{
    struct Case {
        uint64_t sender, from;
        const char* line; // empty: the message's plain text instead of a tile
        QRgb tile;
    } cases[] = {
        {1, 1, "You sent", ChatStripePaymentMessage::kOwnTile},
        {2, 2, "You received", ChatStripePaymentMessage::kPeerTile},
        {0, 1, "You sent", ChatStripePaymentMessage::kOwnTile},
        {0, 2, "You received", ChatStripePaymentMessage::kPeerTile},
        {2, 1, "", 0},
        {1, 2, "", 0},
    };
    for (const Case& c : cases) {
        auto it = item(payment(c.sender, c.from, 1250));
        Element& row = it->getWidget4Render();
        // An empty line starts with its terminating zero, which marks the plain text cases.
        const bool tile = *c.line != 0;
        // Both texts are checked in each case, so a tile that showed the two at once, or the wrong
        // one, would fail.
        EXPECT_EQ(hasText(row, "You sent"), tile && c.tile == ChatStripePaymentMessage::kOwnTile) << c.sender << c.from;
        EXPECT_EQ(hasText(row, "You received"), tile && c.tile == ChatStripePaymentMessage::kPeerTile) << c.sender;
        EXPECT_EQ(hasText(row, "$12.50"), tile) << c.sender << " " << c.from;
        EXPECT_EQ(hasText(row, "Payment"), !tile) << c.sender << " " << c.from;
        // The plain text cases have 0 as their colour, which stands for no tile and must not be
        // searched for.
        if (tile) {
            EXPECT_TRUE(has(grounds(row), c.tile)) << c.sender << " " << c.from;
        }
    }
}

// In a chat of another persona the user's side is still the main persona's: the payer of a
// payment, the sender of an invoice.
TEST_F(PaymentItems, TheSideIsTheMainPersonasAlsoInAnotherPersonasChat)
{
    // The viewer is the persona, not kMainUid. Messages the persona itself sent therefore count as
    // received: its payment reads "You received" and its invoice "Invoice".
    const uint64_t persona = 7, peer = 2;
    auto chat = makeChat({.me = persona});
    struct Case {
        std::shared_ptr<ZazMessage> message;
        const char* own;
        const char* received;
    } cases[] = {
        {payment(kMainUid, kMainUid, 1250), "You sent", "You received"},
        {payment(peer, peer, 1250), "You received", "You sent"},
        {payment(persona, persona, 1250), "You received", "You sent"},
        {invoice(kMainUid, false, 900), "Payment request", "Invoice"},
        {invoice(peer, false, 900), "Invoice", "Payment request"},
        {invoice(persona, false, 900), "Invoice", "Payment request"},
    };
    for (const Case& c : cases) {
        auto it = item(c.message, chatContext(chat));
        Element& row = it->getWidget4Render();
        EXPECT_TRUE(hasText(row, c.own)) << c.message->fromUid << " " << c.own;
        EXPECT_FALSE(hasText(row, c.received)) << c.message->fromUid << " " << c.own;
    }
}

TEST_F(PaymentItems, TheTileShowsTheTimeOfDayAlsoAsASearchResult)
{
    auto chat = makeChat({.me = 1});
    auto found = item(payment(2, 2, 100), std::make_shared<SearchMessageContext>(chat));
    found->initAsSearchResponse();
    // Guards the checks below: if the header's text equalled the time of day, they would demand
    // that the same text be both present and absent.
    ASSERT_NE(found->timeString(), TallikUtils::DateTimeUtils::formatTime(found->date)) << "a found item's header has the date";
    Element& row = found->getWidget4Render();
    EXPECT_TRUE(hasText(row, TallikUtils::DateTimeUtils::formatTime(found->date)));
    EXPECT_FALSE(hasText(row, found->timeString()));
}

// The default is matched with its exact case: "Tallik Payment" gets no bubble, "tallik payment"
// does.
TEST_F(PaymentItems, ADescriptionBubbleFollowsUnlessEmptyOrTheDefault)
{
    struct Case {
        const char* description;
        bool shown;
    } cases[] = {{"", false}, {"Tallik Payment", false}, {"Dinner on Friday", true}, {"tallik payment", true}};
    for (const Case& c : cases) {
        auto it = item(payment(2, 2, 500, c.description));
        Element& row = it->getWidget4Render();
        // The first operand is false for an empty description, so hasText is not asked for an
        // empty text and the result is the expected false.
        EXPECT_EQ(*c.description && hasText(row, c.description), c.shown) << c.description;
        EXPECT_EQ(has(grounds(row), MsgColors::peerBubble), c.shown) << c.description;
    }
    // The temporary item lives until the end of the full expression, long enough for grounds to
    // read its widget.
    EXPECT_TRUE(has(grounds(item(payment(1, 1, 500, "Rent"))->getWidget4Render()), MsgColors::ownBubble));
}

TEST_F(PaymentItems, HoverButtonsStandBesideTheTileExceptInSearchResults)
{
    auto chat = makeChat({.me = 1});
    auto shown = item(payment(2, 2, 100), chatContext(chat));
    Element& row = shown->getWidget4Render();
    EXPECT_EQ(all<MsgHoverBtn>(row).size(), 1u);
    auto* payment = static_cast<ChatStripePaymentMessage*>(shown.get());
    ASSERT_NE(payment->hoverButtons(), nullptr);

    // The local variable payment hides the fixture's method of that name, hence this->.
    auto found = item(this->payment(2, 2, 100), std::make_shared<SearchMessageContext>(chat));
    found->initAsSearchResponse();
    EXPECT_TRUE(all<MsgHoverBtn>(found->getWidget4Render()).empty());
}

TEST_F(PaymentItems, TheReactionsStandUnderTheTileInsideTheRowWhoseHoverShowsTheButtons)
{
    auto chat = makeChat({.me = 1});
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own" : "received");
        const uint64_t who = own ? kMainUid : 2;
        auto m = payment(who, who, 100);
        m->emojis = {{1, 0}, {3, 1}};
        auto shown = item(m, chatContext(chat));
        Element& body = shown->getWidget4Render();
        // Sizes and positions are read below, so the body has to be laid out first.
        body.layout(760);
        MsgHoverBtn* hover = static_cast<ChatStripePaymentMessage*>(shown.get())->hoverButtons();
        ASSERT_NE(hover, nullptr);
        // The row that shows and hides the buttons: the one that holds them.
        Element* row = nullptr;
        // Looks for an element that reacts to hover and has the buttons somewhere below one of its
        // children. If several qualify, the last one visited is kept.
        walk(body, [&](Element& e) {
            if (!e.interaction() || !e.interaction()->onHover) return;
            for (auto& c : e.children())
                if (!all<MsgHoverBtn>(*c).empty()) row = &e;
        });
        ASSERT_NE(row, nullptr);
        // The tile with the reactions' 12 px band under it, so the pointer over the reactions is
        // over the row, and the buttons stand centred beside both.
        EXPECT_EQ(row->size().height(), ChatStripePaymentMessage::kTileSize + 12);
        double top = 0;
        // Positions are relative to the parent, so the offsets are summed from the buttons up to
        // the row, whose own offset is left out. In a row 100 high, buttons 20 high would need a
        // top of 40, as 40 + 10 is the middle.
        for (Element* e = hover; e && e != row; e = e->parent()) top += e->pos().y();
        EXPECT_NEAR(top + hover->size().height() / 2, row->size().height() / 2, 0.5);
    }
}

// The paid state alone picks the receipt link, whichever side sent the invoice. An unpaid one
// reads differently for sender and receiver, and its chip is white, while a paid chip takes the
// tile colour of its side.
TEST_F(PaymentItems, InvoiceTitlesAndLinksFollowTheSideAndTheStatus)
{
    struct Case {
        uint64_t sender;
        bool paid;
        const char* title;
        const char* link;
        QRgb chip;
    } cases[] = {
        {1, false, "Payment request", "View details", 0xFFFFFFFF},
        {2, false, "Invoice", "Review and pay", 0xFFFFFFFF},
        {1, true, "Payment request", "View receipt", ChatStripePaymentMessage::kOwnTile},
        {2, true, "Invoice", "View receipt", ChatStripePaymentMessage::kPeerTile},
    };
    for (const Case& c : cases) {
        auto it = item(invoice(c.sender, c.paid, 4200, "Design work, March"));
        Element& row = it->getWidget4Render();
        EXPECT_TRUE(hasText(row, c.title)) << c.title;
        EXPECT_TRUE(hasText(row, c.link)) << c.link;
        EXPECT_TRUE(hasText(row, "$42"));
        EXPECT_TRUE(has(grounds(row), c.chip)) << c.link;
        EXPECT_TRUE(has(grounds(row), c.sender == 1 ? MsgColors::ownBubble : MsgColors::peerBubble));
    }
}

// The status is compared exactly: a missing one, "open" and "PAID" all leave the invoice unpaid.
TEST_F(PaymentItems, AnInvoiceIsPaidOnlyWithTheStatusPaidAndWithoutAmountItIsZero)
{
    using TKD::Zaz::Json;
    struct Case {
        Json meta;
        bool paid;
    } cases[] = {
        {Json{{"type", "ex:invoice"}}, false},
        {Json{{"type", "ex:invoice"}, {"status", "paid"}, {"amount", 700}}, true},
        {Json{{"type", "ex:invoice"}, {"status", "open"}}, false},
        {Json{{"type", "ex:invoice"}, {"status", "PAID"}}, false},
    };
    for (const Case& c : cases) {
        const auto info = TKD::Zaz::ZazStripeInvoiceInfo::fromJson(c.meta);
        EXPECT_EQ(info.isPaid, c.paid) << c.meta.dump();
        auto m = invoice(2, false, 0);
        // The parsed info replaces the metadata before the item is built, so the row shows what
        // fromJson made of the JSON.
        m->meta = info;
        auto it = item(m);
        Element& row = it->getWidget4Render();
        EXPECT_TRUE(hasText(row, ChatStripePaymentMessage::invoiceLinkText(false, c.paid))) << c.meta.dump();
        // 700 cents give $7, and a missing amount counts as 0 and gives $0.
        EXPECT_TRUE(hasText(row, c.paid ? "$7" : "$0")) << c.meta.dump();
    }
    EXPECT_EQ(TKD::Zaz::ZazStripePaymentInfo::fromJson(Json{{"type", "payment_intent"}}).amount, 0);
}

TEST_F(PaymentItems, ReviewAndPayOpensTheCheckoutAddressOfTheMessage)
{
    auto m = invoice(2, false, 1500);
    auto it = item(m);
    tapLink(*it, "Review and pay");
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    // Has to be an ASSERT, since sent[0] is read right after it.
    ASSERT_EQ(http().sent.size(), 1u);
    const QString url = http().sent[0]->request.url;
    EXPECT_TRUE(url.contains("tallik/stripe/connect/checkout")) << url.toStdString();
    // The message is identified by its ts, sent as a quoted JSON string and not as a number.
    EXPECT_TRUE(http().sent[0]->request.body.contains("\"message_id\":\"" + QByteArray::number(qulonglong(m->ts)) +
                                                      "\""))
        << http().sent[0]->request.body.toStdString();
    http().sent[0]->answer(200, R"({"url":"https://checkout.stripe.test/pay/cs_1"})");
    // A step of zero lets work that is due now run before the dialog and the opened address are
    // checked.
    clock().advance(0);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(opened(), 1u);
    EXPECT_EQ(lastOpened(), "https://checkout.stripe.test/pay/cs_1");
}

TEST_F(PaymentItems, ACheckoutWithoutAnAddressOrAFailureOpensNothing)
{
    // In turn: no address, an empty one, a scheme that is not for the web, and a body that is not
    // JSON. The third needs the delimiter x because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string.
    const char* answers[] = {R"({})", R"({"url":""})", R"x({"url":"javascript:alert(1)"})x", "not json"};
    for (const char* body : answers) {
        // Cleared in each round, so that a size of 1 and sent[0] mean this round's request.
        http().sent.clear();
        auto it = item(invoice(2, false, 1500));
        tapLink(*it, "Review and pay");
        ASSERT_EQ(http().sent.size(), 1u);
        http().sent[0]->answer(200, body);
        clock().advance(0);
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx())) << body;
    }
    http().sent.clear();
    auto it = item(invoice(2, false, 1500));
    tapLink(*it, "Review and pay");
    ASSERT_EQ(http().sent.size(), 1u);
    // The request itself fails here, unlike the rounds above, which got status 200 with an
    // unusable body.
    http().sent[0]->refuse();
    clock().advance(0);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The count runs over the whole test, so one check at the end covers the four answers and the
    // refusal.
    EXPECT_EQ(opened(), 0u);
}

TEST_F(PaymentItems, AnOwnUnpaidInvoiceTellsItIsNotPaidAndAPaidOneOpensItsCheckedReceipt)
{
    auto own = item(invoice(1, false, 1500));
    tapLink(*own, "View details");
    clock().advance(0);
    EXPECT_NE(find("invoiceNotPaidPopup"), nullptr);
    // Whether the invoice is paid is told from the message alone, without a request.
    EXPECT_TRUE(http().sent.empty());

    auto paid = item(invoice(2, true, 1500, {}, "https://pay.stripe.test/receipts/r_1"));
    tapLink(*paid, "View receipt");
    ASSERT_EQ(opened(), 1u);
    EXPECT_EQ(lastOpened(), "https://pay.stripe.test/receipts/r_1");

    // The receipt address has the file scheme, so the tap must open nothing and the count stays at
    // the 1 from the tap before.
    auto hostile = item(invoice(1, true, 1500, {}, "file:///etc/passwd"));
    tapLink(*hostile, "View receipt");
    EXPECT_EQ(opened(), 1u);
}

TEST_F(PaymentItems, OtherKindsAndMissingMetadataShowUnsupported)
{
    auto chat = makeChat({.me = 1});
    auto regular = msg(ZazMsgType::regular, at(2026, 3, 5, 9, 0, 0), 2, "hi");
    // Constructed directly, so that the class gets a message of a kind it does not draw.
    ChatStripePaymentMessage wrongKind(regular, chatContext(chat));
    EXPECT_TRUE(hasText(wrongKind.getWidget4Render(), "Unsupported Payment Message"));
    // The kind is right this time, but no invoice metadata is set.
    auto bare = msg(ZazMsgType::stripeInvoice, at(2026, 3, 5, 9, 0, 0), 2, "hi");
    EXPECT_TRUE(hasText(item(bare, chatContext(chat))->getWidget4Render(), "Unsupported Payment Message"));
}

TEST_F(PaymentItems, SearchResultsHaveInertInvoiceLinks)
{
    auto chat = makeChat({.me = 1});
    auto found = item(invoice(2, false, 900), std::make_shared<SearchMessageContext>(chat));
    found->initAsSearchResponse();
    // Looked up directly, as tapLink would fail on a span without a tap handler. The text must
    // still be there, only without its action.
    const ChatTextSpan* span = spanNamed(found->getWidget4Render(), "Review and pay");
    ASSERT_NE(span, nullptr);
    EXPECT_FALSE(span->onTap);
}
