/*
 * Drives the contacts picker widget against faked contact data and checks what it shows and what
 * ends up in its model. GeneralPicker fills the address book through rows, builds a picker over
 * one shared selector model, taps rows by index and then reads the selection back from the model
 * rather than from the widget. Because that model outlives the individual pickers, several tests
 * rebuild the widget to see what it carries over: search text, scroll offset, filter and
 * selection. Rows have to be set before picker() is called, and settle() runs before geometry,
 * visibility or widget identity is examined after a change. PickerWithoutClient covers the one
 * case that must start with no client.
 */
#include "Contacts/ContactsFixture.h"
#include "TKDFake/Objects.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using Tallik::Contacts::ContactsPickerWidget;
using TKD::Zaz::ZazContactsSelectorModel;

namespace {

class GeneralPicker : public Contacts::ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        model = std::make_shared<ZazContactsSelectorModel>(ctx());
    }
    // Builds a fresh picker in the test area and returns it shown and settled. The previous picker
    // is deleted here, so a pointer from an earlier call is dangling afterwards. Options are taken
    // by value, so a test can pass the same object again and its own copy stays as it was.
    ContactsPickerWidget* picker(ContactsPickerWidget::Options o = {})
    {
        // A caller may bring its own model; otherwise pickers of one test share the fixture's, and
        // a selection made in one is still there in the next.
        if (!o.model) o.model = model;
        // Replaces any onModelChanged the caller set. The counter is not reset between pickers, so
        // it adds up over the whole test.
        o.onModelChanged = [this](const ContactsPickerWidget::Model&) { ++changes; };
        // The old picker goes before the new one exists, so two pickers never work on the shared
        // model at once. On the first call the pointer is null and delete does nothing.
        delete m_picker;
        m_picker = new ContactsPickerWidget(ctx(), std::move(o), &area());
        m_picker->setGeometry(0, 0, 450, 600);
        onWhite(*m_picker);
        m_picker->show();
        settle();
        return m_picker;
    }
    void TearDown() override
    {
        // The picker is a child of area(), so it is deleted before the base fixture tears down;
        // were its parent destroyed first, Qt would delete it too and this pointer would dangle.
        delete m_picker;
        ContactsFixture::TearDown();
    }
    // Text of the warning title, or an empty string when there is no such label or it is hidden.
    // The grab makes Qt paint the tree before the lines are read, and joining them with spaces
    // makes the result independent of where the title wraps.
    QString warning()
    {
        clock().advance(0);
        root()->grab();
        clock().advance(0);
        auto* label = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(root(), "warningTitle");
        return label && label->isVisible() ? label->shownLines().join(" ") : QString();
    }
    std::vector<uint64_t> chosen() const { return model->selectedUIDs(); }

    std::shared_ptr<ZazContactsSelectorModel> model;
    int changes = 0;

private:
    ContactsPickerWidget* m_picker = nullptr;
};

} // namespace

TEST_F(GeneralPicker, TheFirstRowOfEachLetterShowsTheLetterAndLaterRowsDoNot)
{
    rows = {{.name = "Alex", .uid = 10},
            {.name = "Anna", .uid = 11},
            {.name = "Bob", .uid = 12},
            {.name = "Bruno", .uid = 13},
            {.name = "Cy", .uid = 14}};
    // The letter column of each row from the top, "-" for a row without one.
    auto letters = [](ContactsPickerWidget* p) {
        // findChildren() returns widgets in object tree order, which need not be the order on
        // screen, so the rows are sorted by their y position within the picker.
        QList<QWidget*> shown = p->list()->findChildren<QWidget*>("contactRow");
        std::sort(shown.begin(), shown.end(),
                  [p](QWidget* a, QWidget* b) { return a->mapTo(p, QPoint()).y() < b->mapTo(p, QPoint()).y(); });
        QStringList out;
        for (QWidget* row : shown) {
            auto* letter = row->findChild<QLabel*>("abcLetter");
            // Three cases are kept apart: no letter label at all gives "-", a visible one gives
            // its text, which is empty on later rows of a letter, and a hidden one gives "hidden".
            out << (!letter ? QString("-") : letter->isVisible() ? letter->text() : QString("hidden"));
        }
        return out;
    };
    EXPECT_EQ(letters(picker()), QStringList({"A", "", "B", "", "C"}));
    EXPECT_EQ(letters(picker({.abcGroup = false})), QStringList({"-", "-", "-", "-", "-"}));
    ContactsPickerWidget::Options noBoxes;
    noBoxes.showCheckBox = false;
    EXPECT_EQ(letters(picker(std::move(noBoxes))), QStringList({"A", "", "B", "", "C"}));
}

