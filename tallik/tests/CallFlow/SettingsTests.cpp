// The call flow's additional options over the in-memory store: adding, the repeat key's free keys,
// the masked admin PIN, and Apply sending the whole configuration.
#include "CallFlow/CallFlowFixture.h"
#include "Tallik/CallFlow/FlowMenuAdditionalOptions.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Controls/ComboBoxList.h"
#include "Tallik/Widgets/Controls/OutlinedAddButton.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include "Tallik/Widgets/Controls/ClickMask.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

using namespace Tallik::CallFlow;

class SettingsTests : public CallFlowSupport::CallFlowFixture {
protected:
    // The page of flow 7 shown in an active window whose area, as the tabs' areas do, lets the top
    // page bring itself up to date in place.
    std::shared_ptr<FlowMenuAdditionalOptions> showInPlacePage()
    {
        askTopFirst = true;
        addFlow(7);
        auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
        if (!page) return nullptr;
        showPage(page);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
        return page;
    }
};

TEST_F(SettingsTests, AddedOptionsAreSavedAndThePinIsMasked)
{
    addFlow(7);
    auto flow = *store().flowForId(7);
    // "*" is taken by an option: the repeat key falls to the first free key.
    flow.config.mainIvrConfig()->extensions.put(10, FlowMenuUtils::playMessage({}, "main"));
    flow.config.mainIvrConfig()->extensions.put(0, FlowMenuUtils::playMessage({}, "main"));
    store().updateFlow(flow);
    sent.clear();
    auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
    ASSERT_TRUE(page);
    showPage(page);
    window->show();
    settle();
    EXPECT_FALSE(page->canSave());
    EXPECT_EQ(page->addable().size(), 9u);
    for (const char* item : {"Timeout prompt", "Retries", "Repeat key", "Admin pin", "Visual IVR"}) page->add(item);
    settle();
    EXPECT_EQ(page->config().settings.repeatKey, QString("2"));
    EXPECT_EQ(page->addable(),
              (std::vector<QString>{"Invalid extension prompt", "Max attempts prompt", "Timeout", "Voice"}));
    auto* pin = find<QLineEdit>("flow.settings.pin");
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    pin->setFocus();
    QTest::keyClicks(pin, "12a34567");
    EXPECT_EQ(pin->text(), "123456");
    settle();
    QStringList shown;
    for (auto* l : find("flow.settings.Timeout prompt")->findChildren<QLabel*>()) shown << l->text();
    EXPECT_TRUE(shown.contains("Please enter some extension.")) << shown.join("|").toStdString();
    grab(window.get(), "callflow-settings");
    ASSERT_TRUE(page->canSave());
    page->save();
    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    EXPECT_EQ(json["settings"]["attempts"], 3);
    EXPECT_EQ(json["settings"]["repeat_key"], "2");
    EXPECT_EQ(json["settings"]["admin_pin"], "123456");
    EXPECT_EQ(json["settings"]["visual"], true);
    EXPECT_EQ(json["default_prompts"]["not_pressed"]["text_auto"], "Please enter some extension.");
    EXPECT_EQ(allLogs().find("123456"), std::string::npos);
}

