// The presets' second dialogs: the member order of a group's "one_by_one" preset (the service's
// order applied to the shown members, the moves, the stored order with the persona header, a
// refused store that keeps the dialog, the way back with "one_by_one" chosen), and the forward
// contact: a service user is forwarded to by id, a phone contact by number.
#include "CallFlow/CallFlowFixture.h"
#include "CallFlow/FlowPeople.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/CallFlow/CallFlow.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/IVRForwardContactSelector.h"
#include "Tallik/CallFlow/IVRGroupMembersSortSelector.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/CallFlow/IvrCallFlowSelector.h"
#include "Tallik/CallFlow/IvrCustomCallFlowSelector.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Tallik::CallFlow;
using TKL::Ivr::IvrPreset;

namespace {

class MemberOrderTests : public CallFlowSupport::CallFlowFixture {
protected:
    void SetUp() override
    {
        CallFlowFixture::SetUp();
        people.people = {{20, "Bob", ""}, {30, "Carol", ""}, {40, "Dan", ""}};
        people.install(ctx());
        TKD_FAKE_ON(tkd_apiURL, [] {
            static const std::string api = "https://api.test/v4/";
            return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0};
        });
        window->show();
    }
    IVRGroupMembersSortSelector::Members contacts(std::vector<uint64_t> ids)
    {
        IVRGroupMembersSortSelector::Members out;
        for (uint64_t id : ids) out.push_back(FlowMeetingOwner::contactFor(ctx(), id));
        return out;
    }
    static std::vector<uint64_t> ids(const IVRGroupMembersSortSelector::Members& members)
    {
        std::vector<uint64_t> out;
        for (const auto& c : members) out.push_back(c->userId());
        return out;
    }

    CallFlowSupport::FlowPeople people;
};

} // namespace

TEST_F(MemberOrderTests, TheServiceOrderDropsUnlistedMembersAndSkipsUnknownIds)
{
    struct Case {
        std::vector<uint64_t> shown;
        std::vector<int64_t> answered;
        std::vector<uint64_t> after;
    } cases[] = {
        {{20, 30, 40}, {40, 20}, {40, 20}}, // Carol is not listed: left out
        {{20, 30}, {99, 30, 20}, {30, 20}}, // 99 has no contact here: skipped
        {{20, 30}, {}, {20, 30}},           // an empty answer keeps the list
        {{}, {30, 40}, {30, 40}},           // no members given: the contacts of the answer
    };
    for (const Case& c : cases) {
        const auto out = IVRGroupMembersSortSelector::ordered(contacts(c.shown), c.answered, [this](int64_t id) {
            return FlowMeetingOwner::contactFor(ctx(), uint64_t(id));
        });
        EXPECT_EQ(ids(out), c.after);
    }
}

TEST_F(MemberOrderTests, OneByOneOpensTheOrderStoresItAndComesBackChosen)
{
    IvrPreset starting;
    starting.id = "distributed";
    std::vector<IvrPreset> stored;
    auto* selector = IvrCallFlowSelector::show(
        ctx(), starting, [&](const IvrPreset& p) { stored.push_back(p); }, 500, std::nullopt, contacts({20, 30, 40}),
        77);
    settle();
    selector->tapKind("one_by_one");
    settle();
    auto* order = dynamic_cast<IVRGroupMembersSortSelector*>(dialog());
    ASSERT_TRUE(order);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://api.test/v4/tallik/groups/500/group_members");
    EXPECT_EQ(http().sent[0]->header("X-Persona-Id").toStdString(), "77");
    http().sent[0]->answer(200, R"({"retcode":0,"group_members":[{"id":1,"subscription_id":"40","sort_index":2},)"
                                R"({"id":2,"subscription_id":"20","sort_index":1},)"
                                R"({"id":3,"subscription_id":"30","sort_index":3}]})");
    settle();
    EXPECT_FALSE(Tallik::Widgets::TallikWarningDialog::last(ctx()));
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{20, 40, 30}));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "callflow-member-order");
    order->move(2, 0); // Carol to the top
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{30, 20, 40}));

    // A refused store keeps the dialog and the order.
    QPointer<IVRGroupMembersSortSelector> kept(order);
    order->save();
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->request.method, "PUT");
    EXPECT_EQ(http().sent[1]->request.url, "https://api.test/v4/tallik/groups/500/group_members/sort");
    EXPECT_EQ(http().sent[1]->request.body.toStdString(), "[30,20,40]");
    http().sent[1]->answer(500, "{}");
    settle();
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Failed to sort members");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isVisible());

    kept->save();
    settle();
    ASSERT_EQ(http().sent.size(), 3u);
    http().sent[2]->answer(200, R"({"retcode":0})");
    settle();
    EXPECT_FALSE(kept && kept->isVisible());
    IvrCallFlowSelector* back = nullptr;
    // The selectors have no meta-object of their own: find them by their C++ type.
    for (auto* w : window->findChildren<QWidget*>())
        if (auto* s = dynamic_cast<IvrCallFlowSelector*>(w); s && s->isVisible()) back = s;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selection().working().id, "one_by_one");
    back->apply();
    settle();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, "one_by_one");
}

