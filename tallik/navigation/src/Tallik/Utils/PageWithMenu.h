#pragma once
// Tallik::Utils::PageWithMenu: a page whose title bar offers a menu of further actions behind a
// round "more" button; the menu shows in the overlay layer under the button's right edge.
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::Utils {

class PageWithMenu : public ViewPage {
public:
    using ViewPage::ViewPage;

    QWidget* rightButton(QWidget* parent) override;
    void showMenu(QWidget* anchor);
    virtual QWidget* buildMenu() = 0;
};

} // namespace Tallik::Utils
