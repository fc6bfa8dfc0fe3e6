/*
 * Builds the kit's labels and text fields from shared looks, paddings and one style sheet
 * template. A field goes through the same steps in either form: look and palette, style sheet,
 * alignment, hint, then filtering and the change callback. The forms differ in that last step: one
 * line filters through a validator before text is accepted, several lines correct the text after
 * it has changed.
 */
#include "Tallik/Widgets/Text/StyleText.h"

#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/KitTextEdit.h"
#include "Tallik/Widgets/Text/OverflowText.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

void applyLook(QWidget* w, const TextLook& look)
{
    look.apply(w);
    // Read after look.apply(), so the text colours it has just set are kept when the palette is
    // written back.
    QPalette pal = w->palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
    pal.setColor(QPalette::Base, Qt::white);
    w->setPalette(pal);
}

} // namespace

TextLook StyleText::regular16()
{
    return {16, QFont::Normal, KitColors::darkText};
}

TextLook StyleText::semibold14()
{
    return {14, QFont::DemiBold, KitColors::darkText};
}

OverflowText* StyleText::overflow(const QString& text, QWidget* parent)
{
    return new OverflowText(text, semibold14(), kOverflowLineHeight, false, parent);
}

OverflowText* StyleText::expandedOverflow(const QString& text, QWidget* parent)
{
    return new OverflowText(text, semibold14(), kOverflowLineHeight, true, parent);
}

QString StyleText::inputStyleSheet(bool internal, bool multiLine)
{
    const QString border = internal ? QStringLiteral("border: none; border-bottom: 1px solid %1; "
                                                     "border-top-left-radius: 4px; border-top-right-radius: 4px;")
                                    : QStringLiteral("border: 1px solid %1; border-radius: 8px;");
    const QString type = multiLine ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QLineEdit");
    // The border's own %1 is filled before it is inserted, and the two-string arg() replaces %1
    // and %2 together; the later calls then fill %3 to %7 in order, the paddings as CSS wants
    // them: top, right, bottom, left.
    return QStringLiteral("%1 { background: white; %2 padding: %3px %4px %5px %6px; color: %7; }")
        .arg(type, border.arg(KitColors::css(KitColors::lineGrey)))
        .arg(kPadTop)
        .arg(kPadRight)
        .arg(kPadBottom)
        .arg(kPadLeft)
        .arg(KitColors::css(KitColors::darkText));
}

KitLineEdit* StyleText::lineInput(const TextInputOptions& o, QWidget* parent)
{
    auto* edit = new KitLineEdit(parent);
    applyLook(edit, o.style.value_or(regular16()));
    edit->setStyleSheet(inputStyleSheet(o.internal, false));
    edit->setAlignment(o.textAlign);
    edit->setHint(o.hintText, QColor::fromRgba(KitColors::grey));
    edit->setHintBase(regular16().font()); // the hint keeps its look whatever the text's style
    // A maxLength of 0 still installs the filter, since the test is whether a value is set. The
    // field owns the filter as its parent.
    if (o.maxLength || o.numbersOnly) edit->setValidator(new FieldFilter(o.maxLength, o.numbersOnly, edit));
    // textEdited is silent on setText(), so code that changes the text itself must tell its
    // listener, as SearchInput::clear() does.
    if (o.onChanged) QObject::connect(edit, &QLineEdit::textEdited, edit, o.onChanged);
    return edit;
}

QWidget* StyleText::input(const TextInputOptions& o, QWidget* parent)
{
    // Zero and negative line counts also give the one-line field.
    if (o.maxLines <= 1) return lineInput(o, parent);
    auto* edit = new KitTextEdit(parent);
    applyLook(edit, o.style.value_or(regular16()));
    edit->setStyleSheet(inputStyleSheet(o.internal, true));
    QTextOption lines = edit->document()->defaultTextOption();
    lines.setAlignment(o.textAlign);
    edit->document()->setDefaultTextOption(lines);
    edit->setHint(o.hintText, QColor::fromRgba(KitColors::grey));
    edit->setHintBase(regular16().font());
    const QFontMetrics fm(edit->font());
    // With a line spacing of 20 and maxLines 3 this is 60 + 16 + 16 + 2 = 94 pixels.
    edit->setFixedHeight(fm.lineSpacing() * o.maxLines + kPadTop + kPadBottom + 2);
    // Copied out because the lambda outlives this call, and the options are only a reference.
    const auto maxLength = o.maxLength;
    const bool numbersOnly = o.numbersOnly;
    const auto onChanged = o.onChanged;
    // Unlike textEdited, textChanged also fires when the program sets the text, so onChanged hears
    // that too.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength, numbersOnly, onChanged] {
        if (FieldFilter::apply(*edit, maxLength, numbersOnly)) return; // comes back here with the kept text
        if (onChanged) onChanged(edit->toPlainText());
    });
    return edit;
}

} // namespace Tallik::Widgets
