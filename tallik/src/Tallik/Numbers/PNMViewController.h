#pragma once
// Tallik::Numbers::PNMViewController: the page stack of a numbers dialog; it knows the overlay item
// of the dialog that shows it, so the last page on it can close the whole dialog.
#include "Tallik/Utils/ViewController.h"

#include <cstdint>
#include <memory>

namespace Tallik::Numbers {

class PNMViewController : public Utils::ViewController {
public:
    // dialogId: the dialog's overlay item, 0 for a dialog that is no overlay item.
    PNMViewController(TKD::UiContext& ctx, int64_t dialogId, std::shared_ptr<Utils::ViewPage> homePage);

    int64_t dialogId() const { return m_dialogId; }
    // Removes the dialog's overlay item, which disposes the dialog with its pages.
    void closeDialog();

private:
    int64_t m_dialogId;
};

} // namespace Tallik::Numbers
