// The incoming-calls presets: the selector's transitions, the member-order move rule, and the
// panel's load, save and reload over the scripted transport.
#include "CallFlow/CallFlowFixture.h"
#include "CallFlow/FlowPeople.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/CallFlow/IvrCallFlowSelector.h"
#include "Tallik/CallFlow/IvrCustomCallFlowSelector.h"
#include "Tallik/CallFlow/IvrPresetSelection.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/CallFlow/WidgetIvrItem.h"

#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QPointer>
#include <QScrollArea>

#include <QLabel>

using namespace Tallik::CallFlow;
using TKL::Ivr::IvrPreset;

class PresetsTests : public CallFlowSupport::CallFlowFixture {
protected:
    static IvrPreset preset(const char* kind)
    {
        IvrPreset p;
        p.id = kind;
        return p;
    }
    // A persona's panel for line 100 whose first load answered kind.
    IvrPresetsPanel* loadedPanel(const char* kind)
    {
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        window->show();
        auto* panel = new IvrPresetsPanel(ctx(), 100, std::nullopt, window.get());
        window->layout()->addWidget(panel);
        settle();
        EXPECT_EQ(http().sent.size(), 1u);
        EXPECT_EQ(http().sent[0]->request.url, "https://api.test/v4/tallik/widgets/100/ivr");
        http().sent[0]->answer(200, std::string(R"({"retcode":0,"ivr":{"id":")") + kind + R"("}})");
        settle();
        return panel;
    }
};

TEST_F(PresetsTests, SelectorTransitions)
{
    std::vector<QString> persona, group;
    for (const auto& r : IvrPresetSelection::rows(false)) persona.push_back(r.kind);
    for (const auto& r : IvrPresetSelection::rows(true)) group.push_back(r.kind);
    EXPECT_EQ(persona, (std::vector<QString>{"one_number", "ring_tallik", "ring_cell", "forward"}));
    EXPECT_EQ(group,
              (std::vector<QString>{"distributed", "one_by_one", "ring_simultaneous", "company_directory", "custom"}));

    IvrPreset start = preset("custom");
    start.subscriptionId = 5;
    IvrPresetSelection s(start);
    EXPECT_FALSE(s.changed());
    s.choose("ring_cell");
    EXPECT_TRUE(s.changed());
    EXPECT_FALSE(s.working().subscriptionId);
    s.customChosen(std::nullopt);
    EXPECT_EQ(s.working().id, "ring_cell");
    s.customChosen(5);
    EXPECT_FALSE(s.changed()); // back to the preset in force
    s.forwardStarted();
    s.forwardChosen(false, 0, "+15550199");
    EXPECT_EQ(s.working().id, "forward");
    EXPECT_EQ(s.working().number, QString("+15550199"));
    EXPECT_FALSE(s.working().subscriptionId);
    s.forwardStarted();
    s.forwardChosen(true, 44, {});
    EXPECT_EQ(s.working().subscriptionId, 44);
    EXPECT_FALSE(s.working().number);
}

TEST_F(PresetsTests, ReorderRule)
{
    struct Case {
        int from, to;
        std::vector<int> after;
    };
    const Case cases[] = {
        {0, 2, {2, 1, 3, 4}}, {0, 4, {2, 3, 4, 1}}, {3, 0, {4, 1, 2, 3}},
        {1, 1, {1, 2, 3, 4}}, {2, 9, {1, 2, 4, 3}}, {7, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> list{1, 2, 3, 4};
        IvrPresetSelection::reorder(list, c.from, c.to);
        EXPECT_EQ(list, c.after) << c.from << " -> " << c.to;
    }
}

TEST_F(PresetsTests, ForwardToANumberIsSavedAndTheReloadShowsItsCaption)
{
    auto* panel = loadedPanel("ring_tallik");
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(panel->caption(), "Ring in Tallik");
    grab(window.get(), "callflow-presets-panel");

    panel->open();
    settle();
    auto* selector = dynamic_cast<IvrCallFlowSelector*>(dialog());
    ASSERT_TRUE(selector);
    grab(window.get(), "callflow-presets-selector");
    // The contact choice comes back as a new selector carrying the number picked.
    IvrPresetSelection chosen = selector->selection();
    chosen.forwardStarted();
    chosen.forwardChosen(false, 0, "+15550199");
    IvrCallFlowSelector::show(
        ctx(), chosen.starting(), [panel](const IvrPreset& p) { panel->select(p); }, std::nullopt, chosen.working());
    settle();
    selector = dynamic_cast<IvrCallFlowSelector*>(dialog());
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->selection().working(), chosen.working());
    selector->apply();
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->request.method, "PATCH");
    const auto body = TallikRest::Json::parse(http().sent[1]->request.body.toStdString());
    EXPECT_EQ(body["ivr"]["id"], "forward");
    EXPECT_EQ(body["ivr"]["numbers"][0]["category"], "pstn");
    EXPECT_EQ(body["ivr"]["numbers"][0]["number"], "+15550199");
    http().sent[1]->answer(
        200, R"({"retcode":0,"ivr":{"id":"forward","numbers":[{"category":"pstn","number":"+15550199"}]}})");
    settle();
    ASSERT_EQ(http().sent.size(), 3u);
    http().sent[2]->answer(
        200, R"({"retcode":0,"ivr":{"id":"forward","numbers":[{"category":"pstn","number":"+15550199"}]}})");
    settle();
    EXPECT_EQ(panel->caption(), "Forward to another number or person");
    EXPECT_EQ(panel->loaded()->number, QString("+15550199"));
}

