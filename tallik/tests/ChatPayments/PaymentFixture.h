/*
 * Gives payment tests a fixed user, a client and a window to draw in. SetUp() replaces the calls
 * for the persona, its uid and the API address, builds the client, and registers the shown window
 * as the overlay root. payment() and invoice() make messages whose meta carries the amounts and
 * texts, and item() turns such a message into the UIMessage under test. TearDown() removes the
 * window first, then the client, then the base's state.
 */
#pragma once
// Payment items over fake messages: payments and invoices with their metadata, a client whose
// main persona is user kMainUid, an overlay root for the popups and the progress dialog.
#include "ChatItems/ItemsFixture.h"

#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "TKD/Zaz/ZazStripePaymentInfo.h"

namespace ChatPayments {

using namespace ChatItems;
using Tallik::Chat::Messages::ChatStripePaymentMessage;

class PaymentFixture : public ItemsFixture {
protected:
    static constexpr uint64_t kMainUid = 1;

    void SetUp() override
    {
        ItemsFixture::SetUp();
        // Only the address of m_mainPersona matters: it serves as the persona's handle, and the
        // uid fake below knows it by that address and answers 0 for any other.
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_mainPersona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [this](void* p) -> uint64_t { return p == &m_mainPersona ? kMainUid : 0; });
        m_client = std::make_unique<TKD::Zaz::ZazClient>(ctx(), TKDFake::Handle{&m_clientHandle});
        // Static because tkd_EString takes just a pointer and a length, so the characters must
        // outlive the call that returns it.
        static const std::string api = "https://api.test/v4";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        m_root = new QWidget;
        m_root->resize(1100, 760);
        onWhite(*m_root);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
    }
    void TearDown() override
    {
        delete m_root;
        m_client.reset();
        ItemsFixture::TearDown();
    }
    QWidget* find(const QString& name) { return m_root->findChild<QWidget*>(name); }

    std::shared_ptr<ZazMessage> payment(uint64_t sender, uint64_t from, int64_t amount, QString description = {})
    {
        auto m = msg(ZazMsgType::stripePayment, at(2026, 3, 5, 14, 5, 0), sender, "Payment");
        TKD::Zaz::ZazStripePaymentInfo info;
        info.from = from;
        info.amount = amount;
        info.description = std::move(description);
        m->meta = info;
        return m;
    }
    std::shared_ptr<ZazMessage> invoice(uint64_t sender, bool paid, int64_t amount, QString description = {},
                                        QString receipt = {})
    {
        auto m = msg(ZazMsgType::stripeInvoice, at(2026, 3, 5, 14, 10, 0), sender, "Invoice");
        TKD::Zaz::ZazStripeInvoiceInfo info;
        info.isPaid = paid;
        info.amount = amount;
        info.description = std::move(description);
        info.receiptUrl = std::move(receipt);
        m->meta = info;
        return m;
    }
    std::unique_ptr<UIMessage> item(const std::shared_ptr<ZazMessage>& m,
                                    std::shared_ptr<Tallik::Chat::Messages::MessageContextWithChat> c = nullptr)
    {
        // The default chat's own user is 1, the same as kMainUid; the two must change together.
        return UIMessage::create(m, c ? c : chatContext(makeChat({.me = 1})));
    }

private:
    QWidget* m_root = nullptr;
    int m_clientHandle = 0;
    int m_mainPersona = 0;
    std::unique_ptr<TKD::Zaz::ZazClient> m_client;
};

} // namespace ChatPayments
