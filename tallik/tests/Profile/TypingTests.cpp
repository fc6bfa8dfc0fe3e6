// Whole words typed into the editors of the contact, flow, group and greeting pages, key by key at
// the focus with the loop turning between keys, as a person types: every character stays in the
// field that had the focus, the focus stays there, and the page hears the whole text.
#include "ProfileFixture.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuChargeElement.h"
#include "Tallik/CallFlow/FlowMenuSetPayment.h"
#include "Tallik/Profile/ProfileVoicemail.h"
#include "Tallik/Contacts/ContactCreatePage.h"
#include "Tallik/Groups/GroupCreatePage.h"
#include "Tallik/Profile/ProfileSubscriptionCreate.h"
#include "Tallik/Widgets/Text/PromptTextField.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using Tallik::CallFlow::FlowMenuEnterMessage;
using Tallik::Widgets::PromptTextField;
using Tallik::Widgets::RoundLink;
using TKL::Ivr::IvrPrompt;

namespace {

class TypingTest : public ProfileSupport::ProfileFixture {
protected:
    void open(std::shared_ptr<Tallik::Utils::ViewPage> page)
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        showPage(std::move(page));
        settle();
        settle();
        QCoreApplication::processEvents();
    }
    // Each key goes to the focused widget; the page's timers and replaced widgets run in between.
    void typeAtFocus(const QString& text)
    {
        for (QChar ch : text) {
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus before '" << QString(ch).toStdString() << "'";
            QTest::keyClicks(static_cast<QWidget*>(nullptr), QString(ch));
            settle();
            QCoreApplication::processEvents();
        }
    }
    static QString textOf(QWidget* w)
    {
        if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
        return {};
    }
    RoundLink* apply() const { return find<RoundLink>("flow.apply"); }
};

} // namespace

TEST_F(TypingTest, WholeWordsStayInEveryFieldOfTheProfileEditorPages)
{
    using Make = std::function<std::shared_ptr<Tallik::Utils::ViewPage>(TKD::UiContext&)>;
    const struct Case {
        const char* page;
        Make make;
        const char* field;
        const char* text;
    } cases[] = {
        {"contact", [](TKD::UiContext& c) { return std::make_shared<Tallik::Contacts::ContactCreatePage>(c); },
         "nameField", "Carla Contact"},
        {"contact", [](TKD::UiContext& c) { return std::make_shared<Tallik::Contacts::ContactCreatePage>(c); },
         "bioField", "Met at the fair"},
        {"flow", [](TKD::UiContext& c) { return std::make_shared<Tallik::Profile::ProfileSubscriptionCreate>(c, 2); },
         "nameField", "Sales Line"},
        {"persona",
         [](TKD::UiContext& c) { return std::make_shared<Tallik::Profile::ProfileSubscriptionCreate>(c, 1); },
         "nameField", "Weekend Me"},
        {"group", [](TKD::UiContext& c) { return std::make_shared<Tallik::Groups::GroupCreatePage>(c); }, "nameField",
         "Team Alpha"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.page) + " " + c.field;
        open(c.make(ctx()));
        QWidget* field = find<QWidget>(c.field);
        ASSERT_NE(field, nullptr) << what;
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_NO_FATAL_FAILURE(typeAtFocus(QString::fromUtf8(c.text))) << what;
        QWidget* now = find<QWidget>(c.field);
        EXPECT_EQ(now, field) << what << ": the field was made again";
        EXPECT_EQ(QApplication::focusWidget(), now) << what;
        EXPECT_EQ(textOf(now), QString::fromUtf8(c.text)) << what;
        if (QString(c.field) == "nameField") {
            ASSERT_NE(find<QWidget>("roundApply"), nullptr) << what;
            EXPECT_TRUE(find<QWidget>("roundApply")->isEnabled()) << what << ": Save follows the name";
            EXPECT_EQ(find<QWidget>("invalidName"), nullptr) << what;
        }
        if (c.page == std::string("flow")) UiSupport::UiFixture::grab(*window, "typing-flow-name");
        area->dispose();
        area.reset();
        settle();
    }
}

