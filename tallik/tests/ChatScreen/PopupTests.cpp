// The message error popup (texts by status code, Retry, Delete, "Add more funds", one at a time,
// the account warnings) and the unpaid-invoice popup.
#include "ChatScreenFixture.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgAttachment.h"
#include "Tallik/Chat/ChatInvoiceNotPaidPopup.h"
#include "Tallik/Chat/MessageErrorPopup.h"
#include "Tallik/Mw/StripePaymentManager.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tallik::Chat::MessageErrorPopup;
using Tallik::Widgets::OverlayLayer;
using TKD::Zaz::ZazMessage;

class MessagePopups : public ChatScreenFixture {
protected:
    void SetUp() override
    {
        ChatScreenFixture::SetUp();
        chat = makeChat({});
    }
    std::shared_ptr<ZazMessage> failed(int32_t code, TKD::Zaz::ZazMsgType type = TKD::Zaz::ZazMsgType::regular)
    {
        auto m = std::make_shared<ZazMessage>(ctx(), fake().make<TKDFake::Message>().handle());
        m->errorCode = code;
        m->type = type;
        m->text = "plain";
        return m;
    }
    QString labelText(const QString& name)
    {
        auto* label = dynamic_cast<QLabel*>(find(name));
        return label ? label->text() : QString("<none>");
    }
    void press(const QString& name)
    {
        QWidget* w = find(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    }
    std::shared_ptr<TKD::Zaz::ZazChat> chat;
};

TEST(MessageErrorTexts, EachStatusCodeHasItsTitleTextAndFundsButton)
{
    struct Case {
        int32_t code;
        bool uploadFailed;
        const char* title;
        const char* textStart;
        bool funds;
    };
    const Case cases[] = {
        {401, false, "Message not sent", "There was a problem sending  the message.", false},
        {402, false, "Rate limit exceeded", "You have sent too many messages recently.", false},
        {403, false, "Message not sent", "You do not have enough balance to send SMS", true},
        {404, false, "Message not sent", "Messaging has not yet been enabled on your phone number.  If", false},
        {500, false, "", "", false},
        {0, true, "Failed to upload a file", "", false},
        {403, true, "Failed to upload a file", "You do not have enough balance", true},
    };
    for (const Case& c : cases) {
        const auto t = MessageErrorPopup::textsFor(c.code, c.uploadFailed);
        EXPECT_EQ(t.title, c.title) << c.code;
        EXPECT_TRUE(t.text.startsWith(c.textStart) || !*c.textStart) << c.code;
        EXPECT_EQ(t.text.isEmpty(), QString(c.textStart).isEmpty()) << c.code;
        EXPECT_EQ(t.showAddFunds, c.funds) << c.code;
    }
}

TEST_F(MessagePopups, LowBalanceShowsAddMoreFundsWhichStartsTheTopUpAndCloses)
{
    TKD_FAKE_ON(tkd_apiURL, [this]() { return view("https://api.test"); });
    MessageErrorPopup::show(ctx(), failed(403), chat);
    turn();
    EXPECT_EQ(labelText("messageErrorPopup.title"), "Message not sent");
    EXPECT_EQ(labelText("messageErrorPopup.text"), "You do not have enough balance to send SMS");
    QWidget* popup = find("messageErrorPopup");
    ASSERT_NE(popup, nullptr);
    popup->adjustSize();
    grab(*popup, "chat_screen_message_error_403");
    QWidget* funds = find("messageErrorPopup.addFunds");
    ASSERT_NE(funds, nullptr);
    QTest::mouseClick(funds, Qt::LeftButton, {}, funds->rect().center());
    EXPECT_FALSE(MessageErrorPopup::isShown(ctx()));
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    EXPECT_TRUE(Tallik::Mw::StripePaymentManager::of(ctx()).isStarting()) << "the top-up runs on without the popup";
    ASSERT_EQ(http().sent.size(), 1u);
}

TEST_F(MessagePopups, AccountRestrictionsOpenTheWarningNeverThePopup)
{
    for (int32_t code : {405, 406}) {
        MessageErrorPopup::show(ctx(), failed(code), chat);
        turn();
        turn();
        EXPECT_FALSE(MessageErrorPopup::isShown(ctx())) << code;
        EXPECT_EQ(find("messageErrorPopup"), nullptr) << code;
        EXPECT_NE(find("accountWarningBox"), nullptr) << code;
        if (code == 405) grab(*find("accountWarningBox"), "chat_screen_account_warning_limit");
        OverlayLayer::closeDialog(ctx());
        turn();
    }
}

TEST_F(MessagePopups, ASecondTapWhileShownDoesNothingAndEscapeLetsTheNextOneOpen)
{
    MessageErrorPopup::show(ctx(), failed(401), chat);
    turn();
    QWidget* first = find("messageErrorPopup");
    MessageErrorPopup::show(ctx(), failed(402), chat);
    turn();
    EXPECT_EQ(labelText("messageErrorPopup.title"), "Message not sent");
    EXPECT_EQ(find("messageErrorPopup"), first);
    OverlayLayer::removeTopItem(ctx());
    turn();
    EXPECT_FALSE(MessageErrorPopup::isShown(ctx()));
    MessageErrorPopup::show(ctx(), failed(402), chat);
    turn();
    EXPECT_TRUE(MessageErrorPopup::isShown(ctx()));
    EXPECT_EQ(labelText("messageErrorPopup.title"), "Rate limit exceeded");
}

TEST_F(MessagePopups, RetrySendsTheBuiltTextWithItsMentionsAndKeepsTheFailedMessage)
{
    auto m = failed(401);
    m->text.clear();
    m->textEntries = {{"Hi ", 1, 0}, {"@Bob", 3, 42}, {" ü 😀", 1, 0}};
    TKD_FAKE_ON(tkd_zaz_smr_create, [this]() -> void* { return fake().make<TKDFake::Other>().handle(); });
    MessageErrorPopup::show(ctx(), m, chat);
    turn();
    press("messageErrorPopup.Retry");
    ASSERT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 1u);
    ASSERT_EQ(fake().count("tkd_zaz_smr_addMention"), 1u);
    const auto& args = fake().last("tkd_zaz_smr_addMention")->args;
    EXPECT_EQ(args.at(1), "42");
    EXPECT_EQ(args.at(2), "3");
    EXPECT_EQ(args.at(3), "4");
    ASSERT_NE(fake().last("tkd_zaz_smr_swapText"), nullptr);
    EXPECT_NE(fake().last("tkd_zaz_smr_swapText")->args.at(1).find("Hi @Bob \u00fc"), std::string::npos)
        << fake().last("tkd_zaz_smr_swapText")->args.at(1);
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_deleteMessage"), 0u);
    EXPECT_FALSE(MessageErrorPopup::isShown(ctx()));
}