// "custom" opens the flow dialog over the account's call flows (personas left out) with the
// starting preset's flow marked; a pick comes back as a new selector with that flow, back keeps
// the choice made so far; without flows the dialog says so.
TEST_F(PresetsTests, CustomChoosesOneOfTheAccountsCallFlows)
{
    struct Row {
        uint64_t id;
        uint32_t category;
        std::string name;
    };
    std::vector<Row> rows = {{42, 1, "Me"}, {7, 2, "Front desk"}, {9, 2, "After hours"}};
    TKD_FAKE_ON(tkd_sl_listSize, [&](void*) { return int32_t(rows.size()); });
    TKD_FAKE_ON(tkd_sl_at, [&](void*, int32_t i) {
        tkd_SubscriptionInfo info{};
        info.id = rows[size_t(i)].id;
        info.category = rows[size_t(i)].category;
        info.isReady = 1;
        info.firstName = tkd_EString{rows[size_t(i)].name.data(), int32_t(rows[size_t(i)].name.size()), 0};
        return info;
    });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    auto visible = [&]<class T>(T*) {
        T* found = nullptr;
        for (auto* w : window->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) found = t;
        return found;
    };

    window->show();
    IvrPreset starting = preset("custom");
    starting.subscriptionId = 9;
    auto* selector = IvrCallFlowSelector::show(ctx(), starting, [](const IvrPreset&) {}, 3);
    settle();
    // The rows scroll in a centred column 470 wide.
    ASSERT_TRUE(selector->findChild<QScrollArea*>("flow.presets.rows"));
    auto* row = selector->findChild<QWidget*>("flow.presets.distributed");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->width(), IvrCallFlowSelector::kRowsWidth);
    EXPECT_EQ(row->mapTo(selector, QPoint(0, 0)).x(), (600 - 470) / 2);
    // Each dialog's header title is centred and bold.
    auto boldTitle = [](QWidget* dialog, const char* text) {
        auto* title = dialog->findChild<QLabel*>("flow.dialog.title");
        ASSERT_TRUE(title) << text;
        EXPECT_EQ(title->text(), text);
        EXPECT_EQ(title->font().weight(), QFont::Bold) << text;
        EXPECT_EQ(title->font().pixelSize(), 18) << text;
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter) << text;
    };
    boldTitle(selector, "Incoming calls");
    selector->tapKind("custom");
    settle();
    auto* flows = visible(static_cast<IvrCustomCallFlowSelector*>(nullptr));
    ASSERT_TRUE(flows);
    boldTitle(flows, "Choose call flow");
    ASSERT_EQ(flows->flows().size(), 2u);
    EXPECT_EQ(flows->flows()[0].subscriptionId, 7u);
    auto* marked = flows->findChild<QWidget*>("flow.item.9");
    ASSERT_TRUE(marked);
    auto* radio = Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(marked);
    ASSERT_TRUE(radio);
    EXPECT_TRUE(radio->checked());
    grab(window.get(), "flow-custom-selector");
    flows->pick(7);
    settle();
    auto* back = visible(static_cast<IvrCallFlowSelector*>(nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selection().working().id, "custom");
    EXPECT_EQ(back->selection().working().subscriptionId, std::optional<int64_t>(7));
    EXPECT_TRUE(back->selection().changed());

    back->tapKind("custom");
    settle();
    visible(static_cast<IvrCustomCallFlowSelector*>(nullptr))->back();
    settle();
    back = visible(static_cast<IvrCallFlowSelector*>(nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selection().working().subscriptionId, std::optional<int64_t>(7)) << "back keeps the choice so far";

    rows.resize(1);
    back->tapKind("custom");
    settle();
    flows = visible(static_cast<IvrCustomCallFlowSelector*>(nullptr));
    ASSERT_TRUE(flows);
    EXPECT_TRUE(flows->flows().empty());
    EXPECT_TRUE(flows->findChild<QWidget*>("flow.presets.custom.empty"));
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), flows);
    settle();
}