TEST_F(MemberOrderTests, AGroupsPresetsPanelHandsItsMembersToTheMemberOrder)
{
    // The service lists a former member (40) in its order; the group's members are 20 and 30.
    auto* panel = new IvrPresetsPanel(ctx(), 600, 500, window.get(), contacts({30, 20}));
    window->layout()->addWidget(panel);
    settle();
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://api.test/v4/tallik/widgets/600/ivr");
    http().sent[0]->answer(200, R"({"retcode":0,"ivr":{"id":"distributed"}})");
    settle();
    panel->open();
    settle();
    auto* selector = dynamic_cast<IvrCallFlowSelector*>(dialog());
    ASSERT_TRUE(selector);
    selector->tapKind("one_by_one");
    settle();
    auto* order = dynamic_cast<IVRGroupMembersSortSelector*>(dialog());
    ASSERT_TRUE(order);
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{30, 20}));
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->request.url, "https://api.test/v4/tallik/groups/500/group_members");
    http().sent[1]->answer(200, R"({"retcode":0,"group_members":[{"id":1,"subscription_id":"40","sort_index":1},)"
                                R"({"id":2,"subscription_id":"20","sort_index":2},)"
                                R"({"id":3,"subscription_id":"30","sort_index":3}]})");
    settle();
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{20, 30}));
}

// Back from the flow or forward dialog, the new selector still has the group's members and the
// persona header, so the member order opened from it lists them.
TEST_F(MemberOrderTests, TheSelectorShownAfterASecondDialogKeepsTheMembersAndThePersona)
{
    for (const char* second : {"custom", "forward"}) {
        auto* selector = IvrCallFlowSelector::show(ctx(), IvrPreset{}, [](const IvrPreset&) {}, 500, std::nullopt,
                                                   contacts({30, 20}), 77);
        settle();
        selector->tapKind(second);
        settle();
        for (auto* w : window->findChildren<QWidget*>()) {
            if (auto* f = dynamic_cast<IvrCustomCallFlowSelector*>(w); f && f->isVisible()) f->back();
            if (auto* f = dynamic_cast<IVRForwardContactSelector*>(w); f && f->isVisible()) f->back();
        }
        settle();
        auto* back = dynamic_cast<IvrCallFlowSelector*>(dialog());
        ASSERT_TRUE(back) << second;
        EXPECT_EQ(ids(back->members()), (std::vector<uint64_t>{30, 20})) << second;
        EXPECT_EQ(back->personaId(), std::optional<int64_t>(77)) << second;
        back->tapKind("one_by_one");
        settle();
        auto* order = dynamic_cast<IVRGroupMembersSortSelector*>(dialog());
        ASSERT_TRUE(order) << second;
        EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{30, 20})) << second;
        Tallik::Widgets::OverlayLayer::closeDialog(ctx(), order);
        settle();
    }
}

// The forward row names its target: a service user by name, a number as it stands, an id no
// contact has as the id; a forward preset without a target shows nothing under its row.
TEST_F(MemberOrderTests, TheForwardRowShowsItsTarget)
{
    struct Case {
        std::optional<int64_t> id;
        std::optional<QString> number;
        QString shown; // empty: no target shown
    };
    const Case cases[] = {
        {30, std::nullopt, "Carol"},
        {std::nullopt, QString("+15550000"), "+15550000"},
        {999, std::nullopt, "999"},
        {std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        IvrPreset starting;
        starting.id = "forward";
        starting.subscriptionId = c.id;
        starting.number = c.number;
        auto* selector = IvrCallFlowSelector::show(ctx(), starting, [](const IvrPreset&) {});
        settle();
        auto* target = selector->findChild<QWidget*>("flow.presets.forward.target");
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(target);
        } else {
            ASSERT_TRUE(target) << c.shown.toStdString();
            QStringList texts;
            for (auto* l : target->findChildren<QLabel*>()) texts << l->text();
            EXPECT_TRUE(texts.contains(c.shown)) << texts.join("|").toStdString();
        }
        if (c.id == 30) grab(window.get(), "flow-presets-forward-target");
        Tallik::Widgets::OverlayLayer::closeDialog(ctx(), selector);
        settle();
    }
}

