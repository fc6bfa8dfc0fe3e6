#pragma once
// Payment items over fake messages: payments and invoices with their metadata, an overlay root
// for the popups and the progress dialog.
#include "ChatItems/ItemsFixture.h"

#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "TKD/Zaz/ZazStripePaymentInfo.h"

namespace ChatPayments {

using namespace ChatItems;
using Tallik::Chat::Messages::ChatStripePaymentMessage;

class PaymentFixture : public ItemsFixture {
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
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
        return UIMessage::create(m, c ? c : chatContext(makeChat({.me = 1})));
    }

private:
    QWidget* m_root = nullptr;
};

} // namespace ChatPayments
