/*
 * Drives the dial pad, its text rules and the dialler page with real Qt mouse and key events,
 * against fake bridges. The Dialer tests work in window 1's context: a pad is built, keys are
 * pressed, and the outcome is read from the pad's text, the recorded bridge calls or the list of
 * started calls. The DialerResults tests fill a contact list first, type a 5 and look at the rows
 * above the pad. The last dialled number, the contact search and the Phone tab's page stack are
 * reached through the context, not the widget, so they outlast a single pad or page. Time moves by
 * a manual clock.
 */
#include "CallsFixture.h"
#include "Contacts/ContactsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialKey.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/DialRules.h"
#include "Tallik/Calls/DialerWidget.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <vector>

using Tallik::Calls::DialInput;
using Tallik::Calls::DialKey;
using Tallik::Calls::DialPad;
using Tallik::Calls::DialRules;

namespace CallsTest {

// Set-up for the pad itself: finding keys, putting a call in progress, and arming the fake so that
// a dialled call succeeds.
class Dialer : public CallsFixture {
protected:
    // Keys are found by object name, "dialKey" plus the character, so "5" looks for "dialKey5" and
    // "*" for "dialKey*".
    DialKey* key(QWidget& pad, const QString& digit)
    {
        return Tallik::Widgets::childOf<DialKey>(pad, "dialKey" + digit);
    }
    // The manual clock stands still between press and release, so a tap cannot grow into a long
    // press.
    void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A joined (5) or joining (4) call of the fake bridges as the session's active call.
    std::shared_ptr<TKD::TkdCallSessionImpl> activeCall(uint32_t status)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
        // The status is set on the fake before the session object wraps it, so the wrapper starts
        // out with it.
        c.state.status = status;
        auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
        session->setActiveCall(call, false);
        return call;
    }
    // The session calls from own, and the next call asked for starts.
    void startsNextCall(const QString& own)
    {
        // Both halves are needed before a tap on the call button can succeed: an own number to
        // call from, and a prepared session for the fake to hand out. Tests that dial several
        // times call this again before each one.
        TKD::Zaz::ZazPhoneNumberInfo number;
        number.e164 = own;
        session->selectPersonaWithNumber(100, number);
        // Raised before use, so the first prepared call gets id 201, the next 202, and no two
        // share an object or session id.
        ++nextCall;
        calls->next = TKD::TkdCallSessionImpl::fromPtr(*ctx, world->make(nextCall, nextCall).handle());
    }
    // What the pad's change callback received, in order, one entry for each report.
    std::vector<std::string> reported;
    uint32_t nextCall = 200;
};

TEST_F(Dialer, TheInputKeepsOnlyDialCharacters)
{
    // Characters outside the dial set are dropped where they stand and the rest keep their order:
    // "1a2b" loses its letters and becomes "12", while "*12#" passes unchanged.
    const struct {
        const char* in;
        const char* kept;
    } cases[] = {{"+1 (555) 010-99", "+155501099"}, {"abc", ""}, {"*12#", "*12#"}, {"1a2b", "12"}};
    for (const auto& c : cases) EXPECT_EQ(DialRules::filter(c.in), c.kept) << c.in;
    // A character without a tone gives an empty string, which a caller can test before sending.
    EXPECT_EQ(DialRules::dtmfChar("a"), "");
    EXPECT_EQ(DialRules::dtmfChar("#"), "#");
}