// Every tap builds the rows anew; the list stays where the user scrolled it.
TEST_F(GeneralPicker, ATapKeepsTheListWhereItWasScrolled)
{
    rows.clear();
    // The two-digit padding makes alphabetical order equal numeric order: "Person 00" to "Person
    // 59" have uids 100 to 159, so row 35 is uid 135.
    for (int i = 0; i < 60; ++i)
        rows.push_back({.name = QString("Person %1").arg(i, 2, 10, QChar('0')).toStdString(), .uid = uint64_t(100 + i)});
    auto* p = picker();
    QScrollBar* bar = p->list()->verticalScrollBar();
    const int offset = 30 * Tallik::Contacts::CntList::kRowHeight;
    // Without enough rows the scroll bar would clamp the value set next, and the later comparisons
    // would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), offset);
    bar->setValue(offset);
    p->tapRow(35);
    settle();
    EXPECT_EQ(chosen(), (std::vector<uint64_t>{135}));
    EXPECT_EQ(bar->value(), offset);
    EXPECT_EQ(model->scrollOffset, offset);
    grab(*p, "contacts-picker-scrolled-after-tap");
}

TEST_F(GeneralPicker, TheLimitRefusesOneMoreAndZeroNeverRefuses)
{
    rows.reserve(21);
    for (int i = 0; i < 21; ++i)
        rows.push_back({.name = "P" + std::to_string(100 + i), .uid = static_cast<uint64_t>(100 + i)});
    auto* p = picker();
    // Each tap hits a different contact. Taps 0 to 19 fill the default limit of 20, and the last
    // one is refused with the warning.
    for (uint32_t i = 0; i < 21; ++i) p->tapRow(i);
    EXPECT_EQ(chosen().size(), 20u);
    EXPECT_EQ(warning(), "Limit exceeded");
    EXPECT_EQ(ContactsPickerWidget::limitWarning(20), "You can select at last 20 contacts at once");

    // The next picker shares this model. Without the clear, the first 20 taps would remove
    // contacts already chosen instead of adding them.
    model->clear();
    ContactsPickerWidget::Options unlimited;
    unlimited.limit = 0;
    p = picker(unlimited);
    for (uint32_t i = 0; i < 21; ++i) p->tapRow(i);
    EXPECT_EQ(chosen().size(), 21u);
}

TEST_F(GeneralPicker, SingleModeReplacesAndATapOnAChosenContactRemovesIt)
{
    rows = {{.name = "Anna", .uid = 41}, {.name = "Bob", .uid = 42}};
    ContactsPickerWidget::Options single;
    single.singleMode = true;
    single.limit = 1;
    auto* p = picker(single);
    p->tapRow(0);
    p->tapRow(1);
    EXPECT_EQ(chosen(), (std::vector<uint64_t>{42}));
    p->tapRow(1);
    EXPECT_TRUE(chosen().empty());
    // Each tap counts as one change: 41 is chosen, 42 replaces it, 42 is removed. The replacement
    // is reported once, not as a removal plus an addition.
    EXPECT_EQ(changes, 3);
}

TEST_F(GeneralPicker, ATelephoneContactWithSeveralNumbersOpensTheNumberChooser)
{
    rows = {{.name = "Plumber",
             .numbers = 2,
             .number = "+1 555 0100",
             .abId = 9,
             .phones = {"+1 555 0100", "+1 555 0111"}}};
    auto* p = picker();
    p->tapRow(0);
    settle();
    const auto& items = ctx().single<Tallik::Widgets::OverlayLayer>().items();
    // The overlay holds items of various dialogs, so the chooser is recognised by its widget's
    // type.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) {
        return dynamic_cast<Tallik::Widgets::ContactPhoneSelector*>(item->widget()) != nullptr;
    })) << "the chooser is a dialog of the overlay";
    EXPECT_TRUE(chosen().empty()) << "the chooser adds the numbers itself";
}

TEST_F(GeneralPicker, ResolvingNumbersWarnsForATelephoneContactWithoutANumber)
{
    // The first contact has an address-book id but neither a uid nor a number, so there is nothing
    // to resolve; the second has a uid and needs no resolving.
    rows = {{.name = "Nobody", .numbers = 0, .abId = 9}, {.name = "Anna", .uid = 41}};
    ContactsPickerWidget::Options resolve;
    resolve.resolveNumbers = true;
    auto* p = picker(resolve);
    p->tapRow(0);
    EXPECT_TRUE(chosen().empty());
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(ctx())) << "the not-available warning";
    p->tapRow(1);
    EXPECT_EQ(chosen(), (std::vector<uint64_t>{41})) << "a service user at once with its own id";
}

