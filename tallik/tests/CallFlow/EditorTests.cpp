// The call-flow editor's pages over the in-memory store: menu panel → key → type → chooser →
// option editor → save, abandoned edits, the key chooser's rules and the prompt pages.
#include "CallFlow/EditorFixture.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowMenuChooseDtmf.h"
#include "Tallik/CallFlow/FlowMenuChooseGoTo.h"
#include "Tallik/CallFlow/FlowMenuGotoMenuElement.h"
#include "Tallik/CallFlow/FlowMenuChooseOptionType.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/CallFlow/FlowMenuMessageElement.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuOption.h"
#include "Tallik/CallFlow/FlowMenuPanel.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowPanel.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include "UiSupport/TitledPage.h"
#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

using namespace Tallik::CallFlow;
using Tallik::Widgets::TallikConfirmDialog;
using TKL::Ivr::IvrExtension;

using CallFlowSupport::HostPage;

// Drives the call-flow editor with simulated clicks and direct page calls, then checks what the
// user and the server would see. Most tests seed flow 7 in the in-memory store and show it through
// open() or openManagementPage(); click() then moves from page to page. The results are read in
// three places: the page on top, the flow held in the store, and the requests collected in sent.
// Seeding comes before opening, so the pages are built from the finished flow. Option indices are
// zero-based, while widget names and the sent JSON use the printed key, so index 1 is
// "flow.key.2".
class EditorTests : public CallFlowSupport::EditorFixture {
protected:
    // Flow 7 with a message option on key 1 of its main menu saying text, opened in the option editor.
    void openMessageOption(const QString& text)
    {
        addFlow(7);
        // This is a copy of the stored flow. The option added below reaches the store only through
        // updateFlow, which therefore has to run before open() builds the panel.
        auto flow = *store().flowForId(7);
        TKL::Ivr::IvrPrompt said;
        said.prefer = "text";
        said.text = text;
        IvrExtension say = FlowMenuUtils::playMessage(said, "main");
        say.name = "Message";
        // Index 0 is the printed key 1, which is why the click at the end looks for
        // "flow.menu.option.1".
        flow.config.mainIvrConfig()->extensions.put(0, say);
        store().updateFlow(flow);
        open();
        click("flow.menu.option.1", menuPanel("main"));
    }
    // The management page of flow 7 ("Sales line") above a stand-in page, shown in the window.
    std::shared_ptr<Tallik::Profile::ProfileManageSubscription> openManagementPage()
    {
        // The subscription carries the same id 7 that callers pass to addFlow first. The page is
        // handed this value, while the menus come from the stored flow.
        TKD::TkdSubscription flow;
        flow.subscriptionId = 7;
        flow.category = TKD::TkdSubscription::CallFlow;
        flow.fullName = "Sales line";
        showPage(std::make_shared<UiSupport::TitledPage>("Flows"));
        auto page = std::make_shared<Tallik::Profile::ProfileManageSubscription>(ctx(), flow);
        area->pushPage(page);
        window->show();
        settle();
        // Handing the page back lets a test call update(), addMenu() or scrollArea() on it
        // directly, without a cast from the area's current page.
        return page;
    }
};

// A menu made on the go-to chooser ("+ Create menu") is in the store but not in the message card's
// copy of the flow: the action still takes that menu's display name, not its key.
TEST_F(EditorTests, AGoToActionToAMenuMadeOnTheChooserTakesItsName)
{
    addFlow(7);
    // The copy is taken before the menu exists and stays without it, because only the second copy,
    // now, gets the new menu and goes into the store.
    const TKL::Ivr::IvrWidget stale = *store().flowForId(7);
    TKL::Ivr::IvrWidget now = stale;
    now.config.putConfig("0000-0", FlowMenuManager::newMenu("Support"));
    store().holdFlow(now);
    // This overload also takes the context, through which it can reach the store. A lookup in
    // stale alone would find no "0000-0" and give the key as the name.
    const TKL::Ivr::IvrOnCompleteAction a = FlowMenuMessageElement::goToAction(ctx(), stale, "0000-0");
    EXPECT_EQ(a.key, "0000-0");
    EXPECT_EQ(a.name, "Support");
    // A key found neither in the copy nor in the store still gives a usable action, named by the
    // key itself.
    EXPECT_EQ(FlowMenuMessageElement::goToAction(ctx(), stale, "gone").name, "gone");
}

// The message card's "Next" line: at most two lines, the second cut with an ellipsis.
TEST(MessageNextLine, TwoLinesAtMost)
{
    using Tallik::CallFlow::FlowMenuMessageElement;
    const QFont font = Tallik::Widgets::KitFont::regular(14);
    EXPECT_EQ(FlowMenuMessageElement::twoLines("Hangup", font, 418), "Hangup");
    // The text is 371 characters long: 12 for the caption and 20 times 18 for the repeated words,
    // less the trimmed last space. That is far more than two lines of 418 pixels hold.
    const QString longName = "Go to menu: " + QString("Sales and support ").repeated(20).trimmed();
    const QString shown = FlowMenuMessageElement::twoLines(longName, font, 418);
    const QStringList lines = shown.split('\n');
    ASSERT_EQ(lines.size(), 2);
    // The first line has to be an unaltered beginning of the name. The shortening may touch the
    // second line alone.
    EXPECT_TRUE(longName.startsWith(lines[0]));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // The width is measured with the ellipsis included, so the cut has to leave room for it.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(lines[1]), 418);
}

