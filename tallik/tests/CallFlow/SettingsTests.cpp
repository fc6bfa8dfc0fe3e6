// The call flow's additional options over the in-memory store: adding, the repeat key's free keys,
// the masked admin PIN, and Apply sending the whole configuration.
#include "CallFlow/CallFlowFixture.h"
#include "Tallik/CallFlow/FlowMenuAdditionalOptions.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"

#include <QLabel>
#include <QLineEdit>

using namespace Tallik::CallFlow;

class SettingsTests : public CallFlowSupport::CallFlowFixture {};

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
