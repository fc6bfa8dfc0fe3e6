#include "Tallik/Conf/ViewMenu.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/TapArea.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Conf {

namespace {

struct OpenMenu {
    explicit OpenMenu(TKD::UiContext&) {}
    QPointer<ViewMenu> menu;
};

} // namespace

ViewMenu* ViewMenu::open(TKD::UiContext& ctx)
{
    return ctx.single<OpenMenu>().menu;
}

void ViewMenu::show(TKD::UiContext& ctx, QWidget* anchor, ConfState& state)
{
    auto* menu = new ViewMenu(ctx, state);
    ctx.single<OpenMenu>().menu = menu;
    QPointer<ViewMenu> self = menu;
    TKD::UiContext* c = &ctx;
    Widgets::OverlayLayer::showAboveLeft(
        ctx, anchor, menu,
        [c, self] {
            OpenMenu& open = c->single<OpenMenu>();
            if (open.menu == self) open.menu = nullptr;
        },
        10, 10);
}

void ViewMenu::hide(TKD::UiContext& ctx)
{
    OpenMenu& open = ctx.single<OpenMenu>();
    if (!open.menu) return;
    QWidget* menu = open.menu;
    open.menu = nullptr;
    Widgets::OverlayLayer::remove(ctx, menu);
}

ViewMenu::ViewMenu(TKD::UiContext& ctx, ConfState& state, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("confViewMenu");
    setFixedWidth(250);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#confViewMenu { background: white; border-radius: 8px; }");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    m_state.addListener(this);
    rebuild();
}

ViewMenu::~ViewMenu()
{
    m_state.delListener(this);
}

ViewMenu::Shown ViewMenu::shownNow() const
{
    return {m_state.isNeedShowScreenSharing(), m_state.videoView().slotsCount() > 1, m_state.isASShown(),
            m_state.isSideBarShown()};
}

void ViewMenu::onVideoStateChanged()
{
    if (shownNow() != m_shown) rebuild();
}

void ViewMenu::rebuild()
{
    m_shown = shownNow();
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* l = new QVBoxLayout(m_body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    const bool share = m_shown.share;
    ConfState* state = &m_state;
    l->addWidget(element("confViewAS", "assets/img/active-speaker-view.svg", "Active Speaker View", !share,
                         m_shown.activeSpeaker, [state] { state->showAS(true); }));
    l->addWidget(element("confViewGallery", "assets/img/gallery-view.svg", "Gallery View", !share,
                         !m_shown.activeSpeaker, [state] { state->showAS(false); }));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet("background: #DFE1E6;");
    l->addWidget(divider);
    const bool shown = m_shown.sideBar;
    l->addWidget(element("confViewSideBar",
                         shown ? "assets/img/hidden_side_panel.svg" : "assets/img/active-speaker-view.svg",
                         shown ? "Hide side bar" : "Show side bar", (m_shown.activeSpeaker || share) && m_shown.slots,
                         false, [state, shown] { state->showSideBar(!shown); }));
    layout()->addWidget(m_body);
    m_body->show();
    adjustSize();
}

QWidget* ViewMenu::element(const QString& name, const QString& picture, const QString& label, bool enabled,
                           bool ticked, std::function<void()> action)
{
    TKD::UiContext* c = &m_ctx;
    std::function<void()> tap;
    if (enabled)
        tap = [c, action] {
            ViewMenu::hide(*c);
            action();
        };
    auto* row = new TapArea(tap);
    row->setObjectName(name);
    row->setEnabled(enabled);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(6, 6, 6, 6);
    auto* icon = new Widgets::AssetIcon(m_ctx, picture, {20, 20}, QColor(0x17, 0x2B, 0x4D));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(icon);
    auto* text = new QLabel(label);
    text->setObjectName(name + "Label");
    text->setStyleSheet("color: #172B4D; font-size: 14px;");
    l->addWidget(text);
    l->addStretch(1);
    if (ticked && enabled) {
        auto* tick = new Widgets::AssetIcon(m_ctx, "assets/img/check.svg", {18, 18});
        tick->setObjectName(name + "Tick");
        tick->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(tick);
    }
    if (!enabled) {
        auto* dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.7);
        row->setGraphicsEffect(dim);
    }
    return row;
}

} // namespace Tallik::Conf