TEST_F(SettingsTests, TheAddMenuGroupsThePromptsTheRowsHaveDropDownsAndDeleteByButtonOrRightClick)
{
    addFlow(7);
    auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
    ASSERT_TRUE(page);
    showPage(page);
    window->resize(760, 420); // too short for every row at once
    window->show();
    settle();
    // The add menu: "Prompts" leads to the three prompts; the other settings stand beside it.
    auto texts = [](const std::vector<Tallik::Widgets::CMItem>& items) {
        std::vector<QString> out;
        for (const auto& i : items) out.push_back(i.text);
        return out;
    };
    const auto top = page->menuItems(false);
    EXPECT_EQ(texts(top), (std::vector<QString>{"Prompts", "Retries", "Timeout", "Voice", "Repeat key", "Admin pin",
                                                "Visual IVR"}));
    EXPECT_TRUE(top[0].has(Tallik::Widgets::MIDecoration::withChevron));
    EXPECT_EQ(texts(page->menuItems(true)),
              (std::vector<QString>{"Timeout prompt", "Invalid extension prompt", "Max attempts prompt"}));
    auto* add = find<Tallik::Widgets::OutlinedAddButton>("flow.settings.add");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "Add option");
    EXPECT_EQ(add->height(), 48);
    const size_t before = overlayItems();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(overlayItems(), before + 1) << "the add menu";
    ctx().single<Tallik::Widgets::OverlayLayer>().removeTopItem(ctx());

    // A row added below the view scrolls in over 250 ms; one in view does not move the list.
    for (const char* item : {"Retries", "Timeout", "Voice", "Visual IVR", "Invalid extension prompt"}) {
        page->add(item);
        settle();
        EXPECT_TRUE(page->marker().isEmpty()) << item << ": the new row was reached";
        auto* scroll = find<QPropertyAnimation>("flow.settings.scroll");
        const std::string name = item;
        if (name == "Retries") EXPECT_FALSE(scroll) << "the first row stands in view";
        if (name == "Visual IVR") {
            ASSERT_TRUE(scroll) << "the fourth row lies below the view";
            EXPECT_EQ(scroll->duration(), 250);
            EXPECT_GT(scroll->endValue().toInt(), 0);
        }
    }
    ASSERT_TRUE(find("flow.settings.Unsupported option prompt"));
    // The voice drop-down marks the current voice.
    QWidget* voice = find("flow.settings.Voice");
    ASSERT_TRUE(voice);
    auto* combo = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(voice, "flow.settings.choice");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->text(), "Jane");
    grab(window.get(), "callflow-settings-rows");
    // The trash button removes the row; so does "Delete" in the row's right-click menu.
    QTest::mouseClick(voice->findChild<QWidget*>("flow.settings.delete"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->config().settings.voice);
    QWidget* retries = find("flow.settings.Retries");
    ASSERT_TRUE(retries);
    QTest::mouseClick(retries, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(overlayItems(), before + 1) << "the row's menu";
}

// Changes act on the store's in-memory flow at once and Back undoes nothing; an added, empty admin
// PIN can be saved (storing none), and typing a PIN gives the apply button its action.
TEST_F(SettingsTests, ChangesHoldInMemoryAnEmptyAddedPinSavesNoneAndTypingEnablesApply)
{
    addFlow(7);
    auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
    ASSERT_TRUE(page);
    showPage(std::make_shared<UiSupport::TitledPage>("Manage flow"));
    window->show();
    area->pushPage(page);
    settle();
    auto applyActive = [&] {
        auto* apply = find<Tallik::Widgets::RoundLink>("flow.apply");
        return apply && !apply->disabled();
    };
    EXPECT_FALSE(applyActive());
    page->add("Retries");
    settle();
    EXPECT_EQ(store().flowForId(7)->config.settings.attempts, 3);
    area->currentPage()->onBack();
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(store().flowForId(7)->config.settings.attempts, 3);

    auto again = FlowMenuAdditionalOptions::make(ctx(), 7);
    area->pushPage(again);
    settle();
    EXPECT_FALSE(applyActive());
    again->add("Admin pin");
    settle();
    EXPECT_TRUE(applyActive());
    again->save();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].json()["settings"].contains("admin_pin"));

    auto withPin = *store().flowForId(7);
    withPin.config.settings.adminPin = QString("12");
    store().updateFlow(withPin);
    auto third = FlowMenuAdditionalOptions::make(ctx(), 7);
    area->pushPage(third);
    settle();
    EXPECT_FALSE(applyActive());
    auto* pin = find<QLineEdit>("flow.settings.pin");
    ASSERT_TRUE(pin);
    pin->setFocus();
    pin->end(false);
    QTest::keyClicks(pin, "3");
    settle();
    EXPECT_TRUE(applyActive());
    // The page was not rebuilt under the field.
    EXPECT_EQ(find<QLineEdit>("flow.settings.pin"), pin);
}

