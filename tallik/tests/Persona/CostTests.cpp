/*
 * Checks the wording of a price and the widget that shows the price of one number. CallPrice asks
 * for its number while it is built and then follows the updates that the fixture sends through
 * answer(). The entry it holds decides which named part is on show: priceWait while the answer is
 * out, priceText for a price, noPrice for a price of 0. The lookups table therefore has to be
 * filled before the widget is created.
 */
#include "PersonaFixture.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "Tallik/Widgets/Persona/CallPrice.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QLabel>
#include <QPointer>

#include <memory>

using namespace Tallik::Widgets;

namespace {

class CostTest : public PersonaFixture {};

TEST_F(CostTest, StaticPriceLabel)
{
    const QString five = TKD::Zaz::ZazNLCEntry::strPriceNew(5000);
    // The first argument adds the leading comma and the last one picks "/sms" over "/min". The
    // amount comes from strPriceNew, so the test does not pin its format.
    EXPECT_EQ(CallPrice::text(true, 5000, false), ", " + five + "/min");
    EXPECT_EQ(CallPrice::text(true, 5000, true), ", " + five + "/sms");
    EXPECT_EQ(CallPrice::text(false, 5000, false), five + "/min");
    EXPECT_EQ(CallPrice::text(true, 0, false), "");
    // A price of 0 still yields a widget, just one without a label. The caller owns it.
    std::unique_ptr<QWidget> none(CallPrice::buildStatic(true, 0, false));
    EXPECT_EQ(none->findChildren<QLabel*>().size(), 0);
    EXPECT_EQ(none->objectName(), "noPrice");
}

TEST_F(CostTest, PriceFollowsTheLookupOfItsNumber)
{
    start();
    lookups["15550009"] = {7, 5000, 300, false};
    CallPrice price(*ctx, "+1 (555) 0009", false);
    EXPECT_TRUE(price.listening());
    // Only the digits are asked for: "+1 (555) 0009" becomes "15550009", the form in which answers
    // arrive.
    EXPECT_EQ(asked.back(), "15550009");
    EXPECT_NE(find(&price, "priceWait"), nullptr) << "waits for the answer";
    answer("15550008", {1, 999, 0, true});
    EXPECT_NE(find(&price, "priceWait"), nullptr) << "another number's answer is ignored";
    answer("15550009", {7, 5000, 300, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* label = find<QLabel>(&price, "priceText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), CallPrice::text(true, 5000, false));

    // answer() also stored the entry in the table, so this widget finds it answered and shows its
    // price without waiting. For messages that is 300, not 5000.
    CallPrice sms(*ctx, "15550009", true);
    EXPECT_EQ(find<QLabel>(&sms, "priceText")->text(), CallPrice::text(true, 300, true));
}

// Updates of the held lookup keep the part on show: the wait indicator goes on turning while the
// answer is still out, and a new price is set in the label.
TEST_F(CostTest, LookupUpdatesKeepTheIndicatorAndTheLabel)
{
    start();
    lookups["15550009"] = {7, 5000, 300, false};
    CallPrice price(*ctx, "15550009", false);
    QPointer<QWidget> wait = find(&price, "priceWait");
    ASSERT_TRUE(wait);
    answer("15550009", {7, 5000, 300, false});
    // Without this flush a replaced indicator would still be alive, and the check of wait would
    // prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(wait) << "still waiting: the indicator stays";
    EXPECT_EQ(find(&price, "priceWait"), wait.data());

    answer("15550009", {7, 5000, 300, true});
    QPointer<QLabel> label = find<QLabel>(&price, "priceText");
    ASSERT_TRUE(label);
    answer("15550009", {7, 6000, 300, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(label) << "a new price keeps the label";
    EXPECT_EQ(find<QLabel>(&price, "priceText"), label.data());
    EXPECT_EQ(label->text(), CallPrice::text(true, 6000, false));

    // Only the call price counts for this widget, so the message price of 300 does not keep the
    // label.
    answer("15550009", {7, 0, 300, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(find(&price, "priceText"), nullptr) << "a price of 0 shows nothing";
    EXPECT_NE(find(&price, "noPrice"), nullptr);
}

TEST_F(CostTest, NumberWithoutDigitsHasNoPriceAndNoLookup)
{
    start();
    // Compared with the count before, so lookups made while the session starts do not matter.
    const size_t before = asked.size();
    CallPrice price(*ctx, "anonymous", false);
    EXPECT_FALSE(price.listening());
    EXPECT_FALSE(price.entry().has_value());
    EXPECT_EQ(asked.size(), before);
    EXPECT_EQ(price.findChildren<QLabel*>().size(), 0);
    // A new number with digits: the entry follows; the registration stays as it was.
    lookups["15550009"] = {7, 5000, 0, true};
    price.setNumber("15550009");
    EXPECT_TRUE(price.entry().has_value());
    EXPECT_FALSE(price.listening());
}

} // namespace
