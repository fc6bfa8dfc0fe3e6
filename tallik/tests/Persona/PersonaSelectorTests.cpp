/*
 * Checks the two ways to pick a persona: the popup under the header, which changes the session,
 * and the drop-down selector, which hands the choice to a callback and leaves the session alone.
 * Most tests start the session, open the popup through the header, click a part found by its
 * object name, and then look at the session, the hooks, the log and the number of open overlay
 * items. Object names end in a uid or an E.164 number, so they depend on the data set up for the
 * personas. Test data is added before start().
 */
#include "PersonaFixture.h"
#include "TKD/TkdSubscription.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Widgets/Layout/FitScrollArea.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"
#include "Tallik/Widgets/Persona/PersonaNumberPopup.h"
#include "Tallik/Widgets/Persona/PersonaSelector.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QBoxLayout>

#include <memory>

using namespace Tallik::Widgets;

namespace {

class PersonaSelectorTest : public PersonaFixture {
protected:
    // Runs after the base SetUp and before the tests call start(), so the session sees a third
    // persona without numbers, a verified persona 200 and a repeated number for persona 100.
    void SetUp() override
    {
        PersonaFixture::SetUp();
        addPersona(300, "Cid", {});
        contactFlags[200] = 2;
        // Persona 100's second number has the same E.164 form as its first.
        details[100].push_back({"15550001", "+1 (555) 0001", "US"});
        // The number goes into the account's list as well as into the details, so both sources
        // hold the repeated entry.
        account.personas[0].numbers.push_back("15550001");
    }
    PersonaHeader* header()
    {
        if (!m_header) {
            m_header = new PersonaHeader(*ctx, nullptr, root());
            m_header->setGeometry(0, 0, 360, 70);
            m_header->show();
        }
        return m_header;
    }
    // Opens the popup the way the header does and expects it to be the one open item, so an
    // earlier popup must be closed before this is called again.
    QWidget* openPopup()
    {
        header()->_showSelector();
        EXPECT_EQ(items(), 1u);
        turn();
        return topItem();
    }
    // Gives the names of the number lines that hold a check mark. Two lines for the same E.164
    // form have the same name and appear twice in the result.
    QStringList checked(QWidget* popup, const QString& persona)
    {
        QStringList out;
        // The mark's own name, "numberChecked", also starts with "number", so it is left out by
        // name before a line is searched for a mark inside it.
        for (QWidget* line : find(popup, persona)->findChildren<QWidget*>())
            if (line->objectName().startsWith("number") && line->objectName() != "numberChecked" &&
                find(line, "numberChecked"))
                out << line->objectName();
        return out;
    }
    PersonaHeader* m_header = nullptr;
};

TEST_F(PersonaSelectorTest, TheCheckMarksEveryNumberWithTheSelectedE164)
{
    start();
    QWidget* popup = openPopup();
    // Selection is compared by E.164 form, so both lines with 15550001 are checked although their
    // display texts differ. Persona 100's line for 4930123 stays unchecked.
    EXPECT_EQ(checked(popup, "persona_100"), (QStringList{"number_15550001", "number_15550001"}));
    EXPECT_TRUE(checked(popup, "persona_200").isEmpty());
    EXPECT_NE(find(popup, "persona_300"), nullptr);
    EXPECT_EQ(find(find(popup, "persona_100"), "verifiedMark"), nullptr);
    EXPECT_NE(find(find(popup, "persona_200"), "verifiedMark"), nullptr);
    EXPECT_EQ(find(find(popup, "persona_300"), "numberChecked"), nullptr)
        << "another persona without numbers shows no check";
    grab(*popup, "popup_personas");
}

TEST_F(PersonaSelectorTest, TheVerifiedMarkFollowsTheNameRightAfterIt)
{
    start();
    const auto markAfterName = [](QWidget* line) {
        // Applies the layout at once, so the positions measured below are valid without waiting
        // for events.
        line->layout()->activate();
        auto* text = childOf<FadeText>(line);
        QWidget* mark = line->findChild<QWidget*>("verifiedMark");
        EXPECT_NE(text, nullptr);
        EXPECT_NE(mark, nullptr);
        // The expectations above do not stop the lambda, so it leaves here before using a null
        // pointer. The -1 equals neither of the expected gaps, 5 and 4.
        if (!text || !mark) return -1;
        EXPECT_EQ(text->width(), text->sizeHint().width()) << "as wide as the name";
        // Distance from the right edge of the text to the left edge of the mark, both in the
        // line's coordinates: a text ending at 40 with a mark starting at 45 gives 5.
        return mark->mapTo(line, QPoint(0, 0)).x() - text->mapTo(line, QPoint(text->width(), 0)).x();
    };
    EXPECT_EQ(markAfterName(find(openPopup(), "personaName_200")), 5) << "the popup's name line";
    std::unique_ptr<QWidget> name(PersonaSelector::userName(*ctx, true, "Bob"));
    // Much wider than "Bob" needs, so a text that stretched with the line would carry the mark
    // away from the name and fail the check.
    name->resize(300, 32);
    name->show();
    EXPECT_EQ(markAfterName(name.get()), 4) << "the drop-down's name line";
}

TEST_F(PersonaSelectorTest, SelectedPersonaWithoutNumbersIsCheckedOnNoNumber)
{
    start();
    // With persona 300 selected its "No number" line gets the check; while another persona is
    // selected the same line has none, as the first test shows.
    session->selectPersonaWithNumber(300, std::nullopt);
    QWidget* popup = openPopup();
    QWidget* none = find(find(popup, "persona_300"), "noNumber");
    ASSERT_NE(none, nullptr);
    EXPECT_NE(find(none, "numberChecked"), nullptr);
}

TEST_F(PersonaSelectorTest, NameSelectsTheFirstNumberAndANumberLineItself)
{
    start();
    clickOn(find(openPopup(), "personaName_200"));
    EXPECT_EQ(session->persona()->uid(), 200u);
    ASSERT_TRUE(session->selectedNumber().has_value());
    // Clicking the name picked the first of persona 200's numbers without a number line being
    // touched.
    EXPECT_EQ(session->selectedNumber()->e164, "15550003");
    EXPECT_EQ(items(), 0u) << "the popup closed";

    // Persona 200 is selected at this point, so a click on one of persona 100's numbers has to
    // change both persona and number.
    clickOn(find(openPopup(), "number_4930123"));
    EXPECT_EQ(session->persona()->uid(), 100u);
    EXPECT_EQ(session->selectedNumber()->display, "+49 30 123");
    EXPECT_EQ(items(), 0u);

    // The avatar selects like the name does; with no numbers to choose from, the session is left
    // without one.
    clickOn(find(openPopup(), "personaAvatar_300"));
    EXPECT_EQ(session->persona()->uid(), 300u);
    EXPECT_FALSE(session->selectedNumber().has_value());
}

TEST_F(PersonaSelectorTest, SelectedChatStaysOnlyForTheSamePersona)
{
    start();
    int chatHandle = 0;
    // The chat is identified by the address of a local, so the test needs no real chat behind it.
    auto chat = TKD::Zaz::ZazChat::byImpl(*ctx, TKDFake::Handle{&chatHandle});
    TKD::Zaz::ZazState::of(*ctx).selectChat(chat);
    // Goes first because persona 100 is still selected: only the number changes and the chat has
    // to stay. The name click after it changes the persona and must clear the chat.
    clickOn(find(openPopup(), "number_4930123"));
    EXPECT_EQ(TKD::Zaz::ZazState::of(*ctx).selectedChat(), chat) << "same persona, other number";
    clickOn(find(openPopup(), "personaName_200"));
    EXPECT_EQ(TKD::Zaz::ZazState::of(*ctx).selectedChat(), nullptr);
}

TEST_F(PersonaSelectorTest, UnknownPersonaIsLoggedAndThePopupCloses)
{
    start();
    openPopup();
    // Called directly because the popup has no line for an unknown uid. The popup closes even
    // though the selection stays with persona 100.
    PersonaNumberPopup::selectPersona(*ctx, 999, std::nullopt);
    EXPECT_TRUE(logged("panic Try select unknown persona 999"));
    EXPECT_EQ(session->persona()->uid(), 100u);
    EXPECT_EQ(items(), 0u);
}

TEST_F(PersonaSelectorTest, ArrowWithoutLoadedSubscriptionLogsAndStays)
{
    start();
    int opened = 0;
    PersonaHooks::of(*ctx).openSubscription = [&](const TKD::TkdSubscription&) { ++opened; };
    // No subscription is set up for persona 200, so the hook must not run and, unlike after a
    // successful click, the popup stays open.
    clickOn(find(openPopup(), "personaArrow_200"));
    EXPECT_TRUE(logged("error Subscription for persona 200 not found"));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(items(), 1u);
}

TEST_F(PersonaSelectorTest, ArrowOpensALoadedSubscriptionAndCloses)
{
    subscriptions = {{200, true}};
    start();
    std::vector<uint64_t> opened;
    PersonaHooks::of(*ctx).openSubscription = [&](const TKD::TkdSubscription& s) {
        opened.push_back(s.subscriptionId);
    };
    clickOn(find(openPopup(), "personaArrow_200"));
    EXPECT_EQ(opened, std::vector<uint64_t>{200});
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(session->persona()->uid(), 100u) << "the arrow selects nothing";
}

TEST_F(PersonaSelectorTest, NumberManagementOpensTheManagerAndCloses)
{
    start();
    int shown = 0;
    PersonaHooks::of(*ctx).showPhoneNumberManager = [&] { ++shown; };
    clickOn(find(openPopup(), "numberManagement"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(items(), 0u);
}

TEST_F(PersonaSelectorTest, PopupAlertsAndPlaceUnderTheHeader)
{
    start();
    // Raised before the popup is opened, so the popup finds the alert when it is built. Persona
    // 100 has none and gets no badge at all instead of one showing zero.
    client().findPersona(200)->onNewUnreadChat();
    QWidget* popup = openPopup();
    auto* badge = find<UnreadBadge>(popup, "personaAlerts_200");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->alerts(), 1);
    EXPECT_EQ(find(popup, "personaAlerts_100"), nullptr);
    turn();
    // The header lies at (0, 0) and is 70 px high, so the popup begins at y = 70.
    EXPECT_EQ(popup->geometry().topLeft(), QPoint(0, 70)) << "directly under the header";
    EXPECT_EQ(popup->width(), 360) << "the header's width";
}

TEST_F(PersonaSelectorTest, NumberLinesPadTheNumberAndLinesTakeTheStylesLineHeights)
{
    start();
    QWidget* popup = openPopup();
    QWidget* line = find(find(popup, "persona_200"), "number_15550003");
    ASSERT_NE(line, nullptr);
    line->layout()->activate();
    QWidget* flag = find(line, "flag_us");
    FadeText* number = nullptr;
    // The number's text is found by its content, so other texts in the line cannot be taken for
    // it.
    for (auto* t : childrenOf<FadeText>(line))
        if (t->text() == "+1 555-0003") number = t;
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(flag->x(), 0) << "the line itself has no padding";
    // The flag fills 0 to 16 and the number's own padding adds 8, so the text begins at x = 24;
    // the 2 is its padding from the top.
    EXPECT_EQ(number->mapTo(line, QPoint(0, 0)), QPoint(16 + 8, 2)) << "the number is padded 8 across, 2 down";
    EXPECT_EQ(number->height(), 20) << "14 px at line height 1.4285714";
    // Direct children only, so that a text nested deeper in the line is not measured instead.
    auto* none = childOf<FadeText>(find(find(popup, "persona_300"), "noNumber"), QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->height(), 20);
    auto* name = childOf<FadeText>(find(popup, "personaName_200"), QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->height(), 32) << "20 px at line height 1.6";
    std::unique_ptr<QWidget> selectorName(PersonaSelector::userName(*ctx, false, "Ann"));
    EXPECT_EQ(selectorName->sizeHint().height(), 32);
}

TEST_F(PersonaSelectorTest, ThePopupKeepsInsideTheWindowUnderAnAnchorBelowIt)
{
    start();
    header()->move(0, 650); // the window is 600 high
    header()->_showSelector();
    turn();
    ASSERT_EQ(items(), 1u);
    // The header's lower edge is at 650 + 70 = 720, outside the window. The popup's top is held at
    // 590, so 10 px of it stay within reach.
    EXPECT_EQ(topItem()->geometry().top(), 600 - 10) << "the kind's bottom rule";
}

TEST_F(PersonaSelectorTest, ManyPersonasScrollAboveTheWindowsBottom)
{
    // Twenty more personas make the list taller than the window, which forces the popup to its
    // height limit.
    for (uint64_t uid = 400; uid < 420; ++uid) addPersona(uid, "P" + std::to_string(uid), {});
    start();
    QWidget* popup = openPopup();
    turn();
    // QRect::bottom() is the last pixel row, so + 1 gives the edge: 600 - 32 = 568.
    EXPECT_EQ(popup->geometry().bottom() + 1, 600 - 32);
}

TEST_F(PersonaSelectorTest, DropDownListsPersonasAndHandsTheChoiceOver)
{
    start();
    std::shared_ptr<TKD::Zaz::ZazPersona> chosen;
    QWidget* box = PersonaSelector::build(*ctx, client().mainPersona(), [&](const auto& p) { chosen = p; });
    // setParent() hides a widget, so the box has to be shown explicitly afterwards.
    box->setParent(root());
    box->setGeometry(20, 20, 300, 70);
    box->show();
    EXPECT_NE(find(box, "personaSelectorName"), nullptr);
    grab(*box, "persona_selector");
    clickOn(box);
    turn();
    ASSERT_EQ(items(), 1u);
    QWidget* list = topItem();
    EXPECT_NE(find(list, "personaLine_100"), nullptr) << "the current persona is listed too";
    EXPECT_LE(find<FitScrollArea>(list, "personaListScroll")->maximumHeight(), PersonaSelector::kListMaxHeight);
    clickOn(find(list, "personaLine_200"));
    // The callback has already run when the click returns; it stores the persona in chosen, while
    // the session keeps persona 100.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->uid(), 200u);
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(session->persona()->uid(), 100u) << "the selector changes nothing in the session";
}

} // namespace