// A plain text goes out again as a new message straight away, not as a send task that a task the
// editor has on its way would turn away.
TEST_F(MessagePopups, RetryOfAPlainTextSendsItAsANewMessageAndKeepsTheFailedOne)
{
    MessageErrorPopup::show(ctx(), failed(401), chat);
    turn();
    press("messageErrorPopup.Retry");
    ASSERT_EQ(fake().count("tkd_zaz_chat_sendMessage"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_chat_sendMessage")->args.at(1), "\"plain\"");
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_deleteMessage"), 0u);
    EXPECT_FALSE(MessageErrorPopup::isShown(ctx()));
}

TEST_F(MessagePopups, RetryOfAFailedAttachmentResendsItAndRemovesTheFailedOne)
{
    MessageErrorPopup::show(ctx(), failed(0, TKD::Zaz::ZazMsgType::attachment), chat);
    turn();
    press("messageErrorPopup.Retry");
    EXPECT_EQ(fake().count("tkd_zaz_chat_resendMessage"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
}

TEST_F(MessagePopups, DeleteRemovesATextMessageOrTheFailedAttachment)
{
    MessageErrorPopup::show(ctx(), failed(401), chat);
    turn();
    press("messageErrorPopup.Delete message");
    EXPECT_EQ(fake().count("tkd_zaz_chat_deleteMessage"), 1u);
    turn();
    MessageErrorPopup::show(ctx(), failed(401, TKD::Zaz::ZazMsgType::attachment), chat);
    turn();
    press("messageErrorPopup.Delete message");
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_deleteMessage"), 1u);
}

TEST_F(MessagePopups, TheUnpaidInvoicePopupTellsThatItIsNotPaidYet)
{
    Tallik::Chat::ChatInvoiceNotPaidPopup::show(ctx());
    turn();
    EXPECT_EQ(labelText("invoiceNotPaidPopup.heading"), "Not yet paid");
    EXPECT_TRUE(labelText("invoiceNotPaidPopup.text").startsWith("Once the recipient pays this invoice"));
    QWidget* popup = find("invoiceNotPaidPopup");
    ASSERT_NE(popup, nullptr);
    grab(*popup, "chat_screen_invoice_not_paid");
}

} // namespace