TEST_F(Dialer, KeysAppendAndReportTheWholeText)
{
    // The callback gets the whole text after each change, not the character added, which is why
    // four taps report "5", "55", "55#" and "55#*".
    DialPad pad(
        *ctx, "", [this](const QString& t) { reported.push_back(t.toStdString()); }, false, 425);
    pad.resize(425, 420);
    pad.show();
    for (const char* d : {"5", "5", "#", "*"}) tap(key(pad, d));
    EXPECT_EQ(pad.text(), "55#*");
    EXPECT_EQ(reported, (std::vector<std::string>{"5", "55", "55#", "55#*"}));
    // Typing passes the same filter as the keys: the 7 is appended and the x leaves no trace.
    QTest::keyClicks(pad.input(), "7x");
    EXPECT_EQ(pad.text(), "55#*7");
    pad.input()->deleteLast();
    pad.input()->deleteLast();
    EXPECT_EQ(pad.text(), "55#");
    pad.input()->clear();
    // Drops the reports gathered so far, including one that clear() may have made, so that what
    // remains comes from deleteLast() alone. On an empty field it still reports the empty text.
    reported.clear();
    pad.input()->deleteLast();
    EXPECT_EQ(reported, (std::vector<std::string>{""}));
}

TEST_F(Dialer, ALongPressOnZeroEntersPlusOnlyInAnEmptyField)
{
    DialPad pad(*ctx, "", {}, false, 425);
    pad.show();
    // The context's scheduler is the manual one, so the long press passes by moving the clock,
    // without real waiting.
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
    DialKey* zero = key(pad, "0");
    // The clock reaches the long-press time while the button is still down; releasing first would
    // make this an ordinary tap.
    auto hold = [&] {
        QTest::mousePress(zero, Qt::LeftButton);
        clock->advance(DialKey::kLongPressMs);
        QTest::mouseRelease(zero, Qt::LeftButton);
    };
    // The first hold finds an empty field and enters "+", and the release that follows must not
    // add a "0" to it. The second finds "+" there and enters the plain digit, giving "+0".
    hold();
    EXPECT_EQ(pad.text(), "+");
    hold();
    EXPECT_EQ(pad.text(), "+0");
}

TEST_F(Dialer, KeyboardDigitsGoAsDtmfOnlyToAJoinedCallButKeysAlways)
{
    DialPad pad(*ctx, "", {}, false, 425);
    pad.show();
    // The pad already exists when the call becomes active, so it must find the active call later
    // than its own construction.
    auto call = activeCall(4);
    // While the call is still joining, a typed digit lands in the field without a tone, but a
    // tapped key sends one. After the status becomes 5, typing sends tones too. The count of sent
    // tones therefore goes 0, 1, 2, and the letter in "3a" adds neither text nor tone.
    QTest::keyClicks(pad.input(), "1");
    EXPECT_EQ(count("tkd_csb_sendDTMF"), 0u);
    EXPECT_EQ(pad.text(), "1");
    tap(key(pad, "2"));
    EXPECT_EQ(count("tkd_csb_sendDTMF"), 1u);
    TKDFake::CallBridge::FakeCall* c = TKDFake::CallBridge::CallWorld::call(call->handle());
    c->state.status = 5;
    // Changing the fake's state is silent; this event announces it to the session object.
    c->fireStateChanged();
    QTest::keyClicks(pad.input(), "3a");
    EXPECT_EQ(count("tkd_csb_sendDTMF"), 2u);
    EXPECT_EQ(pad.text(), "123");
}

TEST_F(Dialer, CallOnAnEmptyFieldFillsInTheLastNumberAndThenDialsIt)
{
    // lastDialled() gives a reference into the context's state, so the test can plant a number as
    // if it had been dialled before.
    DialRules::lastDialled(*ctx) = "15550042";
    startsNextCall("+12025550100");
    Tallik::Calls::DialerWidget dialer(*ctx, "");
    dialer.resize(560, 560);
    dialer.show();
    DialPad* pad = dialer.pad();
    ASSERT_NE(pad->callButton(), nullptr);
    EXPECT_FALSE(pad->isCompact());
    // The first tap merely fills the field. That the text is still there afterwards shows no call
    // started, because a started call empties it.
    tap(pad->callButton());
    // Kept as the pad shows it, since the fill-in may format the planted digits; the second tap
    // must store this same text as the last number.
    const QString filled = pad->text();
    EXPECT_FALSE(filled.isEmpty());
    grab(dialer, "dialer");
    tap(pad->callButton());
    EXPECT_EQ(pad->text(), "");
    EXPECT_EQ(DialRules::lastDialled(*ctx), filled);
}

