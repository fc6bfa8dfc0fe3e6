/*
 * Keeps an edit field's text within its character set and length, and its height in step with the
 * lines shown. Each change runs through onChanged, which filters the text, puts back a corrected
 * version if needed, refits the height and reports to onEdited. setPlainText emits textChanged at
 * once, so m_filtering marks the class's own changes and keeps onChanged from handling them as
 * edits.
 */
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/PromptTextField.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <algorithm>

namespace Tallik::Widgets {

PromptTextField::PromptTextField(const QString& text, const QString& hint, bool readOnly, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(KitFont::regular(16));
    setReadOnly(readOnly);
    setPlaceholderText(hint);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
    setPalette(pal);
    // The border's 1 px and this padding add up to kPadding.
    setStyleSheet(KitFieldSheet::of("QPlainTextEdit", {.padding = QStringLiteral("%1px").arg(kPadding - 1),
                                                       .text = readOnly ? KitColors::grey : KitColors::darkText,
                                                       .radius = kRadius,
                                                       .focused = KitColors::grey}));
    document()->setDocumentMargin(1);
    setPlainText(filtered(text));
    // Connected after the first setPlainText, so the starting text isn't handled as an edit; the
    // height is therefore fitted separately.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onChanged(); });
    fitHeight();
}

bool PromptTextField::allowed(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    if (u >= '+' && u <= '=') return true;
    return QStringView(u" \n@\"!#%&$*()_;':,.?").contains(c);
}

QString PromptTextField::filtered(const QString& text)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kMaxLength));
    for (QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = '\n';
        if (allowed(c)) out.append(c);
        if (out.size() == kMaxLength) break;
    }
    return out;
}

void PromptTextField::setTextQuietly(const QString& text)
{
    m_filtering = true;
    setPlainText(filtered(text));
    m_filtering = false;
    // The guarded change skipped onChanged, and with it the refit.
    fitHeight();
}

// Counts wrapped lines, with one for a block that has no lines laid out yet; two lines give 3 and
// nine give 5.
int PromptTextField::shownLines() const
{
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return std::clamp(lines, kMinLines, kMaxLines);
}

void PromptTextField::onChanged()
{
    if (m_filtering) return;
    const QString now = toPlainText();
    const QString kept = filtered(now);
    if (kept != now) {
        // Keep the cursor where the text before it ends up.
        const int before = int(filtered(now.left(textCursor().position())).size());
        m_filtering = true;
        setPlainText(kept);
        QTextCursor cursor = textCursor();
        // With "ab[c" and the cursor at 3, the part before it filters to "ab", so the cursor goes
        // to 2; the bound holds it within the kept text.
        cursor.setPosition(std::min<int>(before, int(kept.size())));
        setTextCursor(cursor);
        m_filtering = false;
    }
    fitHeight();
    if (onEdited) onEdited(kept);
}

void PromptTextField::fitHeight()
{
    const int line = fontMetrics().lineSpacing();
    // Three lines of 20 px give 60 + 20 + 2 + 2 = 84.
    setFixedHeight(shownLines() * line + 2 * kPadding + 2 * int(document()->documentMargin()) + 2);
}

} // namespace Tallik::Widgets
