#pragma once
// Tallik::Profile::ProfileViewController: the profile tab's page stack, one per window, made on
// first use with its home page and kept for the window's life.
#include "Tallik/Utils/ViewController.h"

namespace Tallik::Profile {

class ProfileViewController : public Utils::ViewController {
public:
    explicit ProfileViewController(TKD::UiContext& ctx);
    static ProfileViewController& instance(TKD::UiContext& ctx);

    // The stack's view with a tiny title while the cell-phone change page is on top, else full.
    QWidget* createWidgetWithTitle(QWidget* context);
};

} // namespace Tallik::Profile