TEST_F(Dialer, ANationalNumberIsDialledInTheCountryOfThePersonasNumberAndKeptUntilACallStarts)
{
    DialPad pad(*ctx, "", {}, true, 425);
    pad.show();
    // A national number takes its country from the own number: 2025550162 becomes +12025550162
    // under a +1 number, and 07700900123 loses its leading 0 and becomes +447700900123 under a +44
    // one. Text that starts with "+" or "*" goes out as typed.
    const struct {
        const char* own;
        const char* typed;
        const char* dialled;
    } cases[] = {
        {"+12025550100", "2025550162", "+12025550162"},
        {"+12025550100", "+442079460130", "+442079460130"},
        {"+442079460130", "07700900123", "+447700900123"},
        {"+12025550100", "*72", "*72"},
    };
    for (const auto& c : cases) {
        startsNextCall(c.own);
        QTest::keyClicks(pad.input(), c.typed);
        tap(pad.callButton());
        // Guards the back() calls below, which are undefined on an empty list.
        ASSERT_FALSE(calls->started.empty());
        EXPECT_EQ(calls->started.back().toNumberValue, c.dialled) << c.typed;
        EXPECT_EQ(calls->started.back().fromNumberValue, c.own);
        EXPECT_EQ(pad.text(), "") << "the call started";
        // The last number is remembered as typed, not in the international form that was sent.
        EXPECT_EQ(DialRules::lastDialled(*ctx), c.typed);
    }

    // Without an own number no call starts: the number stays to be dialled again.
    session->selectPersonaWithNumber(100, std::nullopt);
    // Taken before the tap, because the list still holds the calls of the loop above; an unchanged
    // size is what shows that nothing was started.
    const size_t asked = calls->started.size();
    QTest::keyClicks(pad.input(), "2025550162");
    tap(pad.callButton());
    EXPECT_EQ(calls->started.size(), asked);
    EXPECT_EQ(pad.text(), "2025550162");
}

// The lowest row of a key's dark (digit) pixels; -1 without any.
static int digitBottom(DialKey& key)
{
    // Rows are scanned from the bottom up, so the first dark pixel found lies on the lowest inked
    // row. The alpha test matters because a fully transparent pixel can read as black, with a gray
    // of 0.
    const QImage image = key.grab().toImage();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 90 && qAlpha(image.pixel(x, y)) > 128) return y;
    return -1;
}

TEST_F(Dialer, TheDigitsOfKeysWithoutLettersStandOnTheLineOfTheOthers)
{
    QWidget host;
    host.resize(425, 400);
    auto* pad = new DialPad(*ctx, "", {}, false, 425, &host);
    pad->resize(425, 400);
    host.show();
    ASSERT_FALSE(pad->isCompact());
    // Key 2 gives the reference line. The check above 0 also catches the -1 of a key without dark
    // pixels; with -1 on both sides the comparisons below would pass on blank keys.
    const int line = digitBottom(*key(*pad, "2"));
    ASSERT_GT(line, 0);
    for (const char* digit : {"1", "3", "*", "0"}) {
        SCOPED_TRACE(digit);
        const int bottom = digitBottom(*key(*pad, digit));
        // "*" and "#" draw no baseline ink; they stay above it.
        if (QString(digit) == "*")
            EXPECT_LE(bottom, line);
        else
            EXPECT_NEAR(bottom, line, 1);
    }
    grab(host, "dialpad-keys");
}

TEST_F(Dialer, ANarrowPadIsCompact)
{
    // The first argument turns compact below 300, so 299 is compact and 300 is not. A small second
    // argument is enough by itself: 280 makes even a width of 500 compact.
    EXPECT_TRUE(DialPad::isCompactFor(299, 425));
    EXPECT_FALSE(DialPad::isCompactFor(300, 425));
    EXPECT_TRUE(DialPad::isCompactFor(500, 280));
    QWidget narrow;
    narrow.resize(260, 400);
    narrow.show();
    auto* pad = new DialPad(*ctx, "12", {}, false, 425, &narrow);
    EXPECT_TRUE(pad->isCompact());
    pad->resize(260, 300);
    // A child added to a parent that is already shown stays hidden until it is shown itself.
    pad->show();
    grab(narrow, "dialpad-compact");
}

