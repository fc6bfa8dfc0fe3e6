#pragma once
// Tallik::Widgets::EmptyWidget: the placeholder where nothing is to be shown: no size of its own,
// it shrinks to the smallest size its place allows.
#include <QWidget>

namespace Tallik::Widgets {

class EmptyWidget : public QWidget {
public:
    explicit EmptyWidget(QWidget* parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    }
    QSize sizeHint() const override { return {0, 0}; }
};

} // namespace Tallik::Widgets
