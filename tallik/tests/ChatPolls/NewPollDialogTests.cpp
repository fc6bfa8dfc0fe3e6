/*
 * Drives the new-poll dialog through its fields and buttons and checks the poll it hands over.
 * Each dialog is shown over a root widget that the fixture registers for the context, and its
 * callback stores the created poll. The tests cover the limits on the question and the options,
 * when Create is enabled, and how one dialog replaces another. The last one follows a poll from
 * the dialog through its attachment into the send task's text and metadata.
 */
#include "UiSupport/UiFixture.h"

#include "Tallik/Chat/MEAPoll.h"
#include "Tallik/Chat/NewPollWidget.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTest>

#include <optional>

using Tallik::Chat::NewPollWidget;

namespace {

// Counts the characters a reader sees, not UTF-16 units. The finder gives the position of each
// next boundary and -1 past the last: for an "a" and a simple emoji that is 1, 3, -1, so the count
// is 2.
int graphemes(const QString& s)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    while (f.toNextBoundary() > 0) ++n;
    return n;
}

} // namespace

class NewPollDialog : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, as the code between uses its context.
        UiFixture::SetUp();
        m_root = new QWidget;
        m_root->resize(1000, 760);
        onWhite(*m_root);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
    }
    void TearDown() override
    {
        // Closes the dialog while the root it is shown over still exists. It also runs when a test
        // has already closed its dialog with create().
        NewPollWidget::hide(ctx());
        delete m_root;
        UiFixture::TearDown();
    }
    QWidget* m_root = nullptr;
    // Gives the dialog just opened. The reference must not be used once create(), hide() or
    // another open() has closed or replaced that dialog.
    NewPollWidget& open()
    {
        NewPollWidget* w = NewPollWidget::show(ctx(), [this](const TKD::Zaz::ZazPollInfo& info) { created = info; });
        EXPECT_EQ(NewPollWidget::current(ctx()), w);
        return *w;
    }
    // Empty until the dialog calls back, which tells a dialog closed without a poll from one that
    // created it.
    std::optional<TKD::Zaz::ZazPollInfo> created;
};

TEST_F(NewPollDialog, TheQuestionKeepsItsFirstHundredCharactersCountingEmojiAsOne)
{
    NewPollWidget& w = open();
    // One visible character made of three emoji with joiners between them, 8 UTF-16 units long.
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    QString typed;
    // Adds two visible characters per round, 120 in all. The first 100 are 50 whole pairs, so the
    // kept text must end with a family that is not cut apart.
    for (int i = 0; i < 60; ++i) typed += QString::fromUtf8("😀") + family;
    w.questionField()->setText(typed);
    const QString kept = w.questionField()->text();
    EXPECT_EQ(graphemes(kept), 100);
    EXPECT_TRUE(typed.startsWith(kept));
    EXPECT_TRUE(kept.endsWith(family));

    w.questionField()->clear();
    // Typing key by key is limited as well as setting the text at once: the last 20 of the 120
    // keys add nothing.
    QTest::keyClicks(w.questionField(), QString(120, QLatin1Char('q')));
    EXPECT_EQ(w.questionField()->text(), QString(100, QLatin1Char('q')));
}

TEST_F(NewPollDialog, CreateWaitsForTheQuestionAndEveryOptionAndTakesSpaces)
{
    NewPollWidget& w = open();
    EXPECT_FALSE(w.createButton()->isEnabled());
    w.questionField()->setText("Lunch?");
    w.optionFields()[0]->setText("Pizza");
    EXPECT_FALSE(w._isReady2Send());
    // Spaces alone fill an option, and they reach the created poll untrimmed.
    w.optionFields()[1]->setText("   ");
    EXPECT_TRUE(w._isReady2Send());
    EXPECT_TRUE(w.createButton()->isEnabled());
    // A new option starts empty, so the dialog is no longer ready until it is filled.
    w._addOption();
    EXPECT_FALSE(w._isReady2Send());
    w.optionFields()[2]->setText("Tacos");
    w.setMultiple(true);
    w.create();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->question, "Lunch?");
    EXPECT_EQ(created->options, (QStringList{"Pizza", "   ", "Tacos"}));
    EXPECT_TRUE(created->isMultiple);
    // The dialog leaves this flag off; it is set later, when the poll is added to a message that
    // has its own text.
    EXPECT_FALSE(created->textProvided);
    EXPECT_EQ(NewPollWidget::current(ctx()), nullptr);
}

// A press or the pointer on Create outlasts the typing that leaves it as it was.
TEST_F(NewPollDialog, CreateStaysTheSameButtonWhileItStaysOnOrOff)
{
    NewPollWidget& w = open();
    // A QPointer turns null when its widget is deleted, so the comparisons below also notice a
    // button that was replaced.
    QPointer<QWidget> off = w.createButton();
    w.questionField()->setText("Lunch?");
    w.optionFields()[0]->setText("Pizza");
    w.setMultiple(true);
    EXPECT_EQ(w.createButton(), off.data()) << "still off";
    w.optionFields()[1]->setText("Tacos");
    QPointer<QWidget> on = w.createButton();
    ASSERT_TRUE(on && on->isEnabled());
    EXPECT_EQ(on.data(), off.data()) << "turned on in place";
    w.optionFields()[1]->setText("Tacos!");
    w.questionField()->setText("Lunch today?");
    w.setMultiple(false);
    EXPECT_EQ(w.createButton(), on.data()) << "still on";
    w._addOption();
    EXPECT_FALSE(w.createButton()->isEnabled()) << "an empty option turns it off";
}