// A default prompt's card shows the prompt's text whole, however many lines it takes.
TEST_F(SettingsTests, APromptCardShowsItsWholeText)
{
    addFlow(7);
    auto flow = *store().flowForId(7);
    TKL::Ivr::IvrPrompt typed;
    typed.prefer = "text";
    typed.text = "We did not hear your choice. Press one for sales, two for support, three for billing, four for "
                 "our opening hours, five for our address, or stay on the line and one of our staff will answer "
                 "as soon as they can.";
    flow.config.defaultPrompts.put(TKL::Ivr::IvrPrompts::notPressed, typed);
    store().holdFlow(flow);
    auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
    ASSERT_TRUE(page);
    showPage(page);
    window->show();
    settle();
    grab(window.get(), "callflow-settings-long-prompt");
    QWidget* row = find("flow.settings.Timeout prompt");
    ASSERT_TRUE(row);
    QWidget* text = row->findChild<QWidget*>("flow.prompt.text");
    ASSERT_TRUE(text);
    const int line = QFontMetrics(text->font()).height();
    EXPECT_GE(text->height(), 3 * line) << "a " << text->height() << " px text of " << line << " px lines";
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

// A right click on a row's control (a drop-down, the PIN field, a prompt's card) opens the row's
// "Delete" menu too; the empty page sets no negative minimum height.
TEST_F(SettingsTests, ARightClickOnARowsControlOffersDelete)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains("Negative sizes")) warnings << m;
    });
    addFlow(7);
    auto page = FlowMenuAdditionalOptions::make(ctx(), 7);
    ASSERT_TRUE(page);
    showPage(page);
    window->show();
    settle();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("|").toStdString();
    for (const char* item : {"Timeout prompt", "Retries", "Admin pin"}) page->add(item);
    settle();
    const struct {
        const char* row;
        const char* control;
    } cases[] = {{"Retries", "flow.settings.choice"}, {"Admin pin", "flow.settings.pin"}, {"Timeout prompt", nullptr}};
    for (const auto& c : cases) {
        QWidget* row = find(QString("flow.settings.") + c.row);
        ASSERT_TRUE(row) << c.row;
        QWidget* control =
            c.control ? row->findChild<QWidget*>(c.control) : Tallik::Widgets::childOf<Tallik::Widgets::PanelCard>(row);
        ASSERT_TRUE(control) << c.row;
        const size_t before = overlayItems();
        QTest::mouseClick(control, Qt::RightButton, {}, QPoint(5, 5));
        settle();
        EXPECT_EQ(overlayItems(), before + 1) << c.row;
        EXPECT_FALSE(menuRect("Delete").isEmpty()) << c.row;
        if (std::string(c.row) == "Admin pin") grab(window.get(), "callflow-settings-pin-menu");
        ctx().single<Tallik::Widgets::OverlayLayer>().removeTopItem(ctx());
        clock().advance(Tallik::Widgets::ClickMask::kWindowMs);
        settle();
    }
    EXPECT_EQ(find<QLineEdit>("flow.settings.pin")->contextMenuPolicy(), Qt::NoContextMenu);
}

