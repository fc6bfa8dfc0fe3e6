/*
 * Builds a popup menu from a list of items and closes it before running the chosen action. The
 * constructor lays the items out as grid rows; taps on a row's text or icon both lead to choose
 * with the row number, which also indexes m_items, m_texts and m_icons. Row colours come from
 * colorsOf, which depends on the item alone. showAt and showUnder hand a new menu to the overlay
 * layer, and region turns right clicks on a widget into positions that layer can use.
 */
#include "Tallik/Widgets/Overlay/ContextMenu.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/MouseListener.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {
// The items' 16 px text sits in a line of 1.256875 times its size, whatever the font's own height.
constexpr int kTextLine = 20;

QColor rgba(QRgb c, qreal opacity = 1)
{
    // The opacity replaces whatever alpha the colour constant carries; it does not multiply it.
    QColor q = QColor::fromRgba(c);
    q.setAlphaF(opacity);
    return q;
}

// A 10 x 10 mark: the asset in its colour, or a drawn check or chevron when the asset is absent.
class Mark : public QWidget {
public:
    Mark(TKD::UiContext& ctx, QString asset, bool check) : m_ctx(ctx), m_asset(std::move(asset)), m_check(check)
    {
        setObjectName(check ? "menuCheck" : "menuChevron");
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor dark = QColor::fromRgba(KitColors::darkText);
        // The asset is looked up at each paint, so the drawn fallback gives way as soon as the
        // asset can be found.
        if (TintedIcon::has(m_ctx, m_asset)) {
            TintedIcon::paint(m_ctx, p, QRectF(rect()), m_asset, dark);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        if (m_check) {
            path.moveTo(1, 5.5);
            path.lineTo(4, 8.5);
            path.lineTo(9, 1.5);
        } else {
            path.moveTo(3, 1);
            path.lineTo(7, 5);
            path.lineTo(3, 9);
        }
        p.drawPath(path);
    }

private:
    // Held by reference, so the context must outlive the widget.
    TKD::UiContext& m_ctx;
    QString m_asset;
    bool m_check;
};
} // namespace

ContextMenu::RowColors ContextMenu::colorsOf(const CMItem& item)
{
    const bool destructive = item.style == MIStyle::destructive;
    const bool disabled = item.state == MIState::disabled;
    const bool active = item.state == MIState::active;
    RowColors c;
    // A destructive item with an icon keeps the ordinary text colour and shows its red on the
    // icon; only one without an icon gets red text, at half opacity when disabled.
    if (!destructive || !item.icon.isEmpty())
        c.text = rgba(disabled ? KitColors::grey : KitColors::darkText);
    else
        c.text = rgba(KitColors::red, disabled ? 0.5 : 1);
    QColor background;
    if (!destructive) {
        background = rgba(active ? KitColors::darkText : KitColors::lightGreyFill);
        c.icon = active ? QColor(Qt::white) : rgba(disabled ? KitColors::grey : KitColors::darkText);
    } else {
        background = active ? rgba(KitColors::red) : rgba(KitColors::red, 0.1);
        c.icon = active ? QColor(Qt::white) : rgba(KitColors::red, disabled ? 0.5 : 1);
    }
    // The background is set only for an active item or one that asks for it. Otherwise it stays
    // empty, and _icon turns that into transparent.
    if (active || item.has(MIDecoration::iconBackground)) c.iconBackground = background;
    // Comes last so that the blue replaces any icon colour chosen above, including the white of an
    // active item.
    if (item.has(MIDecoration::iconForegroundBlue)) c.icon = rgba(KitColors::selectionBlue);
    return c;
}

