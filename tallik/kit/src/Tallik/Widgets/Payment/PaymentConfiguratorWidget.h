#pragma once
// Tallik::Widgets::PaymentConfiguratorWidget: chooses what someone pays: a fixed amount typed into a
// currency field, or a variable amount from chip rows of a minimum, a maximum and a recommended
// value. It reads its starting data once, keeps its own values (cents throughout) and reports a new
// PaymentData on the next turn after opening and on every change. Thread: the GUI thread; the
// context outlives it.
#include "TKL/Payment/CurrencyInputFormatter.h"
#include "TKL/Payment/PaymentData.h"
#include "Tallik/Widgets/Payment/PaymentConfiguratorStyle.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AmountLineEdit;
class PaymentTypeTab;
class PriceChipRow;

class PaymentConfiguratorWidget : public QWidget {
public:
    using OnChanged = std::function<void(const TKL::Payment::PaymentData&)>;
    enum class Row { Minimum, Maximum, Recommended };

    static constexpr int64_t kLowest = 500;
    static constexpr int64_t kHighest = 10000;
    static constexpr int kScrollMs = 250;

    PaymentConfiguratorWidget(TKD::UiContext& ctx, PaymentConfiguratorStyle style,
                              const TKL::Payment::PaymentData& data, OnChanged onChanged, QWidget* parent = nullptr);
    ~PaymentConfiguratorWidget() override;

    // min + the half range in steps of 500, halves away from zero (500..10000 gives 5500).
    static int64_t recommended(int64_t varMin, int64_t varMax);
    // The offset that puts the selected chip third in a row starting at first.
    static double selectionOffset(int64_t selected, int64_t first, const PaymentConfiguratorStyle& style);

    TKL::Payment::PaymentData current() const;
    int type() const { return m_type; }
    AmountLineEdit* amountField() const { return m_amount; }
    PaymentTypeTab* fixedTab() const { return m_fixedTab; }
    PaymentTypeTab* variableTab() const { return m_variableTab; }
    PriceChipRow* row(Row r) const;
    RowScrollController& controller(Row r);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildFixed(QWidget* page);
    void buildVariable(QWidget* page);
    void setType(int type);
    void choose(Row r, int64_t cents);
    void report();
    void redraw();
    // The first visible, enabled control after from in the tab chain takes the focus.
    static void focusNextControl(QWidget* from);
    // After the next frame, unless the type is fixed: each row animated to its selection.
    void scrollToSelections(bool overscroll);

    TKD::UiContext& m_ctx;
    PaymentConfiguratorStyle m_style;
    OnChanged m_onChanged;
    int m_type;
    int64_t m_varMin;
    int64_t m_varMax;
    int64_t m_varRec;
    TKL::Payment::CurrencyInputFormatter m_formatter;
    RowScrollController m_minScroll;
    RowScrollController m_maxScroll;
    RowScrollController m_recScroll;
    PaymentTypeTab* m_fixedTab = nullptr;
    PaymentTypeTab* m_variableTab = nullptr;
    QWidget* m_fixedPage = nullptr;
    QWidget* m_variablePage = nullptr;
    AmountLineEdit* m_amount = nullptr;
    PriceChipRow* m_minRow = nullptr;
    PriceChipRow* m_maxRow = nullptr;
    PriceChipRow* m_recRow = nullptr;
    uint64_t m_reportTimer = 0;
    uint64_t m_scrollTimer = 0;
    bool m_focused = false;
};

} // namespace Tallik::Widgets
