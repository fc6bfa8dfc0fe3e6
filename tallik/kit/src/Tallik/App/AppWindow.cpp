#include "Tallik/App/AppWindow.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::App {

namespace {

using Widgets::OverlayLayer;
using Widgets::OverlayRoot;

AppWindow::Shared& shared(TKD::UiContext& ctx)
{
    return ctx.single<AppWindow::Shared>();
}

bool isRegistered(const AppWindow::Shared& s, const QWidget* w)
{
    return w && std::any_of(s.focusNodes.begin(), s.focusNodes.end(), [w](const auto& n) { return n.first == w; });
}

} // namespace

AppWindow::AppWindow(TKD::UiContext& ctx, QWidget* content, QColor background, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_content(content)
{
    setObjectName("appWindow");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_content) layout->addWidget(m_content);
    shared(ctx).window = this;
    onWindowBuild();
    OverlayRoot::set(ctx, this);
    ctx.single<OverlayRoot>().onOverlayChanged = [&ctx] { onOverlayChanged(ctx); };
}

AppWindow::~AppWindow()
{
    if (auto* root = m_ctx.findSingle<OverlayRoot>(); root && OverlayRoot::root(m_ctx) == this) {
        root->onOverlayChanged = nullptr;
        OverlayRoot::set(m_ctx, nullptr);
    }
}

AppWindow* AppWindow::of(TKD::UiContext& ctx)
{
    return shared(ctx).window;
}

double AppWindow::pixelRatio(TKD::UiContext& ctx)
{
    return shared(ctx).pixelRatio;
}

void AppWindow::onWindowBuild()
{
    const double ratio = devicePixelRatioF();
    shared(m_ctx).pixelRatio = ratio > 0 ? ratio : 1;
    // Network pictures decode for the window's resolution.
    TKD::Nic::NICImage::setDevicePixelRatio(m_ctx, shared(m_ctx).pixelRatio);
}

bool AppWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal: onWindowBuild(); break;
    default: break;
    }
    return QWidget::event(e);
}

void AppWindow::addFocusNode(TKD::UiContext& ctx, QWidget* node, bool isDefault)
{
    Shared& s = shared(ctx);
    if (!node || isRegistered(s, node)) return;
    s.focusNodes.emplace_back(node, isDefault);
    if (!s.focusWatch) {
        s.focusWatch = std::make_unique<QObject>();
        QObject::connect(qApp, &QApplication::focusChanged, s.focusWatch.get(), [&ctx](QWidget* old, QWidget* now) {
            const Shared& state = shared(ctx);
            if (isRegistered(state, old) || isRegistered(state, now))
                ctx.scheduler().after(0, [&ctx] { tryFixDefaultFocusNode(ctx); });
        });
    }
    // The notice a new node raises at once: the fix runs on the next turn.
    ctx.scheduler().after(0, [&ctx] { tryFixDefaultFocusNode(ctx); });
}

void AppWindow::delFocusNode(TKD::UiContext& ctx, QWidget* node)
{
    auto& nodes = shared(ctx).focusNodes;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [node](const auto& n) { return n.first == node; }),
                nodes.end());
}

void AppWindow::onOverlayChanged(TKD::UiContext& ctx)
{
    if (!OverlayLayer::hasItem(ctx)) tryFixDefaultFocusNode(ctx);
}

void AppWindow::tryFixDefaultFocusNode(TKD::UiContext& ctx)
{
    if (OverlayLayer::hasItem(ctx)) return;
    QWidget* candidate = nullptr;
    for (const auto& [node, isDefault] : shared(ctx).focusNodes) {
        if (!node) continue;
        if (node->hasFocus())
            candidate = node;
        else if (isDefault && !candidate)
            candidate = node;
    }
    if (candidate && !candidate->hasFocus()) candidate->setFocus(Qt::OtherFocusReason);
}

void AppWindow::onWindowShown(TKD::UiContext& ctx)
{
    ctx.log.event("Window shown, start fixup timer");
    Shared& s = shared(ctx);
    s.shown = true;
    tryFixLifecycle(ctx);
    if (!s.fixupTimer) s.fixupTimer = ctx.scheduler().every(kFixupMs, [&ctx] { tryFixLifecycle(ctx); });
}

void AppWindow::onWindowHiden(TKD::UiContext& ctx)
{
    ctx.log.event("Window hide, stop fixup timer");
    Shared& s = shared(ctx);
    s.shown = false;
    if (s.fixupTimer) ctx.scheduler().cancel(std::exchange(s.fixupTimer, 0));
}

void AppWindow::tryFixLifecycle(TKD::UiContext& ctx)
{
    // The window draws while its updates are on (also when an ancestor switched them off).
    AppWindow* w = shared(ctx).window;
    if (!w || w->updatesEnabled()) return;
    ctx.log.warning("Fixup application lifecycle state");
    // From the top down: a widget takes its updates back only under a parent that has them.
    std::vector<QWidget*> chain;
    for (QWidget* p = w; p; p = p->parentWidget()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!(*it)->updatesEnabled()) (*it)->setUpdatesEnabled(true);
}

bool AppWindow::isShown(TKD::UiContext& ctx)
{
    return shared(ctx).shown;
}

void AppWindow::onZeroIPCCall(TKD::UiContext& ctx, const QString& text)
{
    if (text == QLatin1String("show"))
        onWindowShown(ctx);
    else if (text == QLatin1String("hide"))
        onWindowHiden(ctx);
}

} // namespace Tallik::App