// "Go to menu" names its action by the chosen menu's display name, even an empty one; only a key
// the flow has no menu for names the action by itself.
TEST(MessageNextLine, AGoToActionIsNamedByTheMenusDisplayName)
{
    using Tallik::CallFlow::FlowMenuMessageElement;
    TKL::Ivr::IvrWidget flow;
    TKL::Ivr::IvrConfig sales, unnamed;
    sales.displayName = "Sales";
    flow.config.putConfig("m1", sales);
    // The menu is present but its display name is empty. It separates "found without a name" from
    // "not found": m2 must give "", and a fallback that tested for an empty name would wrongly
    // give "m2".
    flow.config.putConfig("m2", unnamed);
    const struct {
        const char* key;
        const char* name;
    } cases[] = {{"m1", "Sales"}, {"m2", ""}, {"gone", "gone"}};
    for (const auto& c : cases) {
        // This overload gets no context and works on the given flow alone, so a plain test without
        // the fixture is enough.
        const TKL::Ivr::IvrOnCompleteAction a = FlowMenuMessageElement::goToAction(flow, c.key);
        EXPECT_EQ(a.key, c.key);
        EXPECT_EQ(a.name, c.name) << c.key;
    }
}

// Walks the whole add path: key chooser, type chooser, go-to chooser, option editor, Apply. Each
// ASSERT on the top page guards the next click, which would otherwise look for a widget on the
// wrong page.
TEST_F(EditorTests, AddGoToOptionThroughTheChoosersAndSave)
{
    addFlow(7, {{"u-1", "Sales"}});
    open();
    EXPECT_TRUE(find("flow.welcome"));
    shot("panel");
    click("flow.menu.add", menuPanel("main"));
    ASSERT_TRUE(top<FlowMenuChooseDtmf>());
    shot("key-chooser");
    click("flow.key.2");
    ASSERT_TRUE(top<FlowMenuChooseOptionType>());
    ASSERT_TRUE(find("flow.type.GoToMenuType"));
    EXPECT_EQ(find("flow.type.GoToMenuType")->y(), 20);
    shot("type-chooser");
    click("flow.type.GoToMenuType");
    ASSERT_TRUE(top<FlowMenuChooseGoTo>());
    shot("goto-chooser");
    EXPECT_EQ(find("flow.goto.menu.u-1")->height(), 44);
    click("flow.goto.menu.u-1");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->mode(), FlowMenuOptionMode::add);
    // The printed key 2 is index 1 in the editor, and it becomes "2" again in the JSON checked
    // below.
    EXPECT_EQ(editor->key(), 1);
    // The option had no label typed in; it took the display name of the chosen menu.
    EXPECT_EQ(editor->option().name, "Sales");
    ASSERT_TRUE(applyActive());
    // Choosing key, type and target sends nothing. The single request checked below therefore
    // comes from Apply.
    EXPECT_TRUE(sent.empty());
    shot("option-editor");
    click("flow.apply");

    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    const auto& option = json["ivrs"]["main"]["extensions"]["2"];
    EXPECT_EQ(option["type"], "redirect");
    EXPECT_EQ(option["key_type"], "ivr_id");
    EXPECT_EQ(option["key"], "u-1");
    // The menu's automatic prompt is rebuilt from its options during the save: label "Sales" on
    // printed key 2 gives "For Sales press 2".
    EXPECT_EQ(json["ivrs"]["main"]["prompts"]["menu"]["text_auto"], "For Sales press 2");
    // Back on the panel, which shows the new row.
    ASSERT_TRUE(top<HostPage>());
    ASSERT_TRUE(menuPanel("main")->findChild<QWidget*>("flow.menu.option.2"));
    shot("panel-after-save");
}

// Edits act on the in-memory flow at once: Back asks nothing, undoes nothing and sends nothing.
TEST_F(EditorTests, BackFromAnEditedOptionLeavesTheEditInMemoryAndSendsNothing)
{
    addFlow(7, {{"u-1", "Sales"}});
    auto flow = *store().flowForId(7);
    IvrExtension goTo = FlowMenuUtils::goToMenu("u-1");
    goTo.name = "Sales";
    flow.config.mainIvrConfig()->extensions.put(0, goTo);
    store().updateFlow(flow);
    // Empties the record after the seeding, so that the checks for no request cover just what the
    // editor does.
    sent.clear();
    open();
    click("flow.menu.option.1", menuPanel("main"));
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(applyActive()); // nothing changed yet
    editor->setLabel("Front desk");
    settle();
    // In edit mode the label is written to the stored flow at once, without Apply.
    EXPECT_EQ(store().flowForId(7)->config.mainIvrConfig()->extensions.find(0)->name, "Front desk");
    // Changing the type replaces the go-to target with a message that has no text yet, which is
    // what keeps Apply inactive below.
    editor->chooseType(FlowMenuOptionType::PlayMessageType);
    settle();
    // The option moves from index 0 to the free index 4, printed key 5. The empty second argument
    // means that no other option has to trade places.
    editor->chooseKey(4, std::nullopt);
    settle();
    EXPECT_FALSE(applyActive()); // a message without text is incomplete
    area->currentPage()->onBack();
    settle();
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    ASSERT_TRUE(top<HostPage>());
    EXPECT_TRUE(sent.empty());
    const auto after = *store().flowForId(7);
    // A key change is a move, not a copy: index 0 must be empty afterwards and index 4 must hold
    // the option with its new type "say".
    EXPECT_FALSE(after.config.mainIvrConfig()->extensions.find(0));
    ASSERT_TRUE(after.config.mainIvrConfig()->extensions.find(4));
    EXPECT_EQ(after.config.mainIvrConfig()->extensions.find(4)->type, "say");
    // The panel shows the moved option.
    EXPECT_TRUE(menuPanel("main")->findChild<QWidget*>("flow.menu.option.5"));
    EXPECT_FALSE(menuPanel("main")->findChild<QWidget*>("flow.menu.option.1"));
}

