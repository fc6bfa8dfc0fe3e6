#include "Tallik/Numbers/PNMDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Numbers {

PNMDialog::PNMDialog(TKD::UiContext& ctx, int64_t itemId, const HomePageBuilder& homePageBuilder)
    : m_ctx(ctx), m_pages(std::make_unique<PNMViewController>(ctx, itemId, homePageBuilder()))
{
    setObjectName("pnmDialog");
    QPointer<PNMDialog> self(this);
    m_listener = m_pages->createListener([self] {
        if (self) self->rebuild();
    });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

PNMDialog::PNMDialog(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home)
    : PNMDialog(ctx, 0, [&home] { return home; })
{}

PNMDialog::~PNMDialog()
{
    m_pages->delListener(m_listener);
    m_pages->dispose();
}

PNMDialog* PNMDialog::showWithHomePageBuilder(TKD::UiContext& ctx, const HomePageBuilder& homePageBuilder)
{
    Widgets::OverlayLayer::DialogOptions o;
    o.itemId = Widgets::OverlayLayer::nextId(ctx);
    auto* dialog = new PNMDialog(ctx, o.itemId, homePageBuilder);
    Widgets::OverlayLayer::pushDialog(ctx, dialog, std::move(o));
    return dialog;
}

void PNMDialog::close()
{
    if (itemId() > 0)
        m_pages->closeDialog();
    else
        Widgets::OverlayLayer::removeWidget(m_ctx, this);
}

void PNMDialog::rebuild()
{
    const std::shared_ptr<Utils::ViewPage> shown = m_pages->currentPage();
    Utils::ViewPage& top = *shown;
    if (!m_frame) {
        // The kit's dialog frame: the top page's title centred without a border, its back button on
        // a pushed page, and the close button, which closes the dialog from any page.
        m_holder = new QWidget;
        m_holder->setObjectName("pnmDialogPage");
        auto* column = new QVBoxLayout(m_holder);
        column->setContentsMargins(0, 0, 0, 0);
        Widgets::DialogWidgetOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.titleCentered = true;
        o.titleBorder = false;
        o.leftButton = top.leftButton(nullptr);
        QPointer<PNMDialog> self(this);
        o.doClose = [self] {
            if (self) self->close();
            return true;
        };
        m_frame = new Widgets::DialogWidget(m_ctx, m_holder, top.title(), std::move(o), this);
        layout()->addWidget(m_frame);
    } else {
        m_frame->setTitle(top.title());
        const bool samePage = m_leftFor.lock() == shown;
        if (!samePage) m_frame->setLeftButton(top.leftButton(nullptr));
        // A top page that brings its view up to date in place keeps it.
        if (samePage && m_body && m_pages->refreshTop()) return;
    }
    m_leftFor = shown;
    // The new view is made while the old one still shows, so a field that has the keys hands them on.
    QPointer<QWidget> old = m_body;
    m_body = m_pages->createWidget(m_holder);
    if (old) {
        m_holder->layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_holder->layout()->addWidget(m_body);
    m_body->show();
    setFixedSize(m_frame->sizeIn(QSize(10000, 10000)));
}

void PNMDialogPage::popPageOrCloseDialog()
{
    Utils::ViewController* stack = controller();
    if (!stack) return;
    const auto& pages = stack->pages();
    if (std::none_of(pages.begin(), pages.end(), [this](const auto& p) { return p.get() == this; })) return;
    if (pages.size() > 1) {
        popPage();
        return;
    }
    if (auto* numbers = dynamic_cast<PNMViewController*>(stack)) numbers->closeDialog();
}

} // namespace Tallik::Numbers