// Pages are built before they show, and windows are resized: the pad follows the width it gets.
TEST_F(Dialer, APadFollowsItsParentsWidthAcrossThreeHundred)
{
    QWidget host;
    host.resize(260, 420);
    // The host is still hidden here and has sent no resize events, so the pad has to settle its
    // form by the time it shows.
    auto* pad = new DialPad(*ctx, "12", {}, true, 425, &host);
    auto* field = Tallik::Widgets::childOf<DialInput>(pad, "dialInput");
    ASSERT_NE(field, nullptr);
    host.show();
    EXPECT_TRUE(pad->isCompact()) << "a pad made in a hidden narrow parent";
    EXPECT_TRUE(key(*pad, "5")->isCompact());
    EXPECT_EQ(field->font().pixelSize(), 16);
    EXPECT_EQ(pad->callButton()->height(), 32);
    // Just the host is resized; the pad, its keys, the field's font and the call button must all
    // follow without a call to the pad. Going back to 299 checks the other direction, one pixel
    // below the limit.
    host.resize(500, 420);
    EXPECT_FALSE(pad->isCompact());
    EXPECT_FALSE(key(*pad, "5")->isCompact());
    EXPECT_EQ(field->font().pixelSize(), 28);
    EXPECT_EQ(pad->callButton()->height(), 42);
    grab(host, "dialpad-widened");
    host.resize(299, 420);
    EXPECT_TRUE(pad->isCompact());
    EXPECT_EQ(pad->callButton()->height(), 32);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(Dialer, WhatIsTypedFiltersTheContactsAboveThePad)
{
    // Gives the dialler's contact filter a handle to work with; it is in place before the page
    // that asks for it is made.
    TKD_FAKE_ON(tkd_zaz_cnl_createFilter,
                [](void*, int32_t) -> void* { return fake().make<TKDFake::Other>().handle(); });
    Tallik::Calls::DialerWidget dialer(*ctx, "");
    dialer.resize(560, 700);
    dialer.show();
    tap(key(dialer, "5"));
    const TKDFake::Call* set = fake().last("tkd_zaz_cnf_setFilter");
    ASSERT_NE(set, nullptr);
    // Recorded string arguments carry their quotes, so the search text 5 appears as "5" with the
    // quotes included.
    EXPECT_EQ(set->args.at(1), "1");
    EXPECT_EQ(set->args.at(2), "\"5\"");
    dialer.pad()->input()->deleteLast();
    EXPECT_EQ(dialer.resultRows(), 0);
    // Looked up again, because the earlier pointer names the call for "5". Emptying the field
    // sends an empty search instead of leaving the old one standing.
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args.at(2), "\"\"");
}

TEST_F(Dialer, ANationalNumberLooksForTheInternationalOneOfThePersonasCountry)
{
    TKD_FAKE_ON(tkd_zaz_cnl_createFilter,
                [](void*, int32_t) -> void* { return fake().make<TKDFake::Other>().handle(); });
    TKD::Zaz::ZazPhoneNumberInfo own;
    own.e164 = "+12025550100";
    // The search text is completed with the country of this number, just as a dialled number is,
    // so it has to be selected before typing.
    session->selectPersonaWithNumber(100, own);
    Tallik::Calls::DialerWidget dialer(*ctx, "");
    dialer.resize(560, 700);
    dialer.show();
    QTest::keyClicks(dialer.pad()->input(), "2025550162");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args.at(2), "\"+12025550162\"");
    EXPECT_EQ(dialer.pad()->text(), "2025550162") << "the field shows what was typed";
}

} // namespace CallsTest