// In add mode the option enters the in-memory menu only at its first key change.
TEST_F(EditorTests, ANewOptionEntersTheMenuAtItsFirstKeyChange)
{
    addFlow(7, {{"u-1", "Sales"}});
    open();
    click("flow.menu.add", menuPanel("main"));
    click("flow.key.3");
    click("flow.type.RecordVoiceType");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->mode(), FlowMenuOptionMode::add);
    ASSERT_EQ(editor->key(), 2);
    editor->setLabel("Desk");
    settle();
    // The label change stays inside the editor, since the option is not in the menu yet. In edit
    // mode the same call would already have changed the store.
    EXPECT_FALSE(store().flowForId(7)->config.mainIvrConfig()->extensions.find(2));
    editor->chooseKey(6, std::nullopt);
    settle();
    // Index 2 was picked on the way in but never stored, so the move to 6 must not leave an option
    // behind there.
    EXPECT_FALSE(store().flowForId(7)->config.mainIvrConfig()->extensions.find(2));
    ASSERT_TRUE(store().flowForId(7)->config.mainIvrConfig()->extensions.find(6));
    editor->setLabel("Front");
    settle();
    // Once the option is in the menu, later label changes are written through as they are in edit
    // mode.
    EXPECT_EQ(store().flowForId(7)->config.mainIvrConfig()->extensions.find(6)->name, "Front");
    EXPECT_TRUE(sent.empty());
}

// Covers two paths that skip a step: the voicemail type needs no target chooser, and a confirmed
// swap saves without Apply.
TEST_F(EditorTests, RecordVoicemailOpensTheEditorAtOnceAndSwapSavesBothKeys)
{
    // The name of user 7 is the source of the new option's label, "Front desk voicemail", expected
    // below.
    userNames = {{7, "Front desk"}};
    addFlow(7);
    auto flow = *store().flowForId(7);
    IvrExtension other = FlowMenuUtils::playMessage({}, "main");
    other.name = "Hours";
    other.message.prefer = "text";
    other.message.text = "We are open";
    flow.config.mainIvrConfig()->extensions.put(0, other);
    store().updateFlow(flow);
    sent.clear();
    open();
    click("flow.menu.add", menuPanel("main"));
    click("flow.key.5");
    click("flow.type.RecordVoiceType");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->key(), 4);
    EXPECT_EQ(FlowMenuUtils::extType(editor->option()), FlowMenuOptionType::RecordVoiceType);
    EXPECT_EQ(editor->option().name.toStdString(), "Front desk voicemail");
    // The swap question, then both options move and the flow is sent without Apply.
    click("flow.option.key");
    auto* keys = top<FlowMenuChooseDtmf>();
    ASSERT_TRUE(keys);
    // Key 1 is taken by "Hours" and so looks dimmed, yet the editor's option has a current key.
    // Tapping the dimmed key therefore offers a swap instead of being ignored.
    EXPECT_EQ(keys->lookOf(0), FlowMenuChooseDtmf::Look::dimmed);
    EXPECT_EQ(keys->lookOf(4), FlowMenuChooseDtmf::Look::selected);
    click("flow.key.1");
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    // The two spaces after 5 belong to the expected text. The new option is not in the menu yet,
    // so key 5 has no name in brackets, while key 1 shows "(Hours)".
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text.toStdString(),
              "Do you want to swap options 5  with option 1 (Hours)?");
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    // One request has to carry both moves. The voicemail option, type "dial", goes from 5 to 1,
    // and the message, type "say", goes from 1 to 5.
    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    const auto& options = json["ivrs"]["main"]["extensions"];
    EXPECT_EQ(options["1"]["type"], "dial");
    EXPECT_EQ(options["5"]["type"], "say");
    ASSERT_TRUE(top<HostPage>());
}

TEST_F(EditorTests, ADigitTypedOnTheKeyChooserPicksThatKey)
{
    addFlow(7, {{"u-1", "Sales"}});
    open();
    // Qt gives keyboard focus to a widget only within the active window. Without this the typed
    // digit would have no receiver.
    QApplication::setActiveWindow(window.get());
    click("flow.menu.add", menuPanel("main"));
    ASSERT_TRUE(top<FlowMenuChooseDtmf>());
    settle();
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // With a null widget QTest sends the key to the widget that has focus, as a real key press
    // would go. The cast picks the QWidget overload, and the check above makes sure that a
    // receiver exists.
    QTest::keyClick(static_cast<QWidget*>(nullptr), '3');
    settle();
    ASSERT_TRUE(top<FlowMenuChooseOptionType>());
    click("flow.type.GoToMenuType");
    click("flow.goto.menu.u-1");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->key(), TKL::Utils::FlowModelUtils::letterToKey("3"));
}