// A reload that fails after a save leaves the panel showing what the save returned, and not
// clickable: no selector opens from a preset the service did not give.
TEST_F(PresetsTests, AFailedReloadAfterASaveLeavesThePanelUnclickable)
{
    auto* panel = loadedPanel("ring_tallik");
    ASSERT_EQ(http().sent.size(), 1u);
    panel->select(preset("ring_cell"));
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    http().sent[1]->answer(200, R"({"retcode":0,"ivr":{"id":"ring_cell"}})");
    settle();
    ASSERT_EQ(http().sent.size(), 3u);
    http().sent[2]->answer(500, R"({"retcode":1})");
    settle();
    EXPECT_EQ(panel->caption(), "Ring your cell phone");
    EXPECT_FALSE(panel->loaded());
    if (QWidget* error = dialog()) Tallik::Widgets::OverlayLayer::closeDialog(ctx(), error);
    settle();
    panel->open();
    settle();
    EXPECT_FALSE(dynamic_cast<IvrCallFlowSelector*>(dialog()));
}

// A custom preset with its flow names the flow as the persona's users list knows it (the user
// made there when missing); a user without a name leaves the bare words.
TEST_F(PresetsTests, ACustomPresetNamesItsFlowFromTheUsersList)
{
    CallFlowSupport::FlowPeople people;
    people.install(ctx());
    std::map<uint64_t, std::string> names{{9, "After hours"}, {11, ""}};
    std::vector<uint64_t> needed;
    int user = 0;
    uint64_t current = 0;
    TKD_FAKE_ON(tkd_zaz_ul_needUser, [&](void*, uint64_t id) -> void* {
        needed.push_back(id);
        current = id;
        return &user;
    });
    TKD_FAKE_ON(tkd_zaz_user_info, [&](void*) {
        tkd_zaz_UserInfo i{};
        const std::string& n = names[current];
        i.name = tkd_EString{n.data(), int32_t(n.size()), 0};
        return i;
    });
    const struct {
        int64_t flow;
        const char* shown;
    } cases[] = {{9, "Redirect to flow \"After hours\""}, {11, "Redirect to flow"}};
    for (const auto& c : cases) {
        IvrPreset p = preset("custom");
        p.subscriptionId = c.flow;
        WidgetIvrItem item(ctx(), p, true);
        auto* text = dynamic_cast<QLabel*>(item.description());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text().toStdString(), c.shown);
    }
    EXPECT_EQ(needed, (std::vector<uint64_t>{9, 11}));
    WidgetIvrItem plain(ctx(), preset("custom"), true);
    EXPECT_EQ(dynamic_cast<QLabel*>(plain.description())->text(), "Select a custom Flow from your library");
}

