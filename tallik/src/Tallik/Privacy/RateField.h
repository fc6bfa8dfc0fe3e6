#pragma once
// Tallik::Privacy::RateField: the field of a per-minute rate in dollars: typed digits are cents from
// the right, capped at one dollar; the unit "$/min" sits over its right end. It reports the rate on
// every change (0 for an empty field). Thread: the GUI thread.
#include "TKL/Payment/DoubleInputFormatter.h"
#include "Tallik/Privacy/RateFieldStyle.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace Tallik::Widgets {
class AmountLineEdit;
}

namespace Tallik::Privacy {

class RateField : public QWidget {
public:
    using OnChanged = std::function<void(double rate)>;
    static constexpr double kHeight = 48;
    static constexpr double kPadding = 12;
    static constexpr double kSuffixGap = 16;

    RateField(double value, OnChanged onChanged, RateFieldStyle style, QWidget* parent = nullptr);

    Widgets::AmountLineEdit* edit() const { return m_edit; }
    QLabel* suffix() const { return m_suffix; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeSuffix();

    RateFieldStyle m_style;
    OnChanged m_onChanged;
    TKL::Payment::DoubleInputFormatter m_formatter;
    Widgets::AmountLineEdit* m_edit;
    QLabel* m_suffix;
};

} // namespace Tallik::Privacy
