#include "Tallik/Utils/OverlayAdapter.h"

#include "TKD/UiContext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Utils {

// Covers the host: paints the modal veil, closes its item on a tap outside the view or on
// Escape (on release), and follows the host's size.
class OverlayAdapter::Barrier : public QWidget {
public:
    Barrier(TKD::UiContext& ctx, QWidget* host, bool modal) : QWidget(host), m_ctx(ctx), m_modal(modal)
    {
        setGeometry(host->rect());
        setFocusPolicy(Qt::StrongFocus);
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_modal) return;
        QPainter p(this);
        p.fillRect(rect(), QColor(0x17, 0x2B, 0x4D, 0x66));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        closeOwn(false);
    }
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        event->accept();
        if (event->key() == Qt::Key_Escape) closeOwn(true);
    }

private:
    void closeOwn(bool byEscape)
    {
        auto& self = m_ctx.single<OverlayAdapter>();
        for (size_t i = 0; i < self.m_items.size(); ++i) {
            if (self.m_items[i].barrier != this) continue;
            if (!byEscape || self.m_items[i].escapable) self.dispose(i);
            return;
        }
    }

    TKD::UiContext& m_ctx;
    bool m_modal;
};

OverlayAdapter::~OverlayAdapter()
{
    // The window's context is going: the widgets go, nobody is called back.
    for (Item& item : m_items) {
        if (item.view) item.view->deleteLater();
        if (item.barrier) item.barrier->deleteLater();
    }
}

void OverlayAdapter::setHost(TKD::UiContext& ctx, QWidget* host) { ctx.single<OverlayAdapter>().m_host = host; }

int64_t OverlayAdapter::push(TKD::UiContext& ctx, Item item, QWidget* host, QWidget* anchor)
{
    auto& self = ctx.single<OverlayAdapter>();
    item.id = ++self.m_lastId;
    QWidget* view = item.view;
    if (host) {
        auto* barrier = new Barrier(ctx, host, item.modal);
        item.barrier = barrier;
        view->setParent(barrier);
        view->adjustSize();
        if (anchor) {
            const QPoint at = anchor->mapTo(host, QPoint(0, anchor->height()));
            view->move(at);
        } else {
            view->move((barrier->width() - view->width()) / 2, (barrier->height() - view->height()) / 2);
        }
        barrier->show();
        barrier->raise();
        view->show();
        barrier->setFocus();
    } else {
        // No window to draw over: the view shows on its own.
        view->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        view->show();
    }
    self.m_items.push_back(std::move(item));
    return self.m_items.back().id;
}

int64_t OverlayAdapter::showDialog(TKD::UiContext& ctx, QWidget* view, bool escapable, std::function<void()> onDispose)
{
    closeDialog(ctx);
    Item item;
    item.modal = true;
    item.escapable = escapable;
    item.view = view;
    item.onDispose = std::move(onDispose);
    return push(ctx, std::move(item), ctx.single<OverlayAdapter>().m_host, nullptr);
}

void OverlayAdapter::closeDialog(TKD::UiContext& ctx, QWidget* view)
{
    auto& self = ctx.single<OverlayAdapter>();
    for (size_t i = 0; i < self.m_items.size(); ++i) {
        const Item& item = self.m_items[i];
        if (item.modal && (!view || item.view == view)) return self.dispose(i);
    }
}

int64_t OverlayAdapter::showUnder(TKD::UiContext& ctx, QWidget* anchor, QWidget* view, int shiftY)
{
    auto& self = ctx.single<OverlayAdapter>();
    QWidget* host = self.m_host ? self.m_host.data() : (anchor ? anchor->window() : nullptr);
    Item item;
    item.view = view;
    const int64_t id = push(ctx, std::move(item), host, anchor);
    if (anchor && host) view->move(view->x(), view->y() + shiftY);
    return id;
}

void OverlayAdapter::remove(TKD::UiContext& ctx, QWidget* view)
{
    auto& self = ctx.single<OverlayAdapter>();
    for (size_t i = 0; i < self.m_items.size(); ++i)
        if (self.m_items[i].view == view) return self.dispose(i);
}

void OverlayAdapter::escape(TKD::UiContext& ctx)
{
    auto& self = ctx.single<OverlayAdapter>();
    if (!self.m_items.empty() && self.m_items.back().escapable) self.dispose(self.m_items.size() - 1);
}

QWidget* OverlayAdapter::dialog(TKD::UiContext& ctx)
{
    for (const Item& item : ctx.single<OverlayAdapter>().m_items)
        if (item.modal) return item.view;
    return nullptr;
}

size_t OverlayAdapter::items(TKD::UiContext& ctx) { return ctx.single<OverlayAdapter>().m_items.size(); }

void OverlayAdapter::dispose(size_t index)
{
    Item item = std::move(m_items[index]);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    if (item.view) {
        item.view->hide();
        item.view->deleteLater();
    }
    if (item.barrier) {
        item.barrier->hide();
        item.barrier->deleteLater();
    }
    if (item.onDispose) item.onDispose();
}

} // namespace Tallik::Utils