// The panel's content stands indented under its title, in line with the title's name, while it
// shows the caption and, in the same place, while it saves.
TEST_F(PresetsTests, ThePanelsContentStandsUnderTheTitlesName)
{
    auto* panel = loadedPanel("ring_tallik");
    panel->setFixedWidth(450);
    panel->show();
    // The drawing shown: a redraw hides the old one until it is deleted.
    auto live = [panel](QWidget* w) {
        for (; w && w != panel; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) return false;
        return true;
    };
    auto shown = [panel, live](const char* name) -> QWidget* {
        for (QWidget* w : panel->findChildren<QWidget*>(name))
            if (live(w)) return w;
        return nullptr;
    };
    auto indentOf = [&](QWidget* w) {
        panel->adjustSize();
        settle();
        QWidget* title = nullptr;
        for (QWidget* t : panel->findChildren<QWidget*>("panelTitle"))
            if (live(t) && t->findChild<QWidget*>("name")) title = t;
        EXPECT_TRUE(title);
        return title ? w->mapTo(panel, QPoint(0, 0)).x() -
                           title->findChild<QWidget*>("name")->mapTo(panel, QPoint(0, 0)).x()
                     : -1;
    };
    QWidget* caption = shown("flow.presets.caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(indentOf(caption), 0);
    grab(panel, "callflow-presets-panel-caption");
    panel->select(preset("ring_cell"));
    settle();
    EXPECT_FALSE(shown("flow.presets.caption"));
    QWidget* content = shown("flow.presets.content");
    ASSERT_TRUE(content);
    // The wait indicator takes the caption's indented place.
    EXPECT_EQ(content->layout()->contentsMargins().left(), Tallik::Widgets::Panel::kTextIndent);
}

// Every kind's icon shows on the item's white card: none is drawn in white.
TEST_F(PresetsTests, EveryKindsIconShowsOnTheCard)
{
    for (const char* kind : {"distributed", "one_by_one", "ring_simultaneous", "static_directory", "company_directory",
                             "custom", "one_number", "ring_tallik", "ring_cell", "forward"}) {
        WidgetIvrItem item(ctx(), preset(kind), false);
        item.resize(item.sizeHint());
        const QImage icon = item.icon()->grab().toImage();
        bool dark = false;
        for (int y = 0; y < icon.height() && !dark; ++y)
            for (int x = 0; x < icon.width() && !dark; ++x) {
                const QColor c = icon.pixelColor(x, y);
                dark = c.alpha() > 128 && c.lightness() < 128;
            }
        EXPECT_TRUE(dark) << kind;
    }
}

// While the save runs and again while the reload after it runs the line waits and takes no click;
// a refused save shows the loaded preset's caption again, not the rejected one's. A persona's panel
// sends no persona header.
TEST_F(PresetsTests, ARefusedSaveShowsTheLoadedPresetAgainAndTheLineWaitsWhileRequestsRun)
{
    auto* panel = loadedPanel("ring_tallik");
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_TRUE(http().sent[0]->header("X-Persona-Id").isEmpty());
    panel->select(preset("ring_cell"));
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_TRUE(http().sent[1]->header("X-Persona-Id").isEmpty());
    EXPECT_TRUE(panel->busy());
    EXPECT_FALSE(panel->findChild<QLabel*>("flow.presets.caption")) << "the wait indicator stands in its place";
    panel->open();
    settle();
    EXPECT_FALSE(dynamic_cast<IvrCallFlowSelector*>(dialog())) << "no click while the save runs";
    http().sent[1]->answer(500, R"({"retcode":1})");
    settle();
    EXPECT_FALSE(panel->busy());
    EXPECT_EQ(panel->caption(), "Ring in Tallik");
    EXPECT_EQ(http().sent.size(), 2u) << "a refused save loads nothing again";
}

// A load, a save and the reload after it bring the section up to date in place: the card (with its
// hover and focus) stays, clickable only while nothing runs, and the wait indicator stays through
// the save and the reload.
TEST_F(PresetsTests, TheSectionStaysThroughASaveAndItsReload)
{
    auto* panel = loadedPanel("ring_tallik");
    ASSERT_EQ(http().sent.size(), 1u);
    QPointer<Tallik::Widgets::PanelCard> card = Tallik::Widgets::childOf<Tallik::Widgets::PanelCard>(panel, "card");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isTappable());
    card->setFocusPolicy(Qt::StrongFocus);
    card->setFocus();
    ASSERT_EQ(card->window()->focusWidget(), card.data());
    panel->select(preset("ring_cell"));
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    ASSERT_TRUE(card) << "the card is kept";
    EXPECT_FALSE(card->isTappable()) << "no click while the save runs";
    QPointer<QWidget> wait = panel->findChild<QWidget*>("flow.presets.content")->layout()->itemAt(0)->widget();
    ASSERT_TRUE(wait);
    http().sent[1]->answer(200, R"({"retcode":0,"ivr":{"id":"ring_cell"}})");
    settle();
    ASSERT_EQ(http().sent.size(), 3u);
    EXPECT_TRUE(wait) << "the wait indicator runs on through the reload";
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isTappable());
    http().sent[2]->answer(200, R"({"retcode":0,"ivr":{"id":"ring_cell"}})");
    settle();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isTappable());
    EXPECT_EQ(card->window()->focusWidget(), card.data());
    EXPECT_EQ(Tallik::Widgets::childrenOf<Tallik::Widgets::PanelCard>(panel, "card").size(), 1);
    auto* caption = panel->findChild<QLabel*>("flow.presets.caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Ring your cell phone");
}
