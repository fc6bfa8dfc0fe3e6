/*
 * Builds the network picker and runs it as a dialog of the window. The constructor builds the
 * whole widget tree once; later clicks go through toggle, which changes m_selection and has
 * showSelection redraw the marks and the Add pill. m_selection is thus the one source for what is
 * ticked. Opening and closing go through the static show and hide, which share a flag kept in the
 * window's context.
 */
#include "Tallik/Utils/SocialMediaPopup.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RadioBox.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tallik::Utils {

using namespace Widgets;

// The key ties a network to the offered set, the selection and the object names, so it must equal
// the keys callers pass. The array order is the row order.
const SocialMediaPopup::Network SocialMediaPopup::kNetworks[4] = {
    {"twitter", "assets/img/twitter.svg", "Twitter"},
    {"instagram", "assets/img/instagram.svg", "Instagram"},
    {"linkedin", "assets/img/linkedin.svg", "LinkedIn"},
    {"facebook", "assets/img/facebook.svg", "Facebook"},
};

namespace {

constexpr int kPadding = 24;
constexpr int kRowGap = 16;

// A pill's look: 36 high, its text on one line cut with an ellipsis. Without an action its
// background is at 20 % opacity and it does not react.
void stylePill(QPushButton* b, QRgb background, QRgb foreground, bool acts)
{
    // HexArgb below keeps the alpha in the style sheet; a plain #RRGGBB name would lose the 20 %
    // opacity.
    QColor fill = QColor::fromRgba(background);
    if (!acts) fill.setAlphaF(0.2);
    b->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                             " font-size: 16px; padding: 0 16px; }")
                         .arg(fill.name(QColor::HexArgb), KitColors::css(foreground))
                         .arg(SocialMediaPopup::kButtonHeight / 2));
    // A disabled button emits no clicked signal, so the pill's action needs no check of its own
    // for this.
    b->setEnabled(acts);
    b->setCursor(acts ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// A pill button at most 166 wide; action runs on a click while the pill acts.
QPushButton* pill(const QString& name, const QString& text, std::function<void()> action, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedHeight(SocialMediaPopup::kButtonHeight);
    b->setMaximumWidth(SocialMediaPopup::kButtonMaxWidth);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QFontMetrics fm(b->font());
    // The text may take 166 - 32 = 134 pixels; the 32 is the 16 pixel padding that stylePill sets
    // on the left and right.
    b->setText(fm.elidedText(text, Qt::ElideRight, SocialMediaPopup::kButtonMaxWidth - 32));
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

} // namespace

SocialMediaPopup::SocialMediaPopup(TKD::UiContext& ctx, OnAdd onAdd, std::set<QString> offered, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_onAdd(std::move(onAdd)), m_offered(std::move(offered))
{
    setObjectName("socialMediaPopup");
    setFixedWidth(kWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(26);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0x17, 0x2B, 0x4D, 0x18));
    setGraphicsEffect(shadow);
    // build fetches this layout through layout() and casts it to QVBoxLayout, so it must be
    // installed before build runs.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    build();
}

// Paints only the rounded white shape. The corners stay transparent, and the drop shadow follows
// the painted outline.
void SocialMediaPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

// Title bar, one row per offered network, Cancel and Add; built once, ticking updates it in place.
void SocialMediaPopup::build()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, kPadding);
    column->setSpacing(0);
    column->addWidget(buildTitle());
    column->addSpacing(kPadding);
    // The rows must be built before the buttons: buildButtons ends in showSelection, which goes
    // through the marks that buildMedia has stored.
    column->addWidget(buildInfo());
    column->addSpacing(kPadding);
    column->addWidget(buildButtons());
    adjustSize();
}

QWidget* SocialMediaPopup::buildTitle()
{
    auto* bar = new QWidget;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kPadding, 16, 16, 16);
    auto* title = new QLabel("Select social media");
    title->setObjectName("title");
    title->setWordWrap(true);
    const QFont f = KitFont::bold(20);
    title->setFont(f);
    // The title wraps, but takes at most two lines of its font.
    title->setMaximumHeight(QFontMetrics(f).lineSpacing() * 2);
    title->setStyleSheet("color: " + KitColors::css(KitColors::darkText));
    row->addWidget(title, 1);
    // Captures the context and not the popup, since hide is static and needs nothing from the
    // widget it closes.
    row->addWidget(Button::roundClose(m_ctx, [&ctx = m_ctx] { SocialMediaPopup::hide(ctx); }));
    column->addLayout(row);
    auto* line = new QFrame;
    line->setObjectName("titleLine");
    line->setFixedHeight(1);
    line->setStyleSheet("background: " + KitColors::css(KitColors::lineGrey));
    column->addWidget(line);
    return bar;
}

