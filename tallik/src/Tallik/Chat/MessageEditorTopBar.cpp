/*
 * Draws the icon, accent line and two text lines by hand in a bar of fixed height; the close icon
 * is its one child widget and runs the callback given at construction. Painting and resizing both
 * work from the close button's size, which keeps the text clear of it. The strings are set once,
 * so other content takes a new bar.
 */
#include "Tallik/Chat/MessageEditorTopBar.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QPainter>

namespace Tallik::Chat {

using namespace Tallik::Widgets;

namespace {
constexpr int kIcon = 20;
constexpr int kClose = 20;
} // namespace

MessageEditorTopBar::MessageEditorTopBar(TKD::UiContext& ctx, QString icon, QString title, QString text,
                                         std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_icon(std::move(icon)), m_title(std::move(title)), m_text(std::move(text))
{
    setObjectName("MessageEditorTopBar");
    setFixedHeight(kHeight);
    m_close = new AssetIcon(ctx, "assets/img/close.svg", QSize(kClose, kClose), QColor::fromRgba(KitColors::grey),
                            std::move(onClose), this);
    m_close->setObjectName("MessageEditorTopBarClose");
}

void MessageEditorTopBar::resizeEvent(QResizeEvent*)
{
    // Keeps 4 pixels to the right edge and centres vertically: at width 300 and height 48 the
    // button stands at 276, 14.
    m_close->move(width() - kClose - 4, (height() - kClose) / 2);
}

void MessageEditorTopBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int mid = height() / 2;
    p.drawPixmap(QRect(4, mid - kIcon / 2, kIcon, kIcon),
                 Style::AssetStore::of(m_ctx).pixmap(m_icon, QSize(kIcon, kIcon), QColor::fromRgba(KitColors::accent),
                                                     devicePixelRatioF()));
    p.fillRect(QRectF(36, mid - 16, 2, 32), QColor::fromRgba(KitColors::accent));
    const int left = 48;
    // At width 300 this gives 300 - 48 - 20 - 16 = 216, so the text ends at 264, 12 pixels before
    // the close button. A change to the button's margin must be matched here.
    const int room = width() - left - kClose - 16;
    const QFont titleFont = KitFont::semibold(14);
    const QFont textFont = KitFont::regular(14);
    p.setFont(titleFont);
    p.setPen(QColor::fromRgba(KitColors::accent));
    p.drawText(QRect(left, mid - 20, room, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, room));
    p.setFont(textFont);
    p.setPen(QColor::fromRgba(KitColors::darkText));
    // Only this copy is flattened; m_text keeps its line breaks for text().
    const QString oneLine = QString(m_text).replace('\n', ' ');
    p.drawText(QRect(left, mid, room, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(textFont).elidedText(oneLine, Qt::ElideRight, room));
}

} // namespace Tallik::Chat
