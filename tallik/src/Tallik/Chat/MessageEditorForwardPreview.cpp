/*
 * Paints a two-line preview around the widget's vertical middle, the heading above it and the
 * sender with the message below. The constructor fixes both strings, so another message takes a
 * new widget, while the cutting is worked out at each paint from the current width.
 */
#include "Tallik/Chat/MessageEditorForwardPreview.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QPainter>

namespace Tallik::Chat {

using namespace Tallik::Widgets;

// Line breaks become spaces because the message is drawn as one line; line() returns this
// flattened text too.
MessageEditorForwardPreview::MessageEditorForwardPreview(QString sender, QString text, QWidget* parent)
    : QWidget(parent), m_sender(std::move(sender)), m_text(QString(text).replace('\n', ' '))
{
    setObjectName("MessageEditorForwardPreview");
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MessageEditorForwardPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont title = KitFont::semibold(14);
    const QFont body = KitFont::regular(14);
    const int mid = height() / 2;
    p.setFont(title);
    p.setPen(QColor::fromRgba(KitColors::accent));
    p.drawText(QRect(0, mid - 20, width(), 20), Qt::AlignLeft | Qt::AlignVCenter, "Forward Message");
    const QFontMetrics fm(body);
    const QString name = m_sender + ": ";
    // The name takes its room first. At width 200 a name of 60 leaves 140 for the message; a name
    // of 250 is capped to 200, leaves 0, and the message is not drawn.
    const int nameWidth = std::min(fm.horizontalAdvance(name), width());
    p.setFont(body);
    p.setPen(QColor::fromRgba(KitColors::darkText));
    p.drawText(QRect(0, mid, nameWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(name, Qt::ElideRight, width()));
    p.setPen(QColor::fromRgba(KitColors::grey));
    const int room = width() - nameWidth;
    if (room > 0)
        p.drawText(QRect(nameWidth, mid, room, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_text, Qt::ElideRight, room));
}

} // namespace Tallik::Chat