// The forward choice resolves numbers: a service user is taken by its id, a telephone contact whose
// number looks up to a service user by its number, and one whose number has none is refused with
// the not-available warning, leaving the contact choice open.
TEST_F(MemberOrderTests, ForwardTakesAServiceUserByIdAndAPhoneContactWithAServiceUserByNumber)
{
    people.people.push_back({0, "Pizza place", "+1 555 0199"});
    people.people.push_back({0, "Corner shop", "+1 555 0198"});
    people.serviceUsers["15550199"] = 77;
    struct Case {
        std::string name;
        std::optional<int64_t> subscriptionId;
        std::optional<QString> number;
        bool refused;
    };
    const Case cases[] = {
        {"Carol", 30, std::nullopt, false},
        {"Pizza place", std::nullopt, QString("+1 555 0199"), false},
        {"Corner shop", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        IvrPreset starting;
        starting.id = "forward";
        starting.number = QString("+15550000");
        auto* selector = IvrCallFlowSelector::show(ctx(), starting, [](const IvrPreset&) {});
        settle();
        selector->tapKind("forward");
        settle();
        IVRForwardContactSelector* forward = nullptr;
        for (auto* w : window->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<IVRForwardContactSelector*>(w); f && f->isVisible()) forward = f;
        ASSERT_TRUE(forward);
        Tallik::Contacts::ContactsPickerWidget* picker = nullptr;
        for (auto* w : forward->findChildren<QWidget*>())
            if (auto* p = dynamic_cast<Tallik::Contacts::ContactsPickerWidget*>(w)) picker = p;
        ASSERT_TRUE(picker);
        ASSERT_TRUE(CallFlowSupport::tapPickerRow(*picker, c.name));
        settle();
        if (c.refused) {
            auto* warning = CallFlowSupport::shownWidget<Tallik::Widgets::TallikWarningDialog>(window.get());
            ASSERT_TRUE(warning) << c.name;
            grab(window.get(), "flow-presets-forward-not-available");
            EXPECT_TRUE(forward->isVisible()) << "the contact choice stays open";
            Tallik::Widgets::OverlayLayer::closeDialog(ctx(), warning);
            Tallik::Widgets::OverlayLayer::closeDialog(ctx(), forward);
            settle();
            continue;
        }
        IvrCallFlowSelector* back = nullptr;
        for (auto* w : window->findChildren<QWidget*>())
            if (auto* s = dynamic_cast<IvrCallFlowSelector*>(w); s && s->isVisible()) back = s;
        ASSERT_TRUE(back) << c.name;
        const IvrPreset& working = back->selection().working();
        EXPECT_EQ(working.id, "forward");
        EXPECT_EQ(working.subscriptionId, c.subscriptionId) << c.name;
        EXPECT_EQ(working.number, c.number) << c.name;
        EXPECT_TRUE(back->selection().changed());
        Tallik::Widgets::OverlayLayer::closeDialog(ctx(), back);
        settle();
    }
}

// A member row is dragged to its new place: dropped above the first row it goes to the top,
// dropped under the last it goes last; a row pressed and let go without a drag stays.
TEST_F(MemberOrderTests, ARowDraggedUpOrDownTakesItsNewPlace)
{
    auto* order = IVRGroupMembersSortSelector::show(ctx(), 500, contacts({20, 30, 40}), [] {}, std::nullopt);
    settle();
    ASSERT_EQ(http().sent.size(), 1u);
    http().sent[0]->answer(200, R"({"retcode":0,"group_members":[]})");
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    auto row = [&](uint64_t id) -> QWidget* {
        for (auto* w : order->findChildren<QWidget*>("flow.members.row." + QString::number(id)))
            if (w->isVisible()) return w;
        return nullptr;
    };
    auto drag = [&](QWidget* w, QWidget* onto, int dy) {
        ASSERT_TRUE(w && onto);
        const QPoint start(w->width() / 2, w->height() / 2);
        const QPoint end = w->mapFromGlobal(onto->mapToGlobal(QPoint(onto->width() / 2, onto->height() / 2 + dy)));
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = start + (end - start) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(w, &move);
        }
        // The row followed the pointer: the release lands where the pointer is now.
        const QPoint last =
            w->mapFromGlobal(onto->mapToGlobal(QPoint(onto->width() / 2, onto->height() / 2 + dy)));
        QTest::mouseRelease(w, Qt::LeftButton, {}, last);
        settle();
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    };
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{20, 30, 40}));
    ASSERT_TRUE(row(20));
    drag(row(40), row(20), -row(20)->height() / 2 - 2); // above Bob
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{40, 20, 30}));
    ASSERT_TRUE(row(30));
    drag(row(40), row(30), row(30)->height() / 2 + 2); // under Carol
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{20, 30, 40}));
    ASSERT_TRUE(row(30));
    QTest::mouseClick(row(30), Qt::LeftButton);
    settle();
    EXPECT_EQ(ids(order->members()), (std::vector<uint64_t>{20, 30, 40})) << "a click moves nothing";
    EXPECT_FALSE(order->findChild<QWidget*>("flow.members.up"));
    grab(window.get(), "callflow-member-order-drag");
}

