/*
 * Shows a small popup with three rows that switch the conference view, and keeps those rows in
 * step with the state while it is open. A snapshot of four flags decides how the rows look: a
 * state change takes a new snapshot and redraws only if it differs. A click closes the menu first
 * and then changes the state through values saved beforehand. Which menu is open is recorded in
 * the UI context, where show sets it and hide or the overlay's close callback clears it.
 */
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

// The pointer is weak, so the record reads null once the menu is destroyed, whoever destroys it.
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
            // By the time this runs the record may name a newer menu. If menu A closes after B was
            // recorded, self is A or already null, the comparison fails and B stays recorded.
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
    // Cleared before the removal, so open() already answers null while the overlay layer takes the
    // menu away.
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
    l->setSpacing(2);
    m_elements[kActiveSpeaker] = viewMenuElement(kActiveSpeaker, "confViewAS");
    l->addWidget(m_elements[kActiveSpeaker].row);
    m_elements[kGallery] = viewMenuElement(kGallery, "confViewGallery");
    l->addWidget(m_elements[kGallery].row);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet("background: #DFE1E6;");
    l->addWidget(divider);
    m_elements[kSideBar] = viewMenuElement(kSideBar, "confViewSideBar");
    l->addWidget(m_elements[kSideBar].row);
    // refresh draws from m_shown alone, so the snapshot has to be taken before it.
    m_shown = shownNow();
    refresh();
    m_state.addListener(this);
}

ViewMenu::~ViewMenu()
{
    m_state.delListener(this);
}

ViewMenu::Shown ViewMenu::shownNow() const
{
    // The values follow the field order of Shown. All four are bool, so a swapped pair would still
    // compile and enable the wrong rows.
    return {m_state.isNeedShowScreenSharing(), m_state.videoView().slotsCount() > 1, m_state.isASShown(),
            m_state.isSideBarShown()};
}

void ViewMenu::onVideoStateChanged()
{
    const Shown now = shownNow();
    if (now == m_shown) return;
    m_shown = now;
    refresh();
}

void ViewMenu::refresh()
{
    const bool share = m_shown.share;
    setElement(m_elements[kActiveSpeaker], "assets/img/active-speaker-view.svg", "Active Speaker View", !share,
               m_shown.activeSpeaker);
    setElement(m_elements[kGallery], "assets/img/gallery-view.svg", "Gallery View", !share, !m_shown.activeSpeaker);
    const bool shown = m_shown.sideBar;
    // Gallery view without a share disables this row, and so does a single slot; a share with two
    // slots enables it whatever the view. It has no tick because its label and picture already
    // tell the state.
    setElement(m_elements[kSideBar], shown ? "assets/img/hidden_side_panel.svg" : "assets/img/active-speaker-view.svg",
               shown ? "Hide side bar" : "Show side bar", (m_shown.activeSpeaker || share) && m_shown.slots, false);
    adjustSize();
}

void ViewMenu::onClicked(int index)
{
    if (!m_elements[size_t(index)].enabled) return;
    // What the click needs later is copied to locals here. The side bar value is the one the label
    // was drawn from, so a press on "Hide side bar" passes false.
    ConfState* state = &m_state;
    const bool sideBar = m_shown.sideBar;
    // Closing the menu ends this object.
    ViewMenu::hide(m_ctx);
    if (index == kActiveSpeaker)
        state->showAS(true);
    else if (index == kGallery)
        state->showAS(false);
    else
        state->showSideBar(!sideBar);
}

ViewMenu::Element ViewMenu::viewMenuElement(int index, const QString& name)
{
    Element e;
    e.row = new TapArea([this, index] { onClicked(index); });
    e.row->setObjectName(name);
    auto* l = new QHBoxLayout(e.row);
    l->setContentsMargins(6, 6, 6, 6);
    e.picture = new Widgets::AssetIcon(m_ctx, {}, {20, 20}, QColor(0x17, 0x2B, 0x4D));
    e.picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(e.picture);
    e.label = new QLabel;
    e.label->setObjectName(name + "Label");
    e.label->setStyleSheet("color: #172B4D; font-size: 14px;");
    l->addWidget(e.label);
    l->addStretch(1);
    e.tick = new Widgets::AssetIcon(m_ctx, "assets/img/check.svg", {18, 18});
    e.tick->setObjectName(name + "Tick");
    e.tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(e.tick);
    // The effect belongs to the row once installed and stays there; setElement only switches it on
    // for a disabled row and off for an enabled one.
    e.dim = new QGraphicsOpacityEffect(e.row);
    e.dim->setOpacity(0.7);
    e.row->setGraphicsEffect(e.dim);
    return e;
}

void ViewMenu::setElement(Element& e, const QString& picture, const QString& label, bool enabled, bool ticked)
{
    e.enabled = enabled;
    e.picture->setAsset(picture);
    e.label->setText(label);
    // A disabled row hides its tick even if its view is the active one, so during a share neither
    // view row is ticked.
    e.tick->setVisible(ticked && enabled);
    e.dim->setEnabled(!enabled);
    e.row->setEnabled(enabled);
    e.row->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace Tallik::Conf
