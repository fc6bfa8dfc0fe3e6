/*
 * Takes up to six digits from the keyboard or clipboard and paints them over a row of underlined
 * cells. Digit keys, Backspace and a confirmed paste meet in edit(), which stores the text and
 * reports it to the callback; setText() stores it silently. While the error flag is set, neither
 * typing nor pasting changes the text. Painting works only from the stored text, the two flags and
 * the focus, so a change of state just asks for a repaint.
 */
#include "Tallik/Pnv/PinCodeField.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace Tallik::Pnv {

namespace {
constexpr int kCellGapMin = 5;
constexpr QRgb kIdleLine = Widgets::KitColors::idleLine;

bool allDigits(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

PinCodeField::PinCodeField(TKD::UiContext& ctx, std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onChanged(std::move(onChanged))
{
    setObjectName("pinCodeField");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
}

void PinCodeField::setText(const QString& text)
{
    m_text = text.left(kLength);
    m_pasted = false;
    update();
}

void PinCodeField::setError(bool error)
{
    m_error = error;
    update();
}

QSize PinCodeField::sizeHint() const
{
    return QSize(300, kCellHeight);
}
QSize PinCodeField::minimumSizeHint() const
{
    return QSize(kLength * (kCellGapMin + 10), kCellHeight);
}

void PinCodeField::edit(const QString& text, bool pasted)
{
    m_text = text.left(kLength);
    m_pasted = pasted;
    update();
    // Called through a local copy, so the callable outlives a field that is destroyed from inside
    // it. No member is used after the call.
    if (const auto changed = m_onChanged) changed(m_text);
}

bool PinCodeField::paste(const QString& text)
{
    const QString digits = text.trimmed();
    // Only outer blanks are forgiven: " 123456 " passes, "123 456" is refused. Longer numbers pass
    // too and are cut, so "12345678" is offered and stored as "123456".
    if (m_error || !allDigits(digits)) return false;
    QPointer<PinCodeField> self(this);
    Widgets::TallikConfirmDialog::Options options;
    options.noText = "Cancel";
    options.yesText = "Paste";
    Widgets::TallikConfirmDialog::push(
        m_ctx,
        [self, digits] {
            // The answer comes later, when the field may be gone or in error, so both are checked
            // again.
            if (self && !self->m_error) self->edit(digits, true);
        },
        QString("Do you want to paste the code %1?").arg(digits.left(kLength)), "Paste Code", options);
    // True means the question was put, not that the text was taken.
    return true;
}

void PinCodeField::keyPressEvent(QKeyEvent* e)
{
    if (m_error) return;
    if (e->matches(QKeySequence::Paste)) {
        paste(QApplication::clipboard()->text());
        return;
    }
    if (e->key() == Qt::Key_Backspace) {
        if (!m_text.isEmpty()) edit(m_text.left(m_text.size() - 1), false);
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') {
        // Digits go on at the end only; a seventh is swallowed without a callback.
        if (m_text.size() < kLength) edit(m_text + t, false);
        return;
    }
    QWidget::keyPressEvent(e);
}

void PinCodeField::mousePressEvent(QMouseEvent* e)
{
    if (!m_error) setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void PinCodeField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At width 300 a cell is 300 / 6 - 5 = 45 wide and the gap (300 - 270) / 5 = 6, so the last
    // cell ends at the right edge.
    const qreal cell = std::max<qreal>(1, width() / qreal(kLength) - kCellGapMin);
    const qreal gap = kLength > 1 ? (width() - cell * kLength) / (kLength - 1) : 0;
    // The next cell to fill: two digits select index 2, and six stay on index 5. -1 matches no
    // cell.
    const int selected = hasFocus() && !m_error ? std::min<int>(int(m_text.size()), kLength - 1) : -1;
    const QRgb digitColor = m_error ? Widgets::KitColors::errorText : Widgets::KitColors::accent;
    QFont font = m_pasted ? Widgets::KitFont::bold(28) : Widgets::KitFont::regular(28);
    p.setFont(font);
    for (int i = 0; i < kLength; ++i) {
        const qreal x = i * (cell + gap);
        QRgb line = kIdleLine;
        if (m_error)
            line = Widgets::KitColors::errorText;
        else if (i == selected)
            line = Widgets::KitColors::accent;
        p.fillRect(QRectF(x, kCellHeight - kLine, cell, kLine), QColor::fromRgba(line));
        if (i < m_text.size()) {
            p.setPen(QColor::fromRgba(digitColor));
            p.drawText(QRectF(x, 0, cell, kCellHeight - kLine), Qt::AlignCenter, QString(m_text[i]));
        }
    }
}

} // namespace Tallik::Pnv