// The member order is built once: a move keeps the list where it was scrolled to.
TEST_F(MemberOrderTests, AMoveKeepsTheListWhereItWasScrolledTo)
{
    std::vector<uint64_t> many;
    for (uint64_t id = 100; id < 114; ++id) {
        people.people.push_back({id, "Member " + std::to_string(id), ""});
        many.push_back(id);
    }
    people.install(ctx());
    auto* order = IVRGroupMembersSortSelector::show(ctx(), 500, contacts(many), [] {}, std::nullopt);
    settle();
    ASSERT_EQ(http().sent.size(), 1u);
    http().sent[0]->answer(200, R"({"retcode":0,"group_members":[]})");
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    QPointer<QScrollArea> area = order->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "fourteen members scroll";
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QPointer<QWidget> last = order->findChild<QWidget*>("flow.members.row.113");
    ASSERT_TRUE(last);
    order->move(13, 12);
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(many.size(), order->members().size());
    EXPECT_EQ(order->members()[12]->userId(), 113u);
    ASSERT_TRUE(area) << "the list was not made again";
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << "the list stays where it was scrolled to";
    EXPECT_TRUE(last) << "the moved row is the same row";
    grab(window.get(), "callflow-member-order-scrolled");
}

// The selector is built once: a contact-list change leaves a card that is being pressed in
// place, so the press still chooses; the choice changes only the cards whose look changed.
TEST_F(MemberOrderTests, AContactChangeKeepsAPressedCardAndAChoiceKeepsTheRows)
{
    IvrPreset starting;
    starting.id = "one_number";
    auto* selector = IvrCallFlowSelector::show(ctx(), starting, [](const IvrPreset&) {});
    settle();
    QPointer<QWidget> card = selector->findChild<QWidget*>("flow.presets.ring_cell");
    ASSERT_TRUE(card);
    QPointer<QWidget> area2 = selector->findChild<QWidget*>("flow.presets.rows");
    QTest::mousePress(card, Qt::LeftButton, {}, card->rect().center());
    ASSERT_TRUE(selector->listensToContacts);
    selector->onContactChanged(nullptr);
    settle();
    ASSERT_TRUE(card) << "a contact change leaves the pressed card in place";
    EXPECT_TRUE(area2);
    QTest::mouseRelease(card, Qt::LeftButton, {}, card->rect().center());
    settle();
    EXPECT_EQ(selector->selection().working().id, "ring_cell") << "the press chose its kind";
    EXPECT_TRUE(selector->findChild<QWidget*>("flow.presets.apply")) << "apply shows for the new choice";
    auto* chosen = selector->findChild<QWidget*>("flow.presets.ring_cell");
    ASSERT_TRUE(chosen);
    auto* chosenCard = dynamic_cast<Tallik::CallFlow::CallFlow*>(chosen);
    ASSERT_TRUE(chosenCard);
    EXPECT_TRUE(chosenCard->selected());
    auto* before = selector->findChild<QWidget*>("flow.presets.one_number");
    ASSERT_TRUE(before);
    auto* beforeCard = dynamic_cast<Tallik::CallFlow::CallFlow*>(before);
    ASSERT_TRUE(beforeCard);
    EXPECT_FALSE(beforeCard->selected());
    EXPECT_EQ(area2, selector->findChild<QWidget*>("flow.presets.rows")) << "the rows' area stays";
    grab(window.get(), "callflow-presets-chosen-in-place");
}