TEST_F(NewPollDialog, CreateTurnsOnInPlaceWithTheColoursAndTheTapOfAnEnabledButton)
{
    using Tallik::Widgets::Button2;
    using Tallik::Widgets::ButtonType;
    NewPollWidget& w = open();
    QPointer<QWidget> button = w.createButton();
    auto* oval = dynamic_cast<Tallik::Widgets::OvalLink*>(button.data());
    ASSERT_TRUE(oval);
    EXPECT_EQ(oval->color(), Button2::bgColor(ButtonType::regular, false));
    w.questionField()->setText("Lunch?");
    w.optionFields()[0]->setText("Pizza");
    w.optionFields()[1]->setText("Tacos");
    // Runs pending deleteLater() calls, which would otherwise wait for the event loop. A button
    // swapped for a new one would then really be gone and the pointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w.createButton(), button.data());
    EXPECT_EQ(oval->color(), Button2::bgColor(ButtonType::regular, true));
    auto* label = oval->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Button2::fgColor(ButtonType::regular, true));
    EXPECT_EQ(oval->cursor().shape(), Qt::PointingHandCursor);
    grab(w, "chat_polls_new_poll_ready");
    // A real click at the centre, so the tap is proved to work on the button that began disabled,
    // not just its looks.
    QTest::mouseClick(oval, Qt::LeftButton, {}, oval->rect().center());
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->options, (QStringList{"Pizza", "Tacos"}));
}

TEST_F(NewPollDialog, TwoToFiveOptionsOnlyTheThirdAndLaterCanGo)
{
    NewPollWidget& w = open();
    ASSERT_EQ(w.optionFields().size(), 2u);
    // No delete button exists for the first two options, which keeps the poll at two or more.
    EXPECT_EQ(w.deleteButton(0), nullptr);
    EXPECT_EQ(w.deleteButton(1), nullptr);
    // Starting from two options, the third call reaches the limit of five and the fourth changes
    // nothing.
    for (int i = 0; i < 4; ++i) w._addOption();
    EXPECT_EQ(w.optionFields().size(), 5u);
    EXPECT_TRUE(w.addOptionLink()->isHidden());
    ASSERT_NE(w.deleteButton(3), nullptr);
    // Marks the last option, so that its move from index 4 to 3 shows that the one at index 3 was
    // removed.
    w.optionFields()[4]->setText("fifth");
    static_cast<QPushButton*>(w.deleteButton(3))->click();
    EXPECT_EQ(w.optionFields().size(), 4u);
    EXPECT_EQ(w.optionFields()[3]->text(), "fifth");
    EXPECT_FALSE(w.addOptionLink()->isHidden());
    // A direct call for one of the first two is ignored too, and four options remain.
    w.removeOption(1);
    EXPECT_EQ(w.optionFields().size(), 4u);
    grab(w, "chat_polls_new_poll");
}

TEST_F(NewPollDialog, ASecondDialogReplacesTheFirstAndHideClosesIt)
{
    NewPollWidget* first = &open();
    QPointer<NewPollWidget> guard = first;
    NewPollWidget* second = &open();
    EXPECT_NE(first, second);
    EXPECT_EQ(NewPollWidget::current(ctx()), second);
    NewPollWidget::hide(ctx());
    EXPECT_EQ(NewPollWidget::current(ctx()), nullptr);
    // Neither being replaced nor being hidden counts as creating a poll.
    EXPECT_FALSE(created.has_value());
}

TEST_F(NewPollDialog, TheCreatedPollGoesOutAsPollMetadataWithTheQuestionAsTextWhenThereIsNone)
{
    std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment> added;
    // Shown directly instead of through open(), because this callback turns the poll into an
    // editor attachment. It writes to a local by reference, so create() has to run within this
    // test.
    NewPollWidget* w = NewPollWidget::show(
        ctx(), [&](const TKD::Zaz::ZazPollInfo& info) { added = std::make_shared<Tallik::Chat::MEAPoll>(info); });
    w->questionField()->setText("Lunch?");
    w->optionFields()[0]->setText("Pizza");
    w->optionFields()[1]->setText("Soup");
    w->create();
    auto* poll = dynamic_cast<Tallik::Chat::MEAPoll*>(added.get());
    ASSERT_NE(poll, nullptr);
    EXPECT_EQ(poll->title(), "Poll");
    EXPECT_EQ(poll->subtitle(), "Lunch?");

    auto chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Core::instance().make<TKDFake::Chat>().handle());
    ASSERT_NE(chat, nullptr);
    TKD::Zaz::ZazSendMsgTask bare(ctx());
    poll->addToSendMessageTask(bare, *chat, [](bool) {});
    // The task had no text of its own, so the question stands in for it and textProvided stays
    // false.
    EXPECT_EQ(bare.text, "Lunch?");
    const auto meta = TKD::Zaz::Json::parse(bare.appMeta.toStdString());
    const auto info = TKD::Zaz::ZazPollInfo::fromJson(meta);
    EXPECT_EQ(meta["type"], "poll");
    EXPECT_EQ(info.options, (QStringList{"Pizza", "Soup"}));
    EXPECT_FALSE(info.isMultiple);
    EXPECT_FALSE(info.textProvided);

    // The same attachment is added to a second task. This one's text is kept, and its metadata
    // says that the text was provided, so the flag follows each task and not the first use.
    TKD::Zaz::ZazSendMsgTask withText(ctx());
    withText.text = "Vote today";
    poll->addToSendMessageTask(withText, *chat, [](bool) {});
    EXPECT_EQ(withText.text, "Vote today");
    EXPECT_TRUE(TKD::Zaz::ZazPollInfo::fromJson(TKD::Zaz::Json::parse(withText.appMeta.toStdString())).textProvided);
}
