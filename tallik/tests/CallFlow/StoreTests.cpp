// The call-flow store over an in-memory subscription list and a recording sender.
#include "CallFlow/CallFlowFixture.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"

using namespace Tallik::CallFlow;
using Tallik::Widgets::TallikConfirmDialog;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrWidget;

class StoreTests : public CallFlowSupport::CallFlowFixture {
protected:
    std::vector<QString> menuKeys(const IvrWidget& flow)
    {
        std::vector<QString> keys;
        for (const auto& e : flow.config.configs()) keys.push_back(e.first);
        return keys;
    }
    FlowMenuManager::MenuEntry menu(const IvrWidget& flow, const QString& key)
    {
        return {key, *flow.config.ivrs.find(key)};
    }
};

TEST_F(StoreTests, ReadsOnceKeepsOneRecordPerIdAndLogsWhatItCannotRead)
{
    addFlow(7);
    auto a = store().flowForId(7);
    ASSERT_TRUE(a);
    configurations[7] = "{}"; // a later read would see this
    auto b = store().flowForId(7);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->config, b->config);

    IvrWidget changed = *a;
    changed.config.putConfig("x", FlowMenuManager::newMenu("X"));
    store().updateFlow(changed);
    EXPECT_EQ(menuKeys(*store().flowForId(7)), (std::vector<QString>{"main", "x"}));

    const char* bad[] = {"", "[1]", "{not json", "{\"ivrs\": 3}"};
    int64_t id = 100;
    for (const char* text : bad) {
        configurations[id] = text;
        EXPECT_FALSE(store().flowForId(id)) << text;
        EXPECT_FALSE(store().holds(id)) << text;
        ++id;
    }
    haveList = false;
    EXPECT_FALSE(store().flowForId(200));
    const auto errors = storeLogs("error");
    ASSERT_EQ(errors.size(), 5u);
    for (const auto& e : errors) EXPECT_EQ(e.rfind("FlowMenuManager::flowForId Parsing failed ", 0), 0u) << e;
}

TEST_F(StoreTests, FinalizeForgetsTheFlowAndLogsOnlyWhenItHeldIt)
{
    addFlow(7);
    store().finalizeFlow(7);
    EXPECT_TRUE(storeLogs("info").empty());
    ASSERT_TRUE(store().flowForId(7));
    store().finalizeFlow(7);
    EXPECT_EQ(storeLogs("info"), (std::vector<std::string>{"FlowMenuManager::finalize 7"}));
    EXPECT_FALSE(store().holds(7));
}

TEST_F(StoreTests, CopiesHandedOutNeverChangeTheStore)
{
    addFlow(7);
    auto edit = store().flowForId(7);
    edit->config.mainIvrConfig()->displayName = "Changed and abandoned";
    EXPECT_EQ(store().flowForId(7)->config.mainIvrConfig()->displayName, "Main menu");
    EXPECT_TRUE(sent.empty());
}

TEST_F(StoreTests, UpdateSendsTheWholeConfigurationWithAutoPromptsAndKeepsTheEditOnRefusal)
{
    addFlow(7, {{"u-1", "Sales"}});
    auto flow = *store().flowForId(7);
    IvrExtension goTo = FlowMenuUtils::goToMenu("u-1");
    goTo.name = FlowMenuUtils::autoExtensionName(goTo, flow, names);
    flow.config.mainIvrConfig()->extensions.put(TKL::Utils::FlowModelUtils::letterToKey("2"), goTo);
    store().updateFlow(flow);

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flowId, 7);
    const auto json = sent[0].json();
    const auto& option = json["ivrs"]["main"]["extensions"]["2"];
    EXPECT_EQ(option["type"], "redirect");
    EXPECT_EQ(json["ivrs"]["main"]["prompts"]["menu"]["text_auto"], "For Sales press 2");
    EXPECT_TRUE(json["ivrs"].contains("u-1"));
    EXPECT_EQ(storeLogs("info").back(), "FlowMenuManager::update 7");

    const auto key = TKL::Utils::FlowModelUtils::letterToKey("2");
    ASSERT_NE(store().flowForId(7)->config.mainIvrConfig()->extensions.find(key), nullptr);
    EXPECT_EQ(store().flowForId(7)->config.mainIvrConfig()->extensions.find(key)->name, "Sales");
    sent[0].done(TKD::TallikError(TKD::TallikError::Service, 99));
    settle();
    const auto& last = Tallik::Widgets::TallikWarningDialog::last(ctx());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, FlowMenuManager::kUpdateFailed);
    // The refusal is only shown: the edit stays in the store, and the next send carries it again.
    ASSERT_NE(store().flowForId(7)->config.mainIvrConfig()->extensions.find(key), nullptr);
    auto next = *store().flowForId(7);
    next.config.ivrs.find("u-1")->displayName = "Billing";
    store().updateFlow(next);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json()["ivrs"]["main"]["extensions"]["2"]["type"], "redirect");
}

