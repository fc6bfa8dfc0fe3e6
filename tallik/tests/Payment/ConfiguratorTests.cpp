#include "PaymentFixture.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Payment/PaymentConfiguratorWidget.h"
#include "Tallik/Widgets/Payment/PaymentTypeTab.h"
#include "Tallik/Widgets/Payment/PaymentWidgetUtil.h"
#include "Tallik/Widgets/Payment/TallikPaymentStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

using namespace Tallik::Widgets;
using TKL::Payment::PaymentData;
using Row = PaymentConfiguratorWidget::Row;

namespace {

std::vector<int64_t> amounts(const PriceChipRow* row)
{
    std::vector<int64_t> out;
    for (const PriceChip* c : row->chips()) out.push_back(c->cents());
    return out;
}

std::optional<int64_t> selectedOf(const PriceChipRow* row)
{
    for (const PriceChip* c : row->chips())
        if (c->selected()) return c->cents();
    return std::nullopt;
}

PriceChip* chipOf(const PriceChipRow* row, int64_t cents)
{
    for (PriceChip* c : row->chips())
        if (c->cents() == cents) return c;
    return nullptr;
}

std::vector<int64_t> steps(int64_t first, int64_t last)
{
    std::vector<int64_t> out;
    for (int64_t v = first; v <= last; v += 500) out.push_back(v);
    return out;
}

} // namespace

class Configurator : public PaymentFixture {
protected:
    std::unique_ptr<PaymentConfiguratorWidget> open(const PaymentData& data)
    {
        auto w = std::make_unique<PaymentConfiguratorWidget>(ctx(), TallikPaymentStyle(), data,
                                                             [this](const PaymentData& d) { reports.push_back(d); });
        w->resize(450, 400);
        return w;
    }
    std::vector<PaymentData> reports;
};

TEST(ConfiguratorMath, RecommendedAmountIsTheRoundedHalfRange)
{
    const struct {
        int64_t min, max, rec;
    } cases[] = {{500, 10000, 5500},  {500, 1000, 1000}, {500, 500, 500},     {500, 1500, 1000},
                 {1000, 10000, 5500}, {500, 2500, 1500}, {9500, 10000, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        EXPECT_EQ(PaymentConfiguratorWidget::recommended(c.min, c.max), c.rec);
    }
}

TEST_F(Configurator, EmptyDataOpensWithDefaultsAndReportsThemOnceOnTheNextTurn)
{
    auto w = open(PaymentData{});
    EXPECT_EQ(w->amountField()->text(), "$0.00");
    EXPECT_TRUE(reports.empty());
    clock().advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (PaymentData{1, 0, 500, 10000, 5500}));
    clock().advance(1000);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(w->fixedTab()->chosen());
    EXPECT_FALSE(w->variableTab()->chosen());
    EXPECT_EQ(w->fixedTab()->label(), "Fixed");
    EXPECT_FALSE(w->controller(Row::Minimum).animating()); // fixed rows are not scrolled
}

