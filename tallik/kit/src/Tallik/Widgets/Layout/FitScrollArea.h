#pragma once
// Tallik::Widgets::FitScrollArea: a vertical scroll view that asks for its content's whole height
// (up to its maximum height), so a popup sized from it shows everything that fits.
#include <QScrollArea>

namespace Tallik::Widgets {

class FitScrollArea : public QScrollArea {
public:
    explicit FitScrollArea(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
};

} // namespace Tallik::Widgets