// Checks the chooser without showing it: first the look of keys in both modes, then what a tap
// reports, and last the wording of the swap question.
TEST_F(EditorTests, KeyChooserLooksAndTaps)
{
    // The menu has options at indices 0 and 12, so these are the taken keys in the cases below; 1,
    // 3 and 13 are free.
    TKL::Ivr::IvrConfig menu;
    menu.extensions.put(0, IvrExtension("say"));
    menu.extensions.put(12, IvrExtension("say"));
    std::vector<std::pair<int, std::optional<int>>> results;
    auto record = [&](int k, std::optional<int> s) { results.emplace_back(k, s); };
    struct Case {
        bool edit;
        std::optional<int> current;
        int key;
        FlowMenuChooseDtmf::Look look;
        bool outline;
    };
    // A taken key is dimmed outside edit mode; in edit mode it looks normal but has an outline.
    // The current key looks selected in both modes. With current key 0 in edit mode, key 12 is
    // therefore normal with an outline, and the free key 13 is normal without one.
    const Case cases[] = {
        {false, std::nullopt, 0, FlowMenuChooseDtmf::Look::dimmed, false},
        {false, std::nullopt, 1, FlowMenuChooseDtmf::Look::normal, false},
        {false, std::nullopt, 12, FlowMenuChooseDtmf::Look::dimmed, false},
        {false, 3, 3, FlowMenuChooseDtmf::Look::selected, false},
        {true, 0, 0, FlowMenuChooseDtmf::Look::selected, true},
        {true, 0, 12, FlowMenuChooseDtmf::Look::normal, true},
        {true, 0, 13, FlowMenuChooseDtmf::Look::normal, false},
    };
    for (const Case& c : cases) {
        auto page = std::make_shared<FlowMenuChooseDtmf>(ctx(), record, menu, c.edit, c.current);
        EXPECT_EQ(page->lookOf(c.key), c.look) << c.key;
        EXPECT_EQ(page->outlined(c.key), c.outline) << c.key;
    }
    // Without a current key a taken key does nothing; a free one answers at once.
    auto fresh = std::make_shared<FlowMenuChooseDtmf>(ctx(), record, menu, false);
    // Key 0 is taken and there is no current key to trade it for, so neither a question nor a
    // result may follow. The result count of one after the next tap confirms this.
    fresh->tap(0);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    fresh->tap(13);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (std::pair<int, std::optional<int>>{13, std::nullopt}));
    auto own = std::make_shared<FlowMenuChooseDtmf>(ctx(), record, menu, true, 0);
    // Asking about the current key itself puts the same option on both sides. Its name is empty,
    // but the menu does hold it, so the brackets stay and read "()".
    EXPECT_EQ(own->swapQuestion(0).toStdString(), "Do you want to swap options 1 () with option 1 ()?");
}

// The swap key is optional: popResult(7) reports a plain move to index 7, and popResult(7, 4)
// reports that the option at 7 trades places with the one at 4. Both calls have to arrive, in this
// order.
TEST_F(EditorTests, KeyChooserPopResultHandsTheKeyWithOrWithoutItsSwapKey)
{
    std::vector<std::pair<int, std::optional<int>>> results;
    auto page = std::make_shared<FlowMenuChooseDtmf>(
        ctx(), [&](int k, std::optional<int> s) { results.emplace_back(k, s); }, TKL::Ivr::IvrConfig{}, true, 4);
    page->popResult(7);
    page->popResult(7, 4);
    const std::vector<std::pair<int, std::optional<int>>> expected{{7, std::nullopt}, {7, 4}};
    EXPECT_EQ(results, expected);
}

