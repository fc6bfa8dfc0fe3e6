/*
 * Drives the rate field with real key events and watches both its text and the rates it reports.
 * make() builds a shown field whose callback appends to the fixture's list, so a test can check
 * the latest rate after each key as well as the absence of reports.
 */
#include "PaymentFixture.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Privacy/RateField.h"
#include "Tallik/Privacy/TallikRateFieldStyle.h"

#include <QLabel>
#include <QTest>

#include <vector>

using namespace Tallik::Widgets;
using Tallik::Privacy::RateField;
using Tallik::Privacy::TallikRateFieldStyle;

class RateFieldTest : public PaymentFixture {
protected:
    std::unique_ptr<RateField> make(double value)
    {
        // The callback holds the fixture's this pointer, so the field must not outlive the
        // fixture.
        auto f = std::make_unique<RateField>(
            value, [this](double r) { rates.push_back(r); }, TallikRateFieldStyle());
        f->resize(300, f->height());
        f->show();
        return f;
    }
    std::vector<double> rates;
};

TEST_F(RateFieldTest, StartsWithTheShortestTextOfTheRate)
{
    // The starting text keeps at least one decimal and does not round to cents, so 0.035 stays
    // whole although typing works in cents.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0.0"}, {0.05, "0.05"}, {1, "1.0"}, {0.035, "0.035"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(make(c.value)->edit()->text().toStdString(), c.text);
    }
    // Setting up a field with its starting value must not count as a change.
    EXPECT_TRUE(rates.empty());
}

TEST_F(RateFieldTest, TypedDigitsAreCentsCappedAtOneDollar)
{
    auto f = make(0);
    f->edit()->selectAll();
    QTest::keyClick(f->edit(), Qt::Key_Delete);
    EXPECT_EQ(f->edit()->text(), "");
    // Emptying the field reports a rate of 0, and exactly once.
    EXPECT_EQ(rates, std::vector<double>{0});
    QTest::keyClick(f->edit(), Qt::Key_5);
    EXPECT_EQ(f->edit()->text(), "0.05");
    EXPECT_EQ(rates.back(), 0.05);
    // "0.05" and "1" give 51 cents, then "2" gives 512, which the cap turns into "1".
    QTest::keyClicks(f->edit(), "12");
    EXPECT_EQ(f->edit()->text(), "1");
    EXPECT_EQ(rates.back(), 1.0);
    // A delete at the start keeps the cap and the cents ("05" read as 5 dollars before).
    f->edit()->setText("0.05");
    f->edit()->setCursorPosition(0);
    // Delete removes the leading 0, and the digits "05" left in ".05" are read as 5 cents again.
    QTest::keyClick(f->edit(), Qt::Key_Delete);
    EXPECT_EQ(f->edit()->text(), "0.05");
    EXPECT_EQ(rates.back(), 0.05);
}

TEST_F(RateFieldTest, GrabShowsHintAndUnit)
{
    auto f = make(0);
    f->edit()->clear();
    EXPECT_EQ(f->edit()->placeholderText(), "0.00");
    EXPECT_EQ(f->suffix()->text(), "$/min");
    EXPECT_EQ(f->height(), 48);
    // QRect::right() is the last pixel inside, so adding 1 gives the edge: 284 in a field 300 px
    // wide.
    EXPECT_EQ(f->suffix()->geometry().right() + 1, f->width() - 16);
    PaymentFixture::grab(*f, "rate_field_empty");
    QTest::keyClicks(f->edit(), "35");
    PaymentFixture::grab(*f, "rate_field_035");
}
