#pragma once
// Tallik::Widgets::Recent: builders of recent-call lines; here the cost pill of a call: a charge
// ("- $") on light accent, a credit ("+ $") on light green. Costs are signed thousandths of a cent.
#include <QString>

#include <cstdint>

class QWidget;

namespace Tallik::Widgets {

class Recent {
public:
    // The pill's text: the cost in whole cents (halves away from zero) as dollars.
    static QString costText(int64_t cost);
    static QWidget* buldCost(int64_t cost);
};

} // namespace Tallik::Widgets
