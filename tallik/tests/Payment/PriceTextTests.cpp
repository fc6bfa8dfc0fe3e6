/*
 * Checks how money turns into text and typed text into money, without showing a widget. Prices go
 * through PriceUtils; typed keys pass the digits filter first and then a formatter's edit(), which
 * reads the digits as cents, applies its cap and returns the new text, caret and cents.
 */
#include "TKL/Payment/CurrencyInputFormatter.h"
#include "TKL/Payment/DoubleInputFormatter.h"
#include "TKL/Payment/PriceUtils.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TKL::Payment;

TEST(PriceText, PricesAtAndBelowOneCent)
{
    // From one cent up there are two decimals and no thousands separator. 1.005 and 2.675 are
    // stored slightly below their written values, so plain rounding of the double would give $1.00
    // and $2.67. Below one cent up to four decimals are kept and the rest is cut, not rounded:
    // 0.00999 gives $0.0099.
    const struct {
        double dollars;
        const char* text;
    } cases[] = {
        {55.0, "$55.00"},  {5, "$5.00"},         {1, "$1.00"},           {0.01, "$0.01"},
        {0.29, "$0.29"},   {1.005, "$1.01"},     {2.675, "$2.68"},       {1234.5, "$1234.50"},
        {0.005, "$0.005"}, {0.00999, "$0.0099"}, {0.0012345, "$0.0012"}, {0.0001, "$0.0001"},
        {0, "$0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dollars);
        EXPECT_EQ(PriceUtils::formatPrice(c.dollars).toStdString(), c.text);
    }
    EXPECT_EQ(PriceUtils::formatPriceWithSubUnits(0.29), "0.29");
}

namespace {

// Each key typed at the end of the field: the digits filter, then the formatter.
std::vector<QString> typeKeys(const AmountInputFormatter& f, QString text, const QString& keys)
{
    std::vector<QString> shown;
    for (const QChar k : keys) {
        // The key is added to the formatted text: "$0.01" and "2" make "$0.012", the filter leaves
        // "0012", and 12 cents show as "$0.12".
        const QString next = text + k;
        const int n = int(next.size());
        text =
            f.edit(TextEditingValue::atEnd(text), Tallik::Widgets::AmountLineEdit::digitsOnly({next, n, n})).value.text;
        shown.push_back(text);
    }
    return shown;
}

} // namespace

TEST(PriceText, TypedDigitsFillAmountsFromTheRight)
{
    const CurrencyInputFormatter free;
    EXPECT_EQ(typeKeys(free, "", "123"), (std::vector<QString>{"$0.01", "$0.12", "$1.23"}));
    EXPECT_EQ(typeKeys(free, "$1.23", "456").back(), "$1,234.56");
    const CurrencyInputFormatter limited(10000);
    // The cap is in cents: after "$12.34" the 5 would make 12345, which is held at 10000, and
    // further digits stay there.
    EXPECT_EQ(typeKeys(limited, "", "1234567").back(), "$100.00");
    const DoubleInputFormatter rate;
    EXPECT_EQ(typeKeys(rate, "", "5"), std::vector<QString>{"0.05"});
    // The third key makes 150 cents, which the rate's cap cuts to 100, shown as "1" without
    // decimals.
    EXPECT_EQ(typeKeys(rate, "", "150"), (std::vector<QString>{"0.01", "0.15", "1"}));
}

TEST(PriceText, EditStepKeepsCentsAndTheCap)
{
    const CurrencyInputFormatter free;
    const DoubleInputFormatter rate;
    const struct {
        const AmountInputFormatter* f;
        TextEditingValue in;
        const char* text;
        std::optional<int64_t> cents;
    } cases[] = {
        {&free, {"", 0, 0}, "", std::nullopt}, // an emptied field stays empty
        {&free, {"1234", 4, 4}, "$12.34", 1234},
        {&free, {"000", 0, 0}, "$0.00", 0}, // a delete at the start is formatted too
        {&rate, {"05", 0, 0}, "0.05", 5},   // it read as 5 dollars before
        {&rate, {"99999", 0, 0}, "1", 100}, // the cap holds at the start as well
        {&free, {"99999999999999999999999", 23, 23}, "$1,000,000,000,000.00", AmountInputFormatter::kMaxCents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.text.toStdString());
        const auto out = c.f->edit({}, c.in);
        EXPECT_EQ(out.value.text.toStdString(), c.text);
        EXPECT_EQ(out.cents, c.cents);
        // The caret ends up behind the last character even when the input had it at 0.
        EXPECT_EQ(out.value.selectionStart, out.value.text.size());
    }
}

TEST(PriceText, DigitsFilterMovesTheSelection)
{
    using Tallik::Widgets::AmountLineEdit;
    // Each end of the selection becomes the number of digits before it: "$1.2" holds two, the
    // whole text three.
    EXPECT_EQ(AmountLineEdit::digitsOnly({"$1.2x3", 4, 6}), (TextEditingValue{"123", 2, 3}));
    EXPECT_EQ(AmountLineEdit::digitsOnly({"\u0663a", 1, 1}), (TextEditingValue{"", 0, 0})); // other scripts' digits
}
