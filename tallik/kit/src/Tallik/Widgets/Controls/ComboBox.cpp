/*
 * Paints a bordered field and opens a list of choices under it through the overlay layer. A tap or
 * the Down key reaches _onClick, which fetches the items, builds the list and remembers its
 * overlay id. A chosen key goes to the owner, who shows it by calling setText. Painting, size
 * hints and child placement share textLeft and the chevron constants, so these have to change
 * together.
 */
#include "Tallik/Widgets/Controls/ComboBox.h"

#include "Tallik/Assets.h"
#include "Tallik/Widgets/Controls/ComboBoxList.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace Tallik::Widgets {

ComboBox::ComboBox(TKD::UiContext& ctx, const QString& text, Items items, OnSelected onSelected, const TextLook& style,
                   QWidget* parent)
    : TappableWidget([this] { _onClick(this); }, parent),
      m_ctx(ctx),
      m_text(text),
      m_items(std::move(items)),
      m_onSelected(std::move(onSelected)),
      m_style(style)
{
    setObjectName("comboBox");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTabbable(true);
    m_chevron = Assets::chevronDown(ctx, kChevron, kChevron, QColor::fromRgba(KitColors::darkText), this);
    // Mouse events pass through the chevron to the field, so a click on it opens the list too.
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComboBox::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    // The size hint depends on the text, so the layout has to be told.
    updateGeometry();
    update();
}

void ComboBox::setLeading(QWidget* leading, QSize size)
{
    // The field owns its leading widget, so the previous one is deleted here; null leaves the
    // field without one.
    delete m_leading;
    m_leading = leading;
    m_leadingSize = leading ? size : QSize();
    if (m_leading) {
        m_leading->setParent(this);
        m_leading->setFixedSize(size);
        m_leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_leading->show();
    }
    // The field's own size has not changed, so the new child is placed by a direct call; the
    // handler ignores its argument.
    resizeEvent(nullptr);
    updateGeometry();
    update();
}

int ComboBox::textLeft() const
{
    // A 24 px wide leading widget puts the text at 16 + 24 + 10 = 50; without one it starts at 16.
    return m_leading ? kPadding + m_leadingSize.width() + kLeadingGap : kPadding;
}

void ComboBox::_onClick(QWidget* anchor)
{
    if (!m_items) return;
    const std::vector<ComboBoxItem> items = m_items();
    // The row's click closes the list it stands in, whatever became of this field.
    auto id = std::make_shared<int64_t>(-1);
    // The callback is made before the list has an overlay id, so it holds a shared slot that is
    // filled once the list is shown.
    auto* list = new ComboBoxList(
        items, m_style,
        [ctx = &m_ctx, onSelected = m_onSelected, id](const QString& key) {
            if (onSelected) onSelected(key);
            OverlayLayer::removeItem(*ctx, *id);
        },
        nullptr, m_listLook);
    *id = OverlayLayer::showUnderWithSameWidth(m_ctx, anchor, list);
    m_listId = *id;
}

QSize ComboBox::sizeHint() const
{
    // Rounding up keeps a fraction of a pixel from clipping the last letter: a text of 60.2 px
    // counts as 61, giving 16 + 61 + 16 + 16 = 109 without a leading widget.
    const int textWidth = int(std::ceil(QFontMetricsF(m_style.font()).horizontalAdvance(m_text)));
    // Room for the chevron after the text.
    return {textLeft() + textWidth + kPadding + kChevron, kHeight};
}

QSize ComboBox::minimumSizeHint() const
{
    // The text is left out, so a layout may shrink the field to 48 px, and paintEvent then clips
    // the text.
    return {kPadding + kChevron + kChevronInset, kHeight};
}

void ComboBox::resizeEvent(QResizeEvent*)
{
    m_chevron->move(width() - kChevronInset - kChevron, kChevronInset);
    if (m_leading) {
        m_leading->move(kPadding, (height() - m_leadingSize.height()) / 2);
    }
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    // Space, Enter and Return tap it (TappableWidget); Down opens the list too.
    if (event->key() == Qt::Key_Down && hasFocus()) {
        event->accept();
        _onClick(this);
        return;
    }
    TappableWidget::keyPressEvent(event);
}

void ComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath border;
    // The half-pixel inset puts the 1 px line wholly inside the widget.
    border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.strokePath(border, QPen(QColor::fromRgba(keyFocused() ? KitColors::accent : KitColors::lineGrey), 1));
    // A long choice is cut before the chevron rather than run under it.
    const QRect textRect = rect().adjusted(textLeft(), 0, -(kChevronInset + kChevron), 0);
    p.setClipRect(textRect);
    p.setFont(m_style.font());
    p.setPen(QColor::fromRgba(m_style.color));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace Tallik::Widgets