namespace CallsTest {

// Runs the dialler over a list of contacts, set through rows before the page is made, so that
// searches have something to match.
class DialerResults : public Contacts::ContactsFixture {
protected:
    // Shows the dialler and taps 5 on its pad.
    static void showAndType5(QWidget& dialer)
    {
        dialer.resize(560, 700);
        dialer.show();
        QTest::mouseClick(Tallik::Widgets::childOf<DialKey>(dialer, "dialKey5"), Qt::LeftButton);
    }
    // The contact rows shown, from the top.
    static std::vector<QWidget*> shownRows(QWidget& dialer)
    {
        std::vector<QWidget*> shown;
        // Rows that were replaced stay children until their deferred deletion, but hidden;
        // counting them would give too many.
        for (QWidget* row : dialer.findChildren<QWidget*>("contactRow"))
            if (row->isVisibleTo(&dialer)) shown.push_back(row);
        // findChildren() does not follow the order on screen, so rows are sorted by their height
        // on the page, mapped to the dialler to give them one common origin.
        std::sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) {
            return a->mapTo(&dialer, QPoint()).y() < b->mapTo(&dialer, QPoint()).y();
        });
        return shown;
    }
};

TEST_F(DialerResults, TheMatchingContactsShowWithoutALetterColumn)
{
    // Two of the three names contain a 5, so Bob must drop out and two rows remain.
    rows = {{.name = "Alex 5", .uid = 10}, {.name = "Anna 5", .uid = 11}, {.name = "Bob", .uid = 12}};
    Tallik::Calls::DialerWidget dialer(ctx(), "");
    dialer.resize(560, 700);
    dialer.show();
    QTest::mouseClick(Tallik::Widgets::childOf<DialKey>(dialer, "dialKey5"), Qt::LeftButton);
    EXPECT_EQ(dialer.resultRows(), 2);
    // Rows replaced by a rebuild are hidden until they are deleted.
    int rowsShown = 0, lettersShown = 0;
    for (QWidget* row : dialer.findChildren<QWidget*>("contactRow")) rowsShown += row->isVisibleTo(&dialer);
    for (QLabel* letter : dialer.findChildren<QLabel*>("abcLetter")) lettersShown += letter->isVisibleTo(&dialer);
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(lettersShown, 0);
}

TEST_F(DialerResults, ANumberLeftToDialSearchesOnTheNextTurnAndTheSearchOutlivesThePage)
{
    rows = {{.name = "Alex 5", .uid = 10}, {.name = "Anna 5", .uid = 11}, {.name = "Bob", .uid = 12}};
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx().scheduler());
    {
        Tallik::Calls::DialerWidget dialer(ctx(), "5");
        dialer.resize(560, 700);
        dialer.show();
        EXPECT_EQ(dialer.pad()->text(), "5");
        EXPECT_EQ(dialer.resultRows(), 0);
        // Advancing by 0 runs what is already due. The text is in the field at once, but the
        // search waits for this turn, hence 0 rows before and 2 after.
        clock->advance(0);
        EXPECT_EQ(dialer.resultRows(), 2);
    }
    // The next page shows the same search at once.
    Tallik::Calls::DialerWidget again(ctx(), "");
    // The clock is not advanced here: the kept text and its two rows must be there without another
    // turn, although this page was given an empty number.
    again.resize(560, 700);
    again.show();
    EXPECT_EQ(again.pad()->text(), "5");
    EXPECT_EQ(again.resultRows(), 2);
    UiSupport::UiFixture::grab(again, "dialer_kept_search");
}

