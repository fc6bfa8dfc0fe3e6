#pragma once
// Tallik::Numbers::PNMDialog: the numbers dialog: a modal dialog of the overlay layer in the kit's
// dialog frame (600 x 600, the top page's title, its back button, the close button) with a page
// stack of its own (a PNMViewController over the page its builder makes). A change of the stack
// makes the top page's view anew in the frame, which stays: its title follows, its back button is
// made again only for another top page (a press on back or close outlives a page's redraw). PNMDialogPage is the base of its pages: popPageOrCloseDialog pops the page, or
// closes the dialog when the page is alone on its stack.
#include "Tallik/Numbers/PNMViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewControllerListener;
} // namespace Tallik::Utils
namespace Tallik::Widgets {
class DialogWidget;
}

namespace Tallik::Numbers {

class PNMDialog : public QWidget {
public:
    using HomePageBuilder = std::function<std::shared_ptr<Utils::ViewPage>()>;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 600;

    // itemId: the overlay item that shows the dialog; the builder makes the home page at once.
    PNMDialog(TKD::UiContext& ctx, int64_t itemId, const HomePageBuilder& homePageBuilder);
    // A dialog that is no overlay item, around home.
    PNMDialog(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home);
    ~PNMDialog() override;
    // Shows a new dialog as an overlay dialog under the next item id (over any dialog already shown,
    // which stays).
    static PNMDialog* showWithHomePageBuilder(TKD::UiContext& ctx, const HomePageBuilder& homePageBuilder);
    PNMViewController& pages() { return *m_pages; }
    int64_t itemId() const { return m_pages->dialogId(); }
    // Removes the dialog's overlay item.
    void close();

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    std::unique_ptr<PNMViewController> m_pages;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    QPointer<Widgets::DialogWidget> m_frame;
    QWidget* m_holder = nullptr;                    // the frame's content: the top page's view
    QPointer<QWidget> m_body;                       // that view
    std::weak_ptr<const Utils::ViewPage> m_leftFor; // the page whose left button the frame shows
};

class PNMDialogPage : public Utils::ViewPage {
public:
    PNMDialogPage() : ViewPage(false) { setTitleType(Utils::ViewPageTitleType::small); }
    // On no stack: nothing; alone on a numbers dialog's stack: the dialog closes; else the page pops.
    void popPageOrCloseDialog();
};

} // namespace Tallik::Numbers