TEST_F(TypingTest, AGreetingTypedKeyByKeyIsKeptChosenAndReadyToApply)
{
    IvrPrompt prompt;
    prompt.prefer = "text_auto";
    prompt.textAuto = "Welcome to Tallik";
    std::vector<IvrPrompt> done;
    auto page = std::make_shared<FlowMenuEnterMessage>(
        ctx(), [&](const IvrPrompt& p) { done.push_back(p); }, prompt, 1);
    open(page);
    auto* editor = find<Tallik::Widgets::TallikPrompt>("flow.message.editor");
    ASSERT_NE(editor, nullptr);
    PromptTextField* field = editor->customField();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(apply(), nullptr);
    EXPECT_TRUE(apply()->disabled());
    field->setFocus(Qt::MouseFocusReason);
    // "Enter your message" is not chosen: typing into its field chooses it.
    ASSERT_NO_FATAL_FAILURE(typeAtFocus("Hello there caller"));
    EXPECT_EQ(find<Tallik::Widgets::TallikPrompt>("flow.message.editor"), editor) << "the editor was made again";
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), "Hello there caller");
    EXPECT_EQ(page->prompt().text, "Hello there caller");
    EXPECT_EQ(page->prompt().prefer, "text");
    ASSERT_NE(apply(), nullptr);
    EXPECT_FALSE(apply()->disabled());
    // The whole editor shows: "Choose file" is not cut by a box too low for it.
    QWidget* choose = editor->chooseFileButton();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->visibleRegion().boundingRect().size(), choose->size());
    UiSupport::UiFixture::grab(*window, "typing-flow-greeting");
    QTest::mouseClick(apply(), Qt::LeftButton);
    settle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].prefer, "text");
    EXPECT_EQ(done[0].preferredText(), "Hello there caller");
}

// Pages whose apply button follows a text field: the persona's voicemail greeting and the payer's
// description of a payment option. A word typed key by key, and a letter typed in its middle, stay
// in the field, which keeps the focus and its cursor.
TEST_F(TypingTest, TheVoicemailGreetingAndThePaymentDescriptionKeepTheirFieldWhileTyped)
{
    useTestApi();
    auto voicemail = std::make_shared<Tallik::Profile::ProfileVoicemail>(ctx(), "42");
    QString handedBack;
    auto payment = std::make_shared<Tallik::CallFlow::FlowMenuSetPayment>(
        ctx(), Tallik::CallFlow::FlowMenuChargeElement::paymentOf(TKL::Ivr::IvrExtension("charge")),
        [&](const TKL::Ivr::IvrPaymentData& d) { handedBack = d.description; });
    const struct Case {
        const char* page;
        std::shared_ptr<Tallik::Utils::ViewPage> make;
        std::function<QPlainTextEdit*()> field;
        const char* apply;
    } cases[] = {
        {"voicemail", voicemail,
         [&] { return find<QPlainTextEdit>("promptCustomText"); },
         "voicemail.apply"},
        {"payment", payment, [&] { return find<QPlainTextEdit>("flow.payment.description"); }, "flow.payment.next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        open(c.make);
        if (c.make == voicemail) {
            voicemail->setEnabled(true);
            settle();
        }
        QPointer<QPlainTextEdit> field = c.field();
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_NO_FATAL_FAILURE(typeAtFocus("Hello caller"));
        ASSERT_TRUE(field) << "the field was made again";
        EXPECT_EQ(c.field(), field.data());
        EXPECT_EQ(QApplication::focusWidget(), field.data());
        // A letter typed in the middle goes where the cursor stands, and so does the next one.
        field->moveCursor(QTextCursor::Start);
        field->moveCursor(QTextCursor::NextWord);
        ASSERT_NO_FATAL_FAILURE(typeAtFocus("my "));
        EXPECT_EQ(textOf(c.field()), "Hello my caller");
        auto* apply = find<RoundLink>(c.apply);
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->disabled()) << "the apply button follows the text";
        area->dispose();
        area.reset();
        settle();
    }
    EXPECT_EQ(voicemail->prompt().text, "Hello my caller");
    payment->confirm();
    EXPECT_EQ(handedBack, "Hello my caller");
}