TEST_F(DialerResults, AMatchingRowOpensItsCardOrItsGroupOnThePhoneTabsStack)
{
    rows = {{.name = "Alex 5", .uid = 10}, {.name = "Team 5", .group = 77}};
    Tallik::Calls::PhoneViewController& pages = Tallik::Calls::PhoneViewController::instance(ctx());
    Tallik::Calls::DialerWidget dialer(ctx(), "");
    showAndType5(dialer);
    ASSERT_EQ(dialer.resultRows(), 2);
    // Rows are looked up at each use, so a click does not rely on a pointer taken before the
    // previous one.
    auto rowAt = [&](int i) { return shownRows(dialer).at(size_t(i)); };
    QTest::mouseClick(rowAt(0), Qt::LeftButton);
    // The home page and the card on top of it make two.
    ASSERT_EQ(pages.pages().size(), 2u);
    auto* card = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.currentPage().get());
    ASSERT_NE(card, nullptr) << "the contact's card on the Phone tab";
    EXPECT_EQ(card->contact()->displayName(), "Alex 5");
    QTest::mouseClick(rowAt(1), Qt::LeftButton);
    auto* group = dynamic_cast<Tallik::Groups::GroupViewPage*>(pages.currentPage().get());
    ASSERT_NE(group, nullptr) << "a group opens its group page";
    EXPECT_EQ(group->group()->groupId, 77u);
    EXPECT_EQ(pages.pages().size(), 2u) << "the group page replaces the card";
    // The page stack belongs to the context, so the opened page is taken off here and does not
    // stay behind with the dialler gone.
    pages.popToHome();
}

// The filter's events bring the results up to date in place: a row that shows the same contact is
// the same widget, so a press on it outlasts them and its release opens the card.
TEST_F(DialerResults, APressOnAResultOutlastsTheFiltersEvents)
{
    rows = {{.name = "Alex 5", .uid = 10}, {.name = "Anna 5", .uid = 11}, {.name = "Bob", .uid = 12}};
    Tallik::Calls::PhoneViewController& pages = Tallik::Calls::PhoneViewController::instance(ctx());
    Tallik::Calls::DialerWidget dialer(ctx(), "");
    showAndType5(dialer);
    ASSERT_EQ(dialer.resultRows(), 2);
    const std::vector<QWidget*> before = shownRows(dialer);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_LT(before[0]->height(), 2 * Tallik::Contacts::CntList::kRowHeight) << "rows at their own height, not stretched";
    EXPECT_LT(before[0]->y(), before[1]->y());
    // Becomes null when the row is deleted, which is how the check after the event can tell.
    QPointer<QWidget> alex = before[0];
    QTest::mousePress(alex, Qt::LeftButton, {}, alex->rect().center());

    Tallik::Calls::DialerWidget::filter(ctx())->onListUpdated();
    // Deferred deletions wait for the event loop. Without this flush a discarded row would still
    // exist, and the checks below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alex) << "the row under the press is still there";
    EXPECT_EQ(shownRows(dialer), before) << "an event that changes nothing keeps every row";
    UiSupport::UiFixture::grab(dialer, "dialer_rows_kept");

    QTest::mouseRelease(alex, Qt::LeftButton, {}, alex->rect().center());
    ASSERT_EQ(pages.pages().size(), 2u) << "the press lands";
    auto* card = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.currentPage().get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contact()->displayName(), "Alex 5");
    pages.popToHome();
}

TEST_F(DialerResults, TheResultsListKeepsItsPlaceAcrossDiallerPages)
{
    // Each name contains a 5, so the search keeps all 40 and the list has to scroll.
    for (int i = 0; i < 40; ++i) rows.push_back({.name = "Contact 5 " + std::to_string(i), .uid = uint64_t(100 + i)});
    int kept = 0;
    {
        Tallik::Calls::DialerWidget dialer(ctx(), "");
        dialer.resize(560, 700);
        dialer.show();
        QTest::mouseClick(Tallik::Widgets::childOf<DialKey>(dialer, "dialKey5"), Qt::LeftButton);
        // Lets the layout settle, so that the scroll bar's range covers the new rows before it is
        // read.
        QCoreApplication::processEvents();
        QScrollBar* bar = dialer.results()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 200) << "more rows than fit";
        bar->setValue(200);
        // Read back from the bar, so the comparison uses the position really reached.
        kept = bar->value();
    }
    Tallik::Calls::DialerWidget again(ctx(), "");
    again.resize(560, 700);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.results()->verticalScrollBar()->value(), kept) << "the next page stands where the last one stood";
}

} // namespace CallsTest