// Opens the welcome message three times: left unchanged, changed and abandoned with Back, and
// changed and saved with Apply. Only the last may send a request.
TEST_F(EditorTests, WelcomePlaceholderThenTypedText)
{
    addFlow(7);
    open();
    auto* welcome = find("flow.welcome");
    ASSERT_TRUE(welcome);
    QStringList texts;
    for (auto* l : welcome->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Add a greeting to your callers"));
    click("flow.welcome");
    auto* message = top<FlowMenuEnterMessage>();
    ASSERT_TRUE(message);
    // An untouched message has nothing to save, so Apply is off from the start.
    EXPECT_FALSE(message->canApply());
    shot("message-editor");
    // Back without changes sends nothing.
    area->currentPage()->onBack();
    settle();
    EXPECT_TRUE(sent.empty());
    click("flow.welcome");
    // The page has to be looked up again, because Back closed the earlier one and a new page was
    // made for this click.
    message = top<FlowMenuEnterMessage>();
    TKL::Ivr::IvrPrompt typed;
    typed.prefer = "text";
    typed.text = "Welcome to Acme";
    // Back after a change drops it at once, without a question.
    message->setPrompt(typed);
    settle();
    area->currentPage()->onBack();
    settle();
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    EXPECT_FALSE(top<FlowMenuEnterMessage>());
    EXPECT_TRUE(sent.empty());
    click("flow.welcome");
    message = top<FlowMenuEnterMessage>();
    ASSERT_TRUE(message);
    message->setPrompt(typed);
    settle();
    ASSERT_TRUE(applyActive());
    click("flow.apply");
    ASSERT_EQ(sent.size(), 1u);
    // The flow's welcome text sits under the top-level "prompts", not under "ivrs" and "main",
    // where a menu's own prompts are.
    EXPECT_EQ(sent[0].json()["prompts"]["welcome"]["text"], "Welcome to Acme");
    QStringList after;
    // The card is searched for again instead of using the earlier pointer, since the panel may
    // have been drawn anew after the save.
    for (auto* l : find("flow.welcome")->findChildren<QLabel*>()) after << l->text();
    EXPECT_TRUE(after.contains("Welcome to Acme"));
}

// Checks when the message editor lets Apply through. The "url" kind needs either an address or a
// newly picked file, and "url_record" is refused without an address. The "text" kind passes even
// when empty, although OptionCompleteness shows that an option with such a message is incomplete.
TEST_F(EditorTests, MessageApplyRules)
{
    struct Case {
        const char* prefer;
        const char* url;
        bool pendingFile;
        bool applicable;
    };
    const Case cases[] = {
        {"url", "", false, false},        {"url", "", true, true},   {"url", "https://x/y.mp3", false, true},
        {"url_record", "", false, false}, {"text", "", false, true},
    };
    for (const Case& c : cases) {
        TKL::Ivr::IvrPrompt start;
        // The starting kind differs from the kind in each case, so every case counts as a change.
        // A refusal then comes from the missing audio and not from an unchanged prompt.
        start.prefer = "text_auto";
        auto page = std::make_shared<FlowMenuEnterMessage>(
            ctx(), [](const TKL::Ivr::IvrPrompt&) {}, start);
        TKL::Ivr::IvrPrompt p;
        p.prefer = c.prefer;
        p.url = c.url;
        page->setPrompt(p);
        // The file is set after the prompt, so that setPrompt cannot undo it. It alone turns the
        // empty "url" case from refused to allowed.
        if (c.pendingFile) page->setPendingAudio(QString("/tmp/a.mp3"));
        EXPECT_EQ(page->canApply(), c.applicable) << c.prefer << " " << c.url << " " << c.pendingFile;
    }
}

// Checks the completeness rule directly on option values, with no page open. Each option gets a
// name first, so a refusal comes from the part named in the check and not from a missing label.
TEST_F(EditorTests, OptionCompleteness)
{
    IvrExtension pay = FlowMenuUtils::charge(7);
    pay.name = "Pay";
    EXPECT_FALSE(FlowMenuOption::isValidExtension(pay)); // no amount
    pay.chargeAmount = 1999;
    EXPECT_TRUE(FlowMenuOption::isValidExtension(pay));
    // An amount alone is not enough: a charge option also has to say what happens after a
    // successful payment.
    pay.onSuccess.reset();
    EXPECT_FALSE(FlowMenuOption::isValidExtension(pay));
    IvrExtension say("say");
    say.name = "Message";
    say.message.prefer = "url";
    // A "url" message passes here without an address, while the message editor refuses the same
    // state. The two checks are not interchangeable.
    EXPECT_TRUE(FlowMenuOption::isValidExtension(say));
    say.message.prefer = "text";
    EXPECT_FALSE(FlowMenuOption::isValidExtension(say));
    IvrExtension dial("dial");
    dial.name = "Dial";
    EXPECT_FALSE(FlowMenuOption::isValidExtension(dial));
}

TEST_F(EditorTests, AMenuPanelFoldsAndUnfoldsItsPromptsAndOptionsOverThreeTenthsOfASecond)
{
    addFlow(7, {{"u-1", "Sales"}});
    open();
    auto* panel = dynamic_cast<FlowMenuPanel*>(menuPanel("main"));
    ASSERT_TRUE(panel);
    auto* body = Tallik::Widgets::childOf<Tallik::Widgets::AnimatedHeightBox>(panel, "flow.menu.body");
    ASSERT_TRUE(body);
    // The unfolded height is kept for comparison after folding and unfolding. From here on the
    // local name hides the fixture's open() inside this test.
    const int open = body->targetHeight();
    EXPECT_GT(open, 0);
    EXPECT_FALSE(body->isAnimating()) << "the first height applies at once";
    click("flow.menu.header", panel);
    EXPECT_FALSE(panel->expanded());
    // The target height jumps to 0 at once while the drawn height is still on its way there. That
    // is why a zero target and a running animation are expected together.
    EXPECT_EQ(body->targetHeight(), 0);
    EXPECT_TRUE(body->isAnimating()) << "the panel shrinks to its header";
    EXPECT_TRUE(panel->findChild<QWidget*>("flow.menu.header")) << "the header stays";
    click("flow.menu.header", panel);
    EXPECT_TRUE(panel->expanded());
    EXPECT_EQ(body->targetHeight(), open);
    // The duration is checked through its constant; the test does not wait for the animation or
    // time it.
    EXPECT_EQ(FlowMenuPanel::kResizeMs, 300);
}

// The key chooser's box is at most 400 wide and 600 high; in a short window the keypad shrinks
// as a whole so that the S and T rows stay in view.
TEST_F(EditorTests, TheKeypadShrinksToFitAShortWindow)
{
    addFlow(7);
    open();
    click("flow.menu.add", menuPanel("main"));
    ASSERT_TRUE(top<FlowMenuChooseDtmf>());
    QWidget* box = find("flow.keys");
    ASSERT_TRUE(box);
    EXPECT_LE(box->width(), FlowMenuChooseDtmf::kBoxWidth);
    EXPECT_LE(box->height(), FlowMenuChooseDtmf::kBoxHeight);
    ASSERT_TRUE(find("flow.key.1"));
    // This is the full key height, and the baseline for the smaller height expected after the
    // window is made short.
    EXPECT_EQ(find("flow.key.1")->height(), 60);
    window->resize(760, 420);
    settle();
    QCoreApplication::processEvents();
    // The keys are searched for again after the resize, because the layout may have replaced the
    // widgets.
    QWidget* one = find("flow.key.1");
    QWidget* hash = find("flow.key.#");
    QWidget* timeout = find("flow.key.row.T");
    ASSERT_TRUE(one && hash && timeout);
    EXPECT_LT(one->height(), 60);
    // Both edges are mapped to window coordinates, since the rows have different parents or
    // offsets. The T row's lower edge must lie inside the window, and the # key must end above the
    // T row, so shrinking may not be achieved by overlapping rows.
    EXPECT_LE(timeout->mapTo(window.get(), QPoint(0, timeout->height())).y(), window->height());
    EXPECT_LT(hash->mapTo(window.get(), QPoint(0, hash->height())).y(),
              timeout->mapTo(window.get(), QPoint(0, 0)).y());
    shot("key-chooser-short");
}

// A menu's name in its panel's header takes one line and ends with an ellipsis when too long.
TEST_F(EditorTests, ALongMenuNameEndsInAnEllipsis)
{
    addFlow(7, {{"u-1", "After-hours support line for every customer of the whole company and its partners"}});
    open();
    auto* name = dynamic_cast<Tallik::Widgets::LinesLabel*>(menuPanel("u-1")->findChild<QWidget*>("flow.menu.name"));
    ASSERT_TRUE(name);
    ASSERT_EQ(name->shownLines().size(), 1);
    EXPECT_TRUE(name->shownLines()[0].endsWith(QChar(0x2026))) << name->shownLines()[0].toStdString();
    // The name's right edge is measured in the panel's own coordinates: a shortened name that
    // still ran past the panel would fail here.
    EXPECT_LE(name->mapTo(menuPanel("u-1"), QPoint(name->width(), 0)).x(), menuPanel("u-1")->width());
}

// The three-dots icon shows the cursor that marks a context menu; the rest of the header the hand.
TEST_F(EditorTests, TheMenuDotsShowTheContextMenuCursor)
{
    addFlow(7);
    open();
    QWidget* dots = menuPanel("main")->findChild<QWidget*>("flow.menu.dots");
    QWidget* header = menuPanel("main")->findChild<QWidget*>("flow.menu.header");
    ASSERT_TRUE(dots && header);
    // An unset cursor is inherited from the parent in Qt, so cursor() alone would not show whether
    // the dots have one of their own. This attribute does.
    EXPECT_TRUE(dots->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(dots->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(dots->cursor().pixmap().isNull());
    EXPECT_EQ(header->cursor().shape(), Qt::PointingHandCursor);
    dots->cursor().pixmap().scaled(96, 96).save(QString(TK_BINARY_DIR) + "/grabs/callflow-context-menu-cursor.png");
}

// The three-dots icon opens the menu's actions 10 under itself.
TEST_F(EditorTests, TheMenuDotsOpenTheMenusActionsUnderTheIcon)
{
    addFlow(7);
    open();
    QWidget* dots = menuPanel("main")->findChild<QWidget*>("flow.menu.dots");
    ASSERT_TRUE(dots);
    click("flow.menu.dots", menuPanel("main"));
    settle();
    shot("menu-dots-menu");
    const auto& items = ctx().single<Tallik::Widgets::OverlayLayer>().items();
    ASSERT_FALSE(items.empty());
    // The last overlay item is the one opened most recently, which is the menu from this click.
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(items.back()->widget());
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_TRUE(menu->textCell(0) && menu->textCell(1));
    EXPECT_FALSE(menu->textCell(2)) << "the main menu has no Delete";
    const QPoint dotsAt = dots->mapTo(window.get(), QPoint(0, dots->height()));
    const QPoint menuAt = menu->mapTo(window.get(), QPoint(0, 0));
    // Near the right edge the menu is moved in to end 10 inside the window.
    const int W = window->width();
    // The left edge follows the icon unless the menu would then come closer than 10 to the right
    // edge. In a window 760 wide, a menu 200 wide starts at 550 at most and so ends at 750.
    EXPECT_EQ(menuAt.x(), std::min(dotsAt.x(), W - (menu->width() + 10)));
    EXPECT_EQ(menuAt.y(), dotsAt.y() + 10);
}

// On the message card only its first row opens the message editor; a tap on the message below it
// does not.
TEST_F(EditorTests, OnlyTheMessageCardsFirstRowOpensTheEditor)
{
    openMessageOption("We are closed today");
    ASSERT_TRUE(top<FlowMenuOption>());
    QWidget* card = find("flow.message.card");
    ASSERT_TRUE(card);
    QWidget* first = card->findChild<QWidget*>("flow.message.first");
    ASSERT_TRUE(first);
    shot("message-option");
    // The message line, below the first row.
    const QPoint below(card->width() / 2, first->mapTo(card, QPoint(0, first->height())).y() + 12);
    // The point 12 below the first row must still be on the card. Otherwise the click would miss
    // the card, and the editor staying closed would prove nothing.
    ASSERT_LT(below.y(), card->height());
    clickAt(card->mapTo(window.get(), below));
    settle();
    EXPECT_TRUE(top<FlowMenuOption>());
    // The counterpart of the tap above: the same card does open the editor when its first row is
    // hit.
    click("flow.message.first");
    EXPECT_TRUE(top<FlowMenuEnterMessage>());
}

// The next card's choices open under the card, left edges aligned, 10 below it.
TEST_F(EditorTests, TheNextCardsMenuOpensUnderTheCardFromItsLeftEdge)
{
    openMessageOption("We are closed today");
    ASSERT_TRUE(top<FlowMenuOption>());
    QWidget* card = find("flow.message.nextCard");
    ASSERT_TRUE(card);
    click("flow.message.nextCard");
    settle();
    shot("message-next-menu");
    const auto& items = ctx().single<Tallik::Widgets::OverlayLayer>().items();
    ASSERT_FALSE(items.empty());
    QWidget* menu = items.back()->widget();
    ASSERT_TRUE(dynamic_cast<Tallik::Widgets::ContextMenu*>(menu));
    ASSERT_TRUE(menu->isVisible());
    const QPoint cardAt = card->mapTo(window.get(), QPoint(0, card->height()));
    const QPoint menuAt = menu->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(menuAt.x(), cardAt.x());
    EXPECT_EQ(menuAt.y(), cardAt.y() + 10);
}

// The message card shows a typed message whole, however many lines it takes.
TEST_F(EditorTests, TheMessageCardShowsALongMessageWhole)
{
    openMessageOption("Thank you for calling the front desk of our company. We are closed today for the holiday, "
                      "and we will open again tomorrow at nine in the morning. For urgent matters please leave a "
                      "message after the tone and we will call you back as soon as we can. Goodbye.");
    ASSERT_TRUE(top<FlowMenuOption>());
    QWidget* card = find("flow.message.card");
    ASSERT_TRUE(card);
    QWidget* text = card->findChild<QWidget*>("flow.prompt.text");
    ASSERT_TRUE(text);
    shot("message-option-long");
    const int line = QFontMetrics(text->font()).height();
    // Three lines as a minimum catch a label that is cut to one or two. The next check is the
    // exact one: the label must be as high as its text needs when wrapped at its actual width.
    EXPECT_GE(text->height(), 3 * line) << "a " << text->height() << " px text of " << line << " px lines";
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

// A menu panel shows its menu prompt and its special announcement whole, however many lines they take.
TEST_F(EditorTests, TheMenuPromptAndSpecialAnnouncementShowTheirWholeText)
{
    const QString longText = "Thank you for calling the front desk of our company. We are closed today for the "
                             "holiday, and we will open again tomorrow at nine in the morning. For urgent matters "
                             "please stay on the line and one of our staff will answer as soon as they can.";
    addFlow(7);
    auto flow = *store().flowForId(7);
    TKL::Ivr::IvrPrompt typed;
    typed.prefer = "text";
    typed.text = longText;
    flow.config.mainIvrConfig()->prompts.put(TKL::Ivr::IvrPrompts::menu, typed);
    // This is the main menu's own welcome prompt, which its panel shows as the announcement row.
    // It is separate from the flow's welcome message on the card "flow.welcome".
    flow.config.mainIvrConfig()->prompts.put(TKL::Ivr::IvrPrompts::welcome, typed);
    store().holdFlow(flow);
    open();
    auto* body = Tallik::Widgets::childOf<Tallik::Widgets::AnimatedHeightBox>(menuPanel("main"), "flow.menu.body");
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isAnimating()) << "a first drawing takes its height at once";
    QWidget* add = find("flow.menu.add");
    ASSERT_TRUE(add);
    EXPECT_LE(add->mapTo(body, QPoint(0, add->height())).y(), body->height()) << "the add row is inside the panel";
    shot("menu-long-prompts");
    for (const char* row : {"flow.menu.prompt", "flow.menu.announcement"}) {
        QWidget* shown = find(row);
        ASSERT_TRUE(shown) << row;
        // Both rows contain a widget with this name, so the search has to start at the row and not
        // at the window.
        QWidget* text = shown->findChild<QWidget*>("flow.prompt.text");
        ASSERT_TRUE(text) << row;
        const int line = QFontMetrics(text->font()).height();
        EXPECT_GE(text->height(), 3 * line) << row << ": a " << text->height() << " px text of " << line << " px lines";
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << row;
    }
}

// A menu folded on a flow's management page stays folded when the page redraws (after a save, or
// when a page above it is closed); unfolding it is kept the same way.
TEST_F(EditorTests, AFoldedMenuStaysFoldedAcrossTheManagementPagesRedraws)
{
    addFlow(7, {{"u-1", "Sales"}});
    auto page = openManagementPage();
    // Looks the panel up on each call, because a redraw of the page may replace it and leave an
    // older pointer dangling.
    auto panelOf = [this](const QString& key) { return dynamic_cast<FlowMenuPanel*>(menuPanel(key)); };
    ASSERT_TRUE(panelOf("main"));
    click("flow.menu.header", panelOf("main"));
    EXPECT_FALSE(panelOf("main")->expanded());
    page->update();
    settle();
    ASSERT_TRUE(panelOf("main") && panelOf("u-1"));
    EXPECT_FALSE(panelOf("main")->expanded()) << "folded by the user";
    // Folding is remembered per menu: the redraw must not fold "u-1" along with "main".
    EXPECT_TRUE(panelOf("u-1")->expanded());
    click("flow.menu.header", panelOf("main"));
    page->update();
    settle();
    ASSERT_TRUE(panelOf("main"));
    EXPECT_TRUE(panelOf("main")->expanded());
}

// A menu added from the management page's header menu redraws the call-flow panel in place and
// leaves the rest of the page (its numbers panel, its entries) as it was, in an area that lets its
// top page redraw in place.
TEST_F(EditorTests, AMenuAddedOnTheManagementPageDrawsOnlyTheCallFlowPanelAnew)
{
    addFlow(7);
    askTopFirst = true;
    auto page = openManagementPage();
    // A QPointer becomes null when its widget is destroyed. These pointers therefore tell a widget
    // that was kept from one that was rebuilt under the same name, which find() could not.
    const QPointer<QWidget> body = find("profile.manage");
    const QPointer<QWidget> numbers = Tallik::Widgets::childOf<Tallik::Numbers::ManageNumbersPanel>(window);
    const QPointer<QWidget> voicemail = find("profile.entry.Voicemail");
    const QPointer<QWidget> panel = find("flow.panel");
    ASSERT_TRUE(body && numbers && voicemail && panel);
    const QPointer<QWidget> welcome = find("flow.welcome");
    const QPointer<QWidget> mainMenu = menuPanel("main");
    ASSERT_TRUE(welcome && mainMenu);
    auto menus = [this] {
        size_t n = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) n += dynamic_cast<FlowMenuPanel*>(w) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(menus(), 1u);
    page->addMenu();
    auto* input = dynamic_cast<Tallik::Widgets::TallikInputDialog*>(dialog());
    ASSERT_TRUE(input);
    input->field()->setText("Sales");
    QTest::keyClick(input->field(), Qt::Key_Return);
    settle();
    // Widgets given to deleteLater() live until their deferred delete events are handled. Handling
    // them here makes a replaced widget's pointer null, so the checks below cannot pass on one
    // that is merely waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(body && numbers && voicemail) << "the rest of the page stays";
    EXPECT_TRUE(panel) << "the call-flow panel stays";
    EXPECT_TRUE(welcome && mainMenu) << "the welcome card and the menu that show the same stay";
    ASSERT_TRUE(find("flow.panel"));
    // The panel must still sit directly in the same page body and not in a new one.
    EXPECT_EQ(find("flow.panel")->parentWidget(), body.data());
    EXPECT_EQ(menus(), 2u) << "the new menu shows";
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "profile-manage-menu-added-in-place");
}

// The management page opens where it was scrolled when it is made anew, and afterwards stays
// where the user scrolls it when its range changes (a new window height).
TEST_F(EditorTests, TheManagementPageKeepsTheOffsetTheUserScrolledToWhenItsRangeChanges)
{
    addFlow(7, {{"u-1", "Sales"}, {"u-2", "Support"}, {"u-3", "Billing"}});
    auto page = openManagementPage();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->scrollArea());
    // The range has to reach beyond 250, or the scroll bar would clamp the value set next and the
    // comparison after the return would be meaningless.
    ASSERT_GT(page->scrollArea()->verticalScrollBar()->maximum(), 300);
    page->scrollArea()->verticalScrollBar()->setValue(250);
    area->pushPage(std::make_shared<UiSupport::TitledPage>("Above"));
    settle();
    area->popPage();
    settle();
    QCoreApplication::processEvents();
    // The scroll bar is fetched again because the page's widget was made anew when the page above
    // it closed.
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 250) << "made anew where it stood";
    bar->setValue(40);
    window->resize(760, 900);
    settle();
    QCoreApplication::processEvents();
    // The new range still allows 250. If the page restored its old offset on this range change,
    // the value would go back to 250, so staying at 40 shows that the restore happens once.
    ASSERT_GT(bar->maximum(), 250);
    EXPECT_EQ(bar->value(), 40) << "the offset the user scrolled to stays";
    grab(window.get(), "profile-manage-scroll-kept");
}

