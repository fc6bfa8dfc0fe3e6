#pragma once
// Tallik::Numbers::PNMDialog: the numbers dialog: a modal dialog of the overlay layer in the kit's
// dialog frame (600 x 600, the top page's title, its back button, the close button) with a page
// stack of its own (home page given), rebuilt whenever the stack changes. PNMDialogPage is the base
// of its pages: popPageOrCloseDialog pops the page, or closes the dialog for the home page.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewController;
class ViewControllerListener;
} // namespace Tallik::Utils

namespace Tallik::Numbers {

class PNMDialog : public QWidget {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 600;
    PNMDialog(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home);
    ~PNMDialog() override;
    // Shows a new dialog with home as its home page, as an overlay dialog under the next item id
    // (over any dialog already shown, which stays).
    static PNMDialog* open(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home);
    Utils::ViewController& pages() { return *m_pages; }
    int64_t itemId() const { return m_itemId; }
    // Removes the dialog's overlay item.
    void close();

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    std::unique_ptr<Utils::ViewController> m_pages;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    QPointer<QWidget> m_frame;
    int64_t m_itemId = 0;
};

class PNMDialogPage : public Utils::ViewPage {
public:
    PNMDialogPage() : ViewPage(false) { setTitleType(Utils::ViewPageTitleType::small); }
    void setDialog(PNMDialog* dialog) { m_dialog = dialog; }
    PNMDialog* dialog() const { return m_dialog; }
    void popPageOrCloseDialog();

private:
    QPointer<PNMDialog> m_dialog;
};

} // namespace Tallik::Numbers
