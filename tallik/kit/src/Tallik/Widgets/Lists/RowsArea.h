#pragma once
// Tallik::Widgets::RowsArea: a frameless scroll area that scrolls vertically only, over a holder
// whose rows stack from the top without spacing (the pickers' lists). Made on the UI thread; the
// caller adds the area to its layout and owns it from then on.
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace Tallik::Widgets {

struct RowsArea {
    QScrollArea* area = nullptr;
    QWidget* holder = nullptr;
    QVBoxLayout* rows = nullptr;

    // holderName: the holder's object name (tests and the UI probe find the rows by it).
    static RowsArea make(const QString& holderName);
};

} // namespace Tallik::Widgets