TEST_F(GeneralPicker, APersonChosenInOneRowIsChosenInEveryRowOfThem)
{
    rows = {{.name = "Anna", .uid = 41, .abId = 5},
            {.name = "Anna (book)", .uid = 41, .abId = 5},
            {.name = "Bob", .uid = 42}};
    auto* p = picker();
    p->tapRow(0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model->testContact(*contactOf(1))) << "the same address-book id";
    p->tapRow(1);
    EXPECT_TRUE(chosen().empty()) << "a tap on the other row removes that person";
    EXPECT_EQ(changes, 2);
}

TEST_F(GeneralPicker, NextShowsOnlyWithASelectionAndTheModelCarriesTextPositionAndFilter)
{
    // All thirty names, P100 to P129, begin with "P1", so the search used further down still fits
    // every row and the list stays long enough to scroll.
    rows.reserve(30);
    for (int i = 0; i < 30; ++i)
        rows.push_back({.name = "P" + std::to_string(100 + i), .uid = static_cast<uint64_t>(100 + i)});
    int nexts = 0;
    ContactsPickerWidget::Options o;
    o.withNextButton = true;
    o.onNextCLicked = [&](const ContactsPickerWidget::Model&) { ++nexts; };
    auto* p = picker(o);
    EXPECT_EQ(p->nextButton(), nullptr);
    p->tapRow(0);
    ASSERT_NE(p->nextButton(), nullptr);
    // QRect::right() is left + width - 1, so a 10 pixel margin in a 450 wide picker puts the
    // button's last pixel column at 439.
    EXPECT_EQ(p->nextButton()->geometry().right(), 450 - 10 - 1);
    clickOn(p->nextButton());
    EXPECT_EQ(nexts, 1);
    p->tapRow(0);
    EXPECT_EQ(p->nextButton(), nullptr) << "gone with the last entry";

    p->tapRow(2);
    p->setSearchText("P1");
    settle();
    p->list()->verticalScrollBar()->setValue(40);
    o.model = model;
    p = picker(o);
    EXPECT_EQ(model->searchText, "P1");
    EXPECT_EQ(filterText, "P1") << "the new picker's filter starts with the saved text";
    EXPECT_EQ(model->scrollOffset, 40);
    settle();
    EXPECT_EQ(p->list()->verticalScrollBar()->value(), 40) << "the new picker's list starts at the saved place";
    // Read again after settling: laying out the new list must not write its initial position over
    // the saved one.
    EXPECT_EQ(model->scrollOffset, 40);
    EXPECT_EQ(chosen(), (std::vector<uint64_t>{102}));

    // A filter the model owns outlives its pickers.
    model->filter = ContactsPickerWidget::createFilter(ctx());
    ASSERT_TRUE(model->filter);
    p = picker(o);
    EXPECT_EQ(p->filter(), model->filter);
    // Counted only now, because the call above also deleted the earlier picker, which had no
    // filter from the model. From here on, the only filter that replacing the picker could destroy
    // is the model's.
    const size_t destroyed = argsOf("tkd_zaz_cnf_destroy").size();
    picker(o);
    EXPECT_EQ(argsOf("tkd_zaz_cnf_destroy").size(), destroyed);
    grabArea("contacts-picker-widget");
}

TEST_F(GeneralPicker, ANumberTypedTheLocalWayIsSearchedInItsInternationalForm)
{
    // The user's own number is a US one.
    static int user = 0, card = 0;
    // The fakes only need distinct non-null addresses as handles. The two ints are static so that
    // lambdas without captures can return them.
    TKD_FAKE_ON(tkd_zaz_per_user, [](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_user_makeContactInfo, [](void*) -> void* { return &card; });
    TKD_FAKE_ON(tkd_zaz_cni_info, [](void*) {
        tkd_zaz_ContactInfo r{};
        r.userId = 1;
        r.numbersCount = 1;
        return r;
    });
    TKD_FAKE_ON(tkd_zaz_cni_number, [](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.e164 = TKDFake::Core::instance().make<TKDFake::Other>().view("+12025550100");
        return n;
    });
    auto* p = picker();
    p->setSearchText("2025550158");
    // The own number starts with +1, so ten digits typed without a plus are read as a national
    // number: 2025550158 becomes +1 2025550158. Text that is no number, like "Gus" below, passes
    // unchanged.
    EXPECT_EQ(filterText, "+12025550158") << "not +20 25550158";
    p->setSearchText("Gus");
    EXPECT_EQ(filterText, "Gus");
    p->setSearchText("202 555 0158");
    EXPECT_EQ(filterText, "+12025550158");
    // A new picker on the model starts from the saved text, searched the same way.
    picker();
    EXPECT_EQ(model->searchText, "202 555 0158") << "the model keeps what was typed";
    EXPECT_EQ(filterText, "+12025550158");
}

namespace {

// Derives from the plain UI fixture instead of ContactsFixture, so no client is set up; the test
// asserts that before relying on it.
class PickerWithoutClient : public UiSupport::UiFixture {};

} // namespace

TEST_F(PickerWithoutClient, AWindowWithoutAClientPicksFromTheSecondClientsMainList)
{
    ASSERT_EQ(TKD::Zaz::ZazState::of(ctx()).client(), nullptr);
    EXPECT_EQ(ContactsPickerWidget::contactsList(ctx()), nullptr) << "nothing before the second client starts";
    static int client2 = 0, contacts = 0;
    TKD_FAKE_ON(tkd_zaz_cli2_create, [] { return reinterpret_cast<tkd_zaz_cli2*>(&client2); });
    TKD_FAKE_ON(tkd_zaz_cli2_contacts,
                [](tkd_zaz_cli2*, uint64_t) { return reinterpret_cast<tkd_zaz_cnl*>(&contacts); });
    // The fakes above have to be installed before this call, as the contact list is expected to
    // turn from null to available across it.
    TKD::Zaz::ZazClient2::instance(ctx()).init();
    const auto list = ContactsPickerWidget::contactsList(ctx());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, TKD::Zaz::ZazClient2::instance(ctx()).personaContacts(0)) << "the main list";
}