ContextMenu::ContextMenu(TKD::UiContext& ctx, std::vector<CMItem> items, std::optional<QString> title)
    : RoundBox(nullptr, QMargins(8, 8, 8, 8), Style::popupBoxDecoration1()), m_ctx(ctx), m_items(std::move(items))
{
    setObjectName("contextMenu");
    // One icon anywhere gives every row the icon column, so this must be settled before the column
    // numbers below are worked out.
    for (const CMItem& i : m_items) m_hasIcons = m_hasIcons || !i.icon.isEmpty();

    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const int textCol = m_hasIcons ? 1 : 0;
    // The 36 wide icon is left-aligned in these 40, which leaves a gap of 4 before the text. The
    // cell's margins of 2 above and below make the row 40 high as well.
    if (m_hasIcons) grid->setColumnMinimumWidth(0, 40);
    grid->setColumnMinimumWidth(textCol + 1, 12);
    grid->setColumnStretch(textCol, 1);
    for (int row = 0; row < int(m_items.size()); ++row) {
        const CMItem& item = m_items[row];
        // A separator is just an empty strip 7 high. It still pushes a null into both vectors,
        // because textCell and iconCell look cells up by row number.
        if (item.text.isEmpty()) {
            grid->setRowMinimumHeight(row, 7);
            m_texts.push_back(nullptr);
            m_icons.push_back(nullptr);
            continue;
        }
        const RowColors colors = colorsOf(item);
        const bool disabled = item.state == MIState::disabled;
        if (m_hasIcons) {
            // The tap handlers capture the row number rather than a reference to the item; choose
            // looks the item up in m_items when the tap arrives.
            QWidget* icon = _icon(item, [this, row] { choose(row); });
            auto* cell = new QWidget;
            auto* v = new QVBoxLayout(cell);
            v->setContentsMargins(0, 2, 0, 2);
            v->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(cell, row, 0);
            m_icons.push_back(icon);
        } else {
            m_icons.push_back(nullptr);
        }
        auto* text = KitLabel::make(item.text, KitFont::regular(16), colors.text);
        text->setObjectName("menuText");
        text->setContentsMargins(6, 6, 6, 6);
        // A fixed 32 high, so rows without icons do not vary with the font's own metrics.
        text->setFixedHeight(6 + kTextLine + 6);
        Link::attach(text, {[this, row] { choose(row); }, nullptr, disabled, nullptr, nullptr});
        grid->addWidget(text, row, textCol);
        m_texts.push_back(text);
        // Both marks share one grid cell, so a checked item shows its check mark even when it also
        // asks for a chevron.
        if (item.checked)
            grid->addWidget(new Mark(m_ctx, "assets/img/chevron-check.svg", true), row, textCol + 1, Qt::AlignCenter);
        else if (item.has(MIDecoration::withChevron))
            grid->addWidget(new Mark(m_ctx, "assets/img/chevron-right.svg", false), row, textCol + 1, Qt::AlignCenter);
    }

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (title) {
        auto* t = KitLabel::make(*title, KitFont::semibold(16), QColor::fromRgba(KitColors::grey));
        t->setObjectName("menuTitle");
        t->setMinimumHeight(24);
        t->setContentsMargins(6, 0, 0, 8);
        v->addWidget(t, 0, Qt::AlignLeft);
    }
    v->addWidget(table, 0, Qt::AlignLeft);
    layout()->addWidget(column); // the popup box itself, so that its shadow falls on the layer
}

QWidget* ContextMenu::_icon(const CMItem& item, std::function<void()> onTap)
{
    const RowColors colors = colorsOf(item);
    // In a menu with icons, an item without one still gets a round link here, with an empty asset
    // name, and so stays tappable in the icon column.
    auto* icon = new RoundLink(36, colors.iconBackground.value_or(Qt::transparent),
                               TintedIcon::centred(m_ctx, item.icon, colors.icon, QSizeF(20, 20)), std::move(onTap),
                               item.state == MIState::disabled);
    icon->setObjectName("menuIcon");
    return icon;
}

QWidget* ContextMenu::textCell(int row) const
{
    return row >= 0 && row < int(m_texts.size()) ? m_texts[row] : nullptr;
}

QWidget* ContextMenu::iconCell(int row) const
{
    return row >= 0 && row < int(m_icons.size()) ? m_icons[row] : nullptr;
}

void ContextMenu::choose(int row)
{
    // Indexed without a bounds check: the row must come from the constructor's handlers, which
    // exist only for rows that are not separators.
    const CMItem& item = m_items[row];
    if (item.state == MIState::disabled) return;
    // Copied before the menu is closed, because closing may destroy the menu and m_items with it.
    // After removeTopItem only this local copy may be used. Closing first also means that an
    // overlay opened by the action is not the one removed.
    auto action = item.action;
    OverlayLayer::removeTopItem(m_ctx);
    if (action) action();
}

int64_t ContextMenu::showAt(TKD::UiContext& ctx, std::vector<CMItem> items, QPointF windowPos)
{
    return OverlayLayer::showAt(ctx, windowPos, new ContextMenu(ctx, std::move(items)));
}

int64_t ContextMenu::showUnder(TKD::UiContext& ctx, std::vector<CMItem> items, OverlayAnchor anchor)
{
    return OverlayLayer::showUnder(ctx, std::move(anchor), new ContextMenu(ctx, std::move(items)));
}

MouseListener* ContextMenu::region(TKD::UiContext& ctx, QWidget* child, std::function<void(QPointF)> onMenu)
{
    MouseListener::Callbacks callbacks;
    // The callback may outlive the child, so it holds a QPointer, which turns null when the child
    // is destroyed. The context is captured by reference and has to outlive the listener.
    callbacks.onContextMenu = [&ctx, child = QPointer<QWidget>(child), onMenu = std::move(onMenu)](QPointF p) {
        if (!child || !onMenu) return;
        // The listener reports top-level window coordinates; the layer places in its root's.
        QWidget* top = child->window();
        onMenu(OverlayLayer::toWindow(ctx, top, p));
    };
    return MouseListener::attach(ctx, child, std::move(callbacks));
}

} // namespace Tallik::Widgets