QWidget* SocialMediaPopup::buildInfo()
{
    auto* info = new QWidget;
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(kPadding, 0, kPadding, 0);
    column->setSpacing(0);
    for (const auto& network : kNetworks) {
        const QString key = network.key;
        // Going through kNetworks and not the offered set gives the fixed order and leaves out
        // unknown keys.
        if (!hasProtocol(key)) continue;
        column->addWidget(buildMedia(network));
        if (key != "facebook") column->addSpacing(kRowGap);
    }
    return info;
}

QWidget* SocialMediaPopup::buildMedia(const Network& network)
{
    const QString key = network.key;
    auto* row = new QWidget;
    row->setObjectName("row_" + key);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new AssetIcon(m_ctx, network.icon, QSize(kIconSize, kIconSize), std::nullopt, {}, row);
    icon->setObjectName("icon_" + key);
    layout->addWidget(icon);
    layout->addSpacing(16);
    auto* name = new QLabel(network.name);
    name->setFont(KitFont::regular(16));
    name->setStyleSheet("color: " + KitColors::css(KitColors::darkText));
    layout->addWidget(name, 1);
    // The bool from the box is ignored: toggle decides from m_selection, and showSelection then
    // sets the box to match.
    auto* mark = RadioBox::build(m_selection.contains(key), [this, key](bool) { toggle(key); });
    mark->setObjectName("mark_" + key);
    // showSelection reaches the mark through this map, so a row missing here would never be
    // redrawn.
    m_marks[key] = mark;
    layout->addWidget(mark);
    return row;
}

QWidget* SocialMediaPopup::buildButtons()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    auto* cancel = pill("cancel", "Cancel", [&ctx = m_ctx] { SocialMediaPopup::hide(ctx); }, bar);
    stylePill(cancel, KitColors::lightGreyFill, KitColors::darkText, true);
    row->addWidget(cancel);
    row->addStretch(1);
    // m_add must be set before showSelection, which styles it without a null check. With nothing
    // ticked yet, the pill starts out faded and disabled.
    m_add = pill("add", "Add", [this] { add(); }, bar);
    row->addWidget(m_add);
    showSelection();
    return bar;
}

// Callback, selection and context are copied to locals first, because onAdd is the caller's code
// and may close the picker; after it runs, no member is touched. The picker is closed after the
// callback returns, and an empty selection does neither.
void SocialMediaPopup::add()
{
    if (m_selection.isEmpty()) return;
    auto onAdd = m_onAdd;
    const QStringList chosen = m_selection;
    auto& ctx = m_ctx;
    if (onAdd) onAdd(chosen);
    SocialMediaPopup::hide(ctx);
}

// removeOne returns false for a key that is not ticked, which is then appended. A key ticked again
// therefore moves to the end: twitter, facebook, twitter off, twitter on gives facebook, twitter.
void SocialMediaPopup::toggle(const QString& key)
{
    if (!m_selection.removeOne(key)) m_selection.append(key);
    showSelection();
}

// Brings the widgets in line with m_selection; call it after each change to the selection.
void SocialMediaPopup::showSelection()
{
    for (const auto& [key, mark] : m_marks) mark->setChecked(m_selection.contains(key));
    stylePill(m_add, KitColors::accent, KitColors::white, !m_selection.isEmpty());
}

void SocialMediaPopup::show(TKD::UiContext& ctx, OnAdd onAdd, const std::set<QString>& offered)
{
    auto& open = ctx.single<Open>();
    if (open.popupOpen) return;
    auto* view = new SocialMediaPopup(ctx, std::move(onAdd), offered);
    // The dialog can also end without hide, for example by Escape, so onDispose clears the flag
    // too; otherwise show would refuse to open a picker again. The flag is looked up anew there
    // and may be absent.
    OverlayLayer::showDialog(ctx, view, {.escapable = true, .onDispose = [&ctx] {
                                             if (auto* o = ctx.findSingle<Open>()) o->popupOpen = false;
                                         }});
    open.popupOpen = true;
}

void SocialMediaPopup::hide(TKD::UiContext& ctx)
{
    auto& open = ctx.single<Open>();
    // closeDialog gets only the context and not the picker, so this check keeps hide from calling
    // it when no picker is open.
    if (!open.popupOpen) return;
    OverlayLayer::closeDialog(ctx);
    open.popupOpen = false;
}

bool SocialMediaPopup::isOpen(TKD::UiContext& ctx)
{
    return ctx.single<Open>().popupOpen;
}

} // namespace Tallik::Utils