TEST_F(StoreTests, ReorderRule)
{
    addFlow(7, {{"a", "A"}, {"b", "B"}});
    auto flow = *store().flowForId(7);
    // Saving a menu moves it to the end of the table; renaming in place keeps its place.
    store().saveMenu(flow, menu(flow, "a"));
    EXPECT_EQ(menuKeys(*store().flowForId(7)), (std::vector<QString>{"main", "b", "a"}));
    flow = *store().flowForId(7);
    flow.config.ivrs.find("b")->displayName = "Bee";
    store().updateFlow(flow);
    EXPECT_EQ(menuKeys(*store().flowForId(7)), (std::vector<QString>{"main", "b", "a"}));
    // configsSorted puts "main" first whatever the table's order.
    flow = *store().flowForId(7);
    flow.config.removeConfig("main");
    flow.config.putConfig("main", FlowMenuManager::newMenu("Main menu"));
    EXPECT_EQ(flow.config.configsSorted().front().first, "main");
}

TEST_F(StoreTests, DeleteOptionAsksFirstAndRemovesBothKeys)
{
    addFlow(7, {{"a", "A"}});
    auto flow = *store().flowForId(7);
    auto a = menu(flow, "a");
    a.second.extensions.put(1, FlowMenuUtils::playMessage({}, "a"));
    a.second.extensions.put(3, FlowMenuUtils::playMessage({}, "a"));
    store().saveMenu(flow, a);
    sent.clear();
    flow = *store().flowForId(7);
    a = menu(flow, "a");
    int done = 0;
    store().deleteExtension(
        {1, *a.second.extensions.find(1)}, flow, a, [&] { ++done; }, 3);
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Delete option");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->yesButton, "Delete");
    TallikConfirmDialog::answer(ctx(), false);
    settle();
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sent.empty());

    store().deleteExtension(
        {1, *a.second.extensions.find(1)}, flow, a, [&] { ++done; }, 3);
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    EXPECT_EQ(done, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(store().flowForId(7)->config.ivrs.find("a")->extensions.options().empty());
}

TEST_F(StoreTests, DeleteMenuRemovesTheOptionsThatLeadToIt)
{
    addFlow(7, {{"a", "A"}, {"b", "B"}});
    auto flow = *store().flowForId(7);
    auto& main = *flow.config.mainIvrConfig();
    main.extensions.put(0, FlowMenuUtils::goToMenu("a"));
    main.extensions.put(1, FlowMenuUtils::playMessage({}, "a"));
    main.extensions.put(2, FlowMenuUtils::goToFlow(42));
    main.extensions.put(3, FlowMenuUtils::goToMenu("b"));
    store().updateFlow(flow);
    flow = *store().flowForId(7);

    store().deleteMenu(flow, menu(flow, "a"), [] {});
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Are you sure you want to delete this menu?");
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    const auto after = *store().flowForId(7);
    EXPECT_EQ(menuKeys(after), (std::vector<QString>{"main", "b"}));
    std::vector<int> keys;
    for (const auto& e : after.config.mainIvrConfig()->extensions.asIterable()) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<int>{2, 3}));
}

TEST_F(StoreTests, AddedMenusHaveTablesOfTheirOwn)
{
    addFlow(7);
    for (const char* name : {"Sales", "Support"}) {
        store().addNewMenu(*store().flowForId(7), [] {});
        auto* input = dynamic_cast<Tallik::Widgets::TallikInputDialog*>(dialog());
        ASSERT_TRUE(input) << name;
        input->field()->setText(name);
        QTest::keyClick(input->field(), Qt::Key_Return);
        settle();
    }
    auto flow = *store().flowForId(7);
    ASSERT_EQ(flow.config.configs().size(), 3u);
    const QString first = flow.config.configs()[1].first, second = flow.config.configs()[2].first;
    EXPECT_NE(first, second);
    EXPECT_EQ(flow.config.ivrs.find(first)->displayName, "Sales");
    flow.config.ivrs.find(first)->extensions.put(0, FlowMenuUtils::charge(7));
    store().updateFlow(flow);
    EXPECT_TRUE(store().flowForId(7)->config.ivrs.find(second)->extensions.options().empty());
    EXPECT_EQ(sent.back().json()["ivrs"][second.toStdString()]["prompts"]["menu"]["prefer"], "text_auto");
}