// A pick, an add or a delete brings the page up to date in place: the PIN field keeps its focus,
// its cursor and what is being typed when another row's trash button (which takes no focus) is
// pressed, and the rows, the empty text and the add button still follow what is set.
TEST_F(SettingsTests, ARedrawKeepsThePinFieldAndShowsTheSetRows)
{
    auto page = showInPlacePage();
    ASSERT_TRUE(page);
    // The shown rows of the list in their order ("empty" for the empty text, "add" for the button).
    auto rows = [&] {
        QStringList out;
        QWidget* body = find("flow.settings");
        if (!body) return out;
        QLayout* l = body->layout();
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = l->itemAt(i)->widget(); w && w->isVisible())
                out << (w->objectName().isEmpty() ? QString("?") : w->objectName().mid(QString("flow.settings.").size()));
        return out;
    };
    EXPECT_EQ(rows(), QStringList({"empty", "add"}));
    QWidget* add = find("flow.settings.add");
    page->add("Voice");
    settle();
    EXPECT_EQ(rows(), QStringList({"Voice", "add"}));
    EXPECT_EQ(find("flow.settings.add"), add) << "the add button is kept";
    for (const char* item : {"Retries", "Admin pin"}) page->add(item);
    settle();
    EXPECT_EQ(rows(), QStringList({"Retries", "Voice", "Admin pin", "add"}));

    QPointer<QLineEdit> pin = find<QLineEdit>("flow.settings.pin");
    ASSERT_TRUE(pin);
    pin->setFocus();
    QTest::keyClicks(pin, "4821");
    pin->setCursorPosition(2);
    ASSERT_TRUE(pin->hasFocus());
    QWidget* voice = find("flow.settings.Voice");
    ASSERT_TRUE(voice);
    auto* trash = voice->findChild<QWidget*>("flow.settings.delete");
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(trash, Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->config().settings.voice);
    EXPECT_EQ(rows(), QStringList({"Retries", "Admin pin", "add"}));
    ASSERT_TRUE(pin) << "the field was made anew";
    EXPECT_EQ(find<QLineEdit>("flow.settings.pin"), pin.data());
    EXPECT_TRUE(pin->hasFocus());
    EXPECT_EQ(pin->text(), "4821");
    EXPECT_EQ(pin->cursorPosition(), 2);
    QTest::keyClicks(pin, "5");
    EXPECT_EQ(pin->text(), "48521");
    EXPECT_TRUE(find<Tallik::Widgets::RoundLink>("flow.apply") &&
                !find<Tallik::Widgets::RoundLink>("flow.apply")->disabled());

    // With all nine set the add button goes; a delete brings it back.
    for (const QString& item : page->addable()) page->add(item);
    settle();
    EXPECT_EQ(rows(), QStringList({"Timeout prompt", "Unsupported option prompt", "Max attempts prompt", "Retries",
                                   "Timeout", "Voice", "Repeat key", "Admin pin", "Visual IVR"}));
    EXPECT_EQ(find<QLineEdit>("flow.settings.pin"), pin.data());
    QTest::mouseClick(find("flow.settings.Timeout")->findChild<QWidget*>("flow.settings.delete"), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(), QStringList({"Timeout prompt", "Unsupported option prompt", "Max attempts prompt", "Retries",
                                   "Voice", "Repeat key", "Admin pin", "Visual IVR", "add"}));
    // The column and its kept rows took their new heights at once.
    QWidget* body = find("flow.settings");
    EXPECT_EQ(body->height(), body->heightForWidth(body->width()));
    for (QWidget* row : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (row->isVisible() && row->heightForWidth(row->width()) > 0)
            EXPECT_EQ(row->height(), row->heightForWidth(row->width())) << row->objectName().toStdString();
    grab(window.get(), "callflow-settings-refreshed");
    // Deleting the PIN row empties the field; emptied of rows, the page shows the text again.
    for (const char* row : {"Admin pin", "Timeout prompt", "Unsupported option prompt", "Max attempts prompt",
                            "Retries", "Voice", "Repeat key", "Visual IVR"}) {
        QTest::mouseClick(find(QString("flow.settings.") + row)->findChild<QWidget*>("flow.settings.delete"),
                          Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(rows(), QStringList({"empty", "add"}));
    EXPECT_FALSE(page->config().settings.adminPin);
    page->add("Admin pin");
    settle();
    ASSERT_TRUE(find<QLineEdit>("flow.settings.pin"));
    EXPECT_EQ(find<QLineEdit>("flow.settings.pin")->text(), "");
}

// A pick in a drop-down shows the new value in the same field, so the field the person just used
// (its focus, the pointer over it) outlasts the pick; its list then offers and marks the new value.
TEST_F(SettingsTests, APickKeepsTheDropDownAndShowsTheNewValueInIt)
{
    auto page = showInPlacePage();
    ASSERT_TRUE(page);
    for (const char* item : {"Retries", "Timeout", "Visual IVR"}) page->add(item);
    settle();
    using Tallik::Widgets::ComboBox;
    using Tallik::Widgets::ComboBoxList;
    auto comboOf = [&](const QString& title) -> ComboBox* {
        QWidget* row = find("flow.settings." + title);
        return row ? Tallik::Widgets::childOf<ComboBox>(row, "flow.settings.choice") : nullptr;
    };
    auto shownList = [&]() -> ComboBoxList* {
        for (auto* l : window->findChildren<QWidget*>("comboBoxList"))
            if (l->isVisible()) return static_cast<ComboBoxList*>(l);
        return nullptr;
    };
    struct Case {
        const char* title;
        QString before;
        int pick;
        QString after;
    };
    for (const Case& c :
         {Case{"Retries", "3", 6, "7"}, Case{"Timeout", "15", 2, "45"}, Case{"Visual IVR", "On", 1, "Off"}}) {
        SCOPED_TRACE(c.title);
        QPointer<QWidget> row = find(QString("flow.settings.") + c.title);
        QPointer<ComboBox> combo = comboOf(c.title);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->text(), c.before);
        combo->setFocus();
        combo->_onClick(combo);
        settle();
        ASSERT_TRUE(shownList());
        QTest::mouseClick(shownList()->row(c.pick), Qt::LeftButton);
        settle();
        EXPECT_FALSE(shownList()) << "the pick closed the list";
        ASSERT_TRUE(combo) << "the drop-down was made anew";
        EXPECT_EQ(comboOf(c.title), combo.data());
        EXPECT_EQ(find(QString("flow.settings.") + c.title), row.data());
        EXPECT_EQ(combo->text(), c.after);
        combo->_onClick(combo);
        settle();
        ComboBoxList* list = shownList();
        ASSERT_TRUE(list);
        for (int i = 0; i < list->rowCount(); ++i) EXPECT_EQ(list->rowSelected(i), i == c.pick) << "row " << i;
        ctx().single<Tallik::Widgets::OverlayLayer>().removeTopItem(ctx());
        settle();
    }
    EXPECT_EQ(page->config().settings.attempts, 7);
    EXPECT_EQ(page->config().settings.timeout, 45);
    EXPECT_EQ(page->config().settings.visual, false);
    EXPECT_TRUE(page->canSave());
    grab(window.get(), "callflow-settings-picked");
}
