#pragma once
// Tallik::Numbers::ViewNumbersPanel: the numbers recorded in a subscription, read-only ("Persona
// numbers" or "Flow numbers"): a flag and the selectable number per row, or, without numbers, the
// caption and the inactive notice. Shows the record it was given until its caller rebuilds it.
#include "TKD/TkdSubscription.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Numbers {

class ViewNumbersPanel : public QWidget {
public:
    static QString caption(const TKD::TkdSubscription& subscription);

    ViewNumbersPanel(TKD::UiContext& ctx, const TKD::TkdSubscription& subscription, int topMargin,
                     std::optional<QString> inactiveNotice, QWidget* parent = nullptr);
};

} // namespace Tallik::Numbers
