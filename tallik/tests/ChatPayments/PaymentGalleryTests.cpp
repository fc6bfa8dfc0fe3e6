/*
 * Builds payment and invoice messages as chat items, stacks them in a row host 760 px wide and
 * grabs the result as a named picture. The items stay owned by a vector, while the host gets raw
 * pointers to them in the same order. The first test covers both sides of a chat plus shown hover
 * buttons, the second a persona's chat and a search result. The pictures carry most of the result:
 * the one measured value is the first host's height.
 */
#include "PaymentFixture.h"

#include "Tallik/Chat/Messages/MsgHoverBtn.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"

using namespace ChatPayments;
using namespace Tallik::Chat::Messages;

class PaymentGallery : public PaymentFixture {};

TEST_F(PaymentGallery, TilesInvoicesAndAForgedPayment)
{
    auto chat = makeChat({.me = 1});
    auto context = chatContext(chat);
    std::vector<std::unique_ptr<UIMessage>> items;
    items.push_back(item(payment(1, 1, 1200, "Dinner on Friday"), context));
    // In cents, so the tile has to fit the long amount $1234567.89. The message is kept in a
    // variable because its reactions must be set before the item is built.
    auto reacted = payment(2, 2, 123456789);
    reacted->emojis = {{1, 0}, {3, 1}};
    items.push_back(item(reacted, context));
    // Sender 0 with payer 2 still gives a received tile, and this default description adds no
    // bubble.
    items.push_back(item(payment(0, 2, 5, "Tallik Payment"), context));
    items.push_back(item(payment(2, 1, 50000), context)); // forged: plain text
    items.push_back(item(invoice(1, false, 4200, "Design work for the March release, two rounds of review"), context));
    items.push_back(item(invoice(2, false, 1250, "Consulting"), context));
    auto withText = invoice(1, true, 99900, "Annual plan", "https://pay.stripe.test/r/1");
    std::get<TKD::Zaz::ZazStripeInvoiceInfo>(withText->meta).textProvided = true;
    withText->text = "Here is the invoice for the annual plan, thanks!";
    items.push_back(item(withText, context));
    items.push_back(item(invoice(2, true, 700), context));

    // The vector of items is declared before the host, so the host is destroyed first and its raw
    // pointers stay valid throughout.
    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    RowHost host(760);
    UiSupport::UiFixture::onWhite(host);
    host.setItems(raw);
    // Shown by hand since no pointer hovers here. The cast holds because the first two items are
    // payments.
    static_cast<ChatStripePaymentMessage&>(*items[0]).hoverButtons()->showButtons();
    // Beside a tile with reactions the buttons stand centred on the tile and its reactions.
    static_cast<ChatStripePaymentMessage&>(*items[1]).hoverButtons()->showButtons();
    host.relayout();
    EXPECT_GT(host.height(), 600);
    grab(host, "chat_payments_items");
    grab2x(host, "chat_payments_items", Qt::white);
}

TEST_F(PaymentGallery, APersonasChatAndASearchResult)
{
    // The viewer is 7, yet the messages from kMainUid below must be drawn as the user's own.
    auto chat = makeChat({.me = 7});
    auto context = chatContext(chat);
    std::vector<std::unique_ptr<UIMessage>> items;
    items.push_back(item(payment(kMainUid, kMainUid, 1200), context));
    items.push_back(item(invoice(kMainUid, false, 4200, "Design work"), context));
    auto found = item(payment(2, 2, 250), std::make_shared<SearchMessageContext>(chat));
    found->initAsSearchResponse();
    items.push_back(std::move(found));

    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    RowHost host(760);
    UiSupport::UiFixture::onWhite(host);
    host.setItems(raw);
    host.relayout();
    grab(host, "chat_payments_persona_and_search");
}
