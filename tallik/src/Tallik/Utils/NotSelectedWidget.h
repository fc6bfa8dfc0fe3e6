#pragma once
// Tallik::Utils::NotSelectedWidget: what a list screen shows while nothing is selected: a title
// and a grey hint, centred.
#include <QString>

class QWidget;

namespace Tallik::Utils {

class NotSelectedWidget {
public:
    static QWidget* build(const QString& title, const QString& hint, QWidget* parent = nullptr);
};

} // namespace Tallik::Utils