TEST_F(Configurator, FixedFieldReportsItsCentsAndNoneWhenEmpty)
{
    auto w = open(PaymentData{1, 1234, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(w->amountField()->text(), "$12.34");
    clock().advance(0);
    EXPECT_EQ(reports.back().fixedAmount, 1234);
    w->show();
    w->amountField()->setFocus();
    QTest::keyClick(w->amountField(), Qt::Key_5);
    EXPECT_EQ(w->amountField()->text(), "$123.45");
    EXPECT_EQ(reports.back().fixedAmount, 12345);
    w->amountField()->selectAll();
    QTest::keyClick(w->amountField(), Qt::Key_Delete);
    EXPECT_EQ(w->amountField()->text(), "");
    EXPECT_EQ(reports.back().fixedAmount, std::nullopt);
    EXPECT_EQ(reports.back().type, 1);
    QTest::keyClicks(w->amountField(), "7a8");
    EXPECT_EQ(w->amountField()->text(), "$0.78");
    EXPECT_EQ(reports.back().fixedAmount, 78);
}

TEST_F(Configurator, EnterInTheAmountFieldMovesToTheNextControl)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* w = new PaymentConfiguratorWidget(ctx(), TallikPaymentStyle(), PaymentData{}, nullptr, &host);
    auto* after = new QLineEdit(&host);
    layout->addWidget(w);
    layout->addWidget(after);
    host.show();
    w->amountField()->setFocus();
    ASSERT_EQ(host.focusWidget(), w->amountField());
    QTest::keyClick(w->amountField(), Qt::Key_Return);
    EXPECT_EQ(host.focusWidget(), after);
}

TEST_F(Configurator, TheAmountFieldTakesTheFocusWhenFixedComesIntoView)
{
    auto w = open(PaymentData{2, std::nullopt, 1000, 5000, std::nullopt});
    w->show();
    EXPECT_NE(w->focusWidget(), w->amountField()); // variable: no field in view
    QTest::mouseClick(w->fixedTab(), Qt::LeftButton);
    EXPECT_EQ(w->type(), 1);
    EXPECT_EQ(w->focusWidget(), w->amountField());
}

TEST_F(Configurator, ChipRowsFollowTheRangeAndAChoiceRecomputesTheRecommendation)
{
    auto w = open(PaymentData{2, std::nullopt, 1000, 3000, std::nullopt});
    EXPECT_EQ(amounts(w->row(Row::Minimum)), steps(500, 3000));   // ends at the maximum
    EXPECT_EQ(amounts(w->row(Row::Maximum)), steps(1000, 10000)); // starts at the minimum
    EXPECT_EQ(amounts(w->row(Row::Recommended)), steps(1000, 3000));
    EXPECT_EQ(selectedOf(w->row(Row::Recommended)), 2000);
    w->show();
    clock().advance(0);
    reports.clear();

    QTest::mouseClick(chipOf(w->row(Row::Minimum), 2500), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (PaymentData{2, 0, 2500, 3000, 3000}));
    EXPECT_EQ(amounts(w->row(Row::Maximum)), steps(2500, 10000));
    EXPECT_EQ(selectedOf(w->row(Row::Minimum)), 2500);

    QTest::mouseClick(chipOf(w->row(Row::Maximum), 10000), Qt::LeftButton);
    EXPECT_EQ(reports.back(), (PaymentData{2, 0, 2500, 10000, 6500}));
    EXPECT_EQ(amounts(w->row(Row::Minimum)), steps(500, 10000)); // never above 10000

    QTest::mouseClick(chipOf(w->row(Row::Recommended), 4000), Qt::LeftButton);
    EXPECT_EQ(reports.back(), (PaymentData{2, 0, 2500, 10000, 4000}));
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(Configurator, AChoiceKeepsTheChipsOfAmountsThatStay)
{
    auto w = open(PaymentData{2, std::nullopt, 1000, 3000, std::nullopt});
    w->show();
    clock().advance(0);
    QPointer<PriceChip> pressed = chipOf(w->row(Row::Recommended), 2500);
    QPointer<PriceChip> minimum = chipOf(w->row(Row::Minimum), 500);
    QPointer<PriceChip> maximum = chipOf(w->row(Row::Maximum), 5000);
    QPointer<PriceChip> leaving = chipOf(w->row(Row::Maximum), 1000);
    QPointer<PriceChip> chosen = chipOf(w->row(Row::Minimum), 2000);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(chosen) << "the chosen chip was made anew";
    EXPECT_TRUE(chosen->selected());
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(minimum);
    EXPECT_TRUE(maximum);
    EXPECT_FALSE(leaving) << "1000 left the maximum row";
    EXPECT_EQ(amounts(w->row(Row::Maximum)), steps(2000, 10000));
    EXPECT_EQ(amounts(w->row(Row::Recommended)), steps(2000, 3000));
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(reports.back(), (PaymentData{2, 0, 2000, 3000, 2500}));
    EXPECT_EQ(selectedOf(w->row(Row::Recommended)), 2500);
    EXPECT_EQ(chipOf(w->row(Row::Recommended), 2500), pressed.data());
    // A wider range puts new chips before the kept ones, in order.
    QTest::mouseClick(chipOf(w->row(Row::Minimum), 1000), Qt::LeftButton);
    EXPECT_EQ(amounts(w->row(Row::Maximum)), steps(1000, 10000));
    EXPECT_EQ(chipOf(w->row(Row::Maximum), 5000), maximum.data());
    const auto* layout = w->row(Row::Maximum)->chips().front()->parentWidget()->layout();
    for (size_t i = 0; i < w->row(Row::Maximum)->chips().size(); ++i)
        EXPECT_EQ(layout->itemAt(int(i))->widget(), w->row(Row::Maximum)->chips()[i]) << i;
    grab(*w, "payment_configurator_kept_chips");
}

TEST_F(Configurator, TypeSwitchReportsAndScrollsRowsToTheirSelections)
{
    auto w = open(PaymentData{1, 500, 500, 10000, 7000});
    w->show();
    clock().advance(0);
    reports.clear();
    QTest::mouseClick(w->variableTab(), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, 2);
    EXPECT_TRUE(w->variableTab()->chosen());
    EXPECT_TRUE(w->row(Row::Recommended)->isVisibleTo(w.get()));
    EXPECT_FALSE(w->amountField()->isVisibleTo(w.get()));
    clock().advance(0);
    // The selected chip third from the left: (index - 2) x 90, before the row clamps it.
    EXPECT_EQ(w->controller(Row::Minimum).lastTarget(), -180);
    EXPECT_EQ(w->controller(Row::Recommended).lastTarget(), (13 - 2) * 90);
    EXPECT_TRUE(w->controller(Row::Recommended).animating());
    clock().advance(PaymentConfiguratorWidget::kScrollMs + RowScrollController::kStepMs);
    RowScrollController& rec = w->controller(Row::Recommended);
    EXPECT_FALSE(rec.animating());
    EXPECT_EQ(rec.offset(), std::min(990, rec.maxScrollExtent()));
    EXPECT_EQ(w->controller(Row::Minimum).offset(), 0);

    // A choice clamps its targets to the rows.
    QTest::mouseClick(chipOf(w->row(Row::Maximum), 1000), Qt::LeftButton);
    clock().advance(0);
    EXPECT_EQ(w->controller(Row::Maximum).lastTarget(), 0);
    QTest::mouseClick(w->fixedTab(), Qt::LeftButton);
    EXPECT_EQ(reports.back(), (PaymentData{1, 500, 500, 1000, 1000}));
    EXPECT_TRUE(w->amountField()->isVisibleTo(w.get()));
}

TEST_F(Configurator, ClosingBeforeTheNextTurnReportsNothing)
{
    open(PaymentData{}).reset();
    clock().advance(1000);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Configurator, ChipShowsItsPriceAndReportsItsAmount)
{
    std::vector<int64_t> picked;
    std::unique_ptr<PriceChip> chip(PaymentWidgetUtil::priceItem(1500, true, TallikPaymentStyle(),
                                                                 [&](int64_t c) { picked.push_back(c); }));
    EXPECT_EQ(chip->text(), "$15.00");
    EXPECT_EQ(chip->size(), QSize(90, 44));
    QTest::mouseClick(chip.get(), Qt::LeftButton, {}, QPoint(3, 40));
    EXPECT_EQ(picked, std::vector<int64_t>{1500});
    RowScrollController scroll(ctx());
    std::unique_ptr<PriceChipRow> empty(PaymentWidgetUtil::spinnerSelector(500, 400, 500, nullptr, scroll,
                                                                           TallikPaymentStyle()));
    EXPECT_TRUE(empty->chips().empty());
    EXPECT_EQ(empty->height(), 44);
    EXPECT_EQ(scroll.area(), empty->scrollArea());
}

TEST_F(Configurator, GrabsOfBothModes)
{
    auto fixed = open(PaymentData{1, 1234, std::nullopt, std::nullopt, std::nullopt});
    onWhite(*fixed);
    fixed->show();
    clock().advance(0);
    const QImage a = fixed->grab().toImage();
    PaymentFixture::grab(*fixed, "payment_configurator_fixed");
    // The limits row and the chosen half's divider.
    QStringList shown;
    for (const QLabel* l : fixed->findChildren<QLabel*>())
        if (l->isVisibleTo(fixed.get())) shown << l->text();
    EXPECT_EQ(shown, (QStringList{"Minimum ", "$1.00", "Maximum ", "$100.00"}));
    EXPECT_EQ(a.pixelColor(fixed->fixedTab()->geometry().center().x(), fixed->fixedTab()->geometry().bottom()),
              QColor::fromRgba(KitColors::selectionBlue));

    auto variable = open(PaymentData{2, std::nullopt, 1000, 5000, std::nullopt});
    onWhite(*variable);
    variable->show();
    clock().advance(1000);
    PaymentFixture::grab(*variable, "payment_configurator_variable");
    const QImage b = variable->grab().toImage();
    const PriceChip* sel = chipOf(variable->row(Row::Recommended), 3000);
    ASSERT_TRUE(sel);
    const QPoint inChip = sel->mapTo(variable.get(), QPoint(4, 22));
    EXPECT_EQ(b.pixelColor(inChip), QColor::fromRgba(KitColors::selectionBlue));
    const QPoint onStrip = chipOf(variable->row(Row::Recommended), 2000)->mapTo(variable.get(), QPoint(4, 22));
    EXPECT_EQ(b.pixelColor(onStrip), QColor::fromRgba(KitColors::lightGreyFill));
}