// A flow on the chooser's "Others" list shows the initials of its whole name.
TEST_F(EditorTests, AFlowOnTheGoToChooserShowsTheInitialsOfItsName)
{
    TKD::TkdSubscription flow;
    flow.subscriptionId = 7;
    flow.category = TKD::TkdSubscription::CallFlow;
    flow.fullName = "Front desk";
    flow.avatar.url = "https://pictures.test/7.png";
    EXPECT_EQ(FlowMenuChooseGoTo::flowAvatar(flow).initials, "FD");
    EXPECT_EQ(FlowMenuChooseGoTo::flowAvatar(flow).url, "https://pictures.test/7.png");
    // Initials stored with the avatar do not win: "X" is ignored and "Front desk" still gives
    // "FD". The picture's address is taken over unchanged.
    flow.avatar.initials = "X";
    EXPECT_EQ(FlowMenuChooseGoTo::flowAvatar(flow).initials, "FD");
}

// The go-to card names its target ("Menu: " or "Flow: " and the name in a chip) only when the flow
// or the account has it; otherwise it shows its caption alone.
TEST_F(EditorTests, TheGoToCardNamesItsTargetOnlyWhenItIsFound)
{
    addFlow(7, {{"u-1", "Sales"}});
    // The account has flow 9 and no flow 8. In the cases below, 8 and the non-numeric "x9"
    // therefore find nothing and leave the caption alone.
    flowNames = {{9, "Support line"}};
    const auto flow = store().flowForId(7);
    ASSERT_TRUE(flow);
    const struct Case {
        const char* menuKey;
        const char* flowId;
        std::vector<std::string> texts;
    } cases[] = {
        {"u-1", "", {"Menu", "Menu: ", "Sales"}},
        {"gone", "", {"Menu"}},
        {"", "9", {"Menu", "Flow: ", "Support line"}},
        {"", "8", {"Menu"}},
        {"", "x9", {"Menu"}},
        {"", "", {"Menu"}},
        // The name comes from the menu key first; the label follows the flow id.
        {"u-1", "9", {"Menu", "Flow: ", "Sales"}},
    };
    for (const Case& c : cases) {
        IvrExtension option("redirect");
        option.redirectMenuKey = c.menuKey;
        option.redirectFlowId = c.flowId;
        // The card is built without a parent, so the test owns it and the pointer deletes it at
        // the end of each case.
        std::unique_ptr<QWidget> card(FlowMenuGotoMenuElement::build(ctx(), option, *flow, "Menu", {}, {}));
        std::vector<std::string> texts;
        for (auto* l : card->findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
        // The lists are compared in order, so caption, label and name must also be created in this
        // order.
        EXPECT_EQ(texts, c.texts) << c.menuKey << "/" << c.flowId;
        // True for the last case alone, where both strings are non-empty. The card is in no
        // layout, so it gets a size by hand before the picture is taken.
        if (*c.menuKey && *c.flowId) {
            card->resize(450, card->sizeHint().height());
            UiSupport::UiFixture::grab(*card, "callflow-goto-card-both-keys");
        }
    }
}

// A tap on the go-to card of an open option opens the chooser with the flows listed; the choice
// pops the chooser alone and becomes the option's target.
TEST_F(EditorTests, TheGoToCardOpensTheChooserWithFlowsAndItsChoicePopsTheChooserAlone)
{
    addFlow(7, {{"u-1", "Sales"}, {"u-2", "Support"}});
    open();
    click("flow.menu.add", menuPanel("main"));
    click("flow.key.2");
    click("flow.type.GoToMenuType");
    click("flow.goto.menu.u-1");
    ASSERT_TRUE(top<FlowMenuOption>());
    EXPECT_EQ(find<QLabel>("flow.goto.target")->text(), "Sales");
    click("flow.goto.element");
    auto* chooser = top<FlowMenuChooseGoTo>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->showFlows());
    // The key, type and go-to choosers used while adding the option are gone from the stack by
    // now. The card's chooser is the only page above the editor.
    EXPECT_EQ(area->pages().size(), 3u) << "the panel, the option and the chooser";
    click("flow.goto.menu.u-2");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(area->pages().size(), 2u);
    EXPECT_EQ(editor->option().redirectMenuKey, "u-2");
    // A menu as target leaves the flow id empty. Were both set, the card would label the menu's
    // name with "Flow: ", as the last case of the previous test shows.
    EXPECT_TRUE(editor->option().redirectFlowId.isEmpty());
    // The option's label follows the new target, from "Sales" to "Support", without being typed
    // in.
    EXPECT_EQ(editor->option().name, "Support");
    EXPECT_EQ(find<QLabel>("flow.goto.target")->text(), "Support");
    shot("goto-element");
    EXPECT_TRUE(sent.empty());
}
