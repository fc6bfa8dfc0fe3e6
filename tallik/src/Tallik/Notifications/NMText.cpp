/*
 * Joins runs into plain text or into HTML spans, and makes a label whose accessible name is the
 * plain form.
 */
#include "Tallik/Notifications/NMText.h"

#include "Tallik/Widgets/Text/KitFont.h"

#include <QColor>
#include <QLabel>

namespace Tallik::Notifications {

QString NMText::plain(const Runs& runs)
{
    QString out;
    for (const Run& r : runs) out += r.text;
    return out;
}

QString NMText::markup(const Runs& runs)
{
    QString out;
    for (const Run& r : runs) {
        // Runs of blanks stay as typed ("  mentioned "): rich text would fold them.
        QString text = r.text.toHtmlEscaped();
        // Escaping comes first, or the ampersand of &nbsp; would itself be escaped. All three
        // arguments are filled in together, so a name containing "%1" stays as typed.
        text.replace("  ", "&nbsp; ");
        out += QString("<span style=\"color:%1;font-weight:%2\">%3</span>")
                   .arg(QColor::fromRgba(r.color).name(), r.semibold ? "600" : "400", text);
    }
    return out;
}

QLabel* NMText::label(const Runs& runs, int pixelSize)
{
    auto* l = new QLabel;
    l->setFont(Widgets::KitFont::regular(pixelSize));
    l->setTextFormat(Qt::RichText);
    l->setText(markup(runs));
    l->setWordWrap(true);
    l->setAccessibleName(plain(runs));
    return l;
}

} // namespace Tallik::Notifications