TEST_F(GeneralPicker, TheFiltersEventsKeepEveryPartThatStillShowsTheSame)
{
    rows = {{.name = "Anna", .uid = 41}, {.name = "Bob", .uid = 42}, {.name = "Cy", .uid = 43}};
    ContactsPickerWidget::Options o;
    o.withNextButton = true;
    o.onNextCLicked = [](const ContactsPickerWidget::Model&) {};
    auto* p = picker(o);
    p->tapRow(1);
    settle();
    // The parts as shown, from the top: the rows, then the chips, the mode selector and Next.
    auto shownRows = [p] {
        QList<QWidget*> out = p->list()->findChildren<QWidget*>("contactRow");
        // Hidden rows are dropped, so only the rows on screen are compared.
        out.erase(std::remove_if(out.begin(), out.end(), [](QWidget* w) { return !w->isVisible(); }), out.end());
        std::sort(out.begin(), out.end(),
                  [p](QWidget* a, QWidget* b) { return a->mapTo(p, QPoint()).y() < b->mapTo(p, QPoint()).y(); });
        return out;
    };
    auto shown = [p](const char* name) -> QWidget* {
        for (QWidget* w : p->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    };
    auto chips = [shown] { return shown("selectedContacts"); };
    auto mode = [shown] { return shown("contactsModeSelector"); };
    const QList<QWidget*> before = shownRows();
    ASSERT_EQ(before.size(), 3);
    // QPointer turns null when its widget is destroyed. A plain pointer could match a new widget
    // that happened to be allocated at the same address and make a rebuilt part look kept.
    QPointer<QWidget> next = p->nextButton(), chipsBefore = chips(), modeBefore = mode();
    ASSERT_TRUE(next && chipsBefore && modeBefore);

    p->filter()->onListUpdated();
    settle();
    // Compares widget pointers, not texts: the very same row objects must still be there in the
    // same order.
    EXPECT_EQ(shownRows(), before) << "a press or hover on a row outlasts an event that changes nothing";
    EXPECT_EQ(p->nextButton(), next.data());
    EXPECT_EQ(chips(), chipsBefore.data());
    EXPECT_EQ(mode(), modeBefore.data());

    // The contact's short info as the core answers it now.
    auto* anna = static_cast<TKDFake::Contact*>(static_cast<TKDFake::Object*>(static_cast<void*>(contactOf(0)->handle())));
    // Changes only what the fake core answers; the picker learns of it from the list event that
    // follows, and then only Anna's row may be replaced.
    anna->info.name = anna->view("Annabel");
    p->filter()->onListUpdated();
    settle();
    QList<QWidget*> now = shownRows();
    ASSERT_EQ(now.size(), 3);
    EXPECT_NE(now[0], before[0]) << "the renamed contact's row shows the new name";
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(now[0], "rowTitle")->text(), "Annabel");
    EXPECT_EQ(now[1], before[1]);
    EXPECT_EQ(now[2], before[2]);

    // Row 1 stays chosen, so its widget is kept, while row 2 gains a check. Next was visible
    // already and stays the same button, whereas the chips go from one entry to two.
    p->tapRow(2);
    settle();
    now = shownRows();
    EXPECT_EQ(now[1], before[1]);
    EXPECT_NE(now[2], before[2]) << "the tapped row shows its new check";
    EXPECT_EQ(chosen(), (std::vector<uint64_t>{42, 43}));
    EXPECT_NE(chips(), chipsBefore.data()) << "the chips show the new entry";
    EXPECT_EQ(p->nextButton(), next.data());
    grabArea("contacts-picker-kept-rows");
}
