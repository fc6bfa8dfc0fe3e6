/*
 * Keeps a selection as two character positions, a fixed anchor and a moving cursor, and paints it
 * behind the text that FadeText draws. Mouse handlers turn an x into a position and store it;
 * painting turns the two positions back into x. Both conversions lay the text out afresh in the
 * look's font, so no layout is cached between events. Copying, by key or menu, reads the same pair
 * of positions.
 */
#include "Tallik/Widgets/Text/SelectableFadeText.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace Tallik::Widgets {

namespace {

// The text laid out on one line in the look's font.
struct OneLine {
    OneLine(const QString& text, const QFont& font) : layout(text, font)
    {
        layout.beginLayout();
        line = layout.createLine();
        // The huge width keeps the whole text on this one line, so x and position also match
        // beyond the widget's visible edge.
        if (line.isValid()) line.setLineWidth(std::numeric_limits<float>::max() / 4);
        layout.endLayout();
    }
    // The line is only a handle into this layout, so the two must live and stay together.
    QTextLayout layout;
    QTextLine line;
};

} // namespace

SelectableFadeText::SelectableFadeText(const QString& text, const TextLook& look, QWidget* parent)
    : FadeText(text, look, parent)
{
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::ClickFocus);
}

int SelectableFadeText::positionAt(double x) const
{
    OneLine one(text(), look().font());
    if (!one.line.isValid()) return 0;
    return std::clamp(one.line.xToCursor(x), 0, int(text().size()));
}

double SelectableFadeText::xOf(int position) const
{
    OneLine one(text(), look().font());
    return one.line.isValid() ? one.line.cursorToX(position) : 0;
}

// The anchor may lie after the cursor when the drag went left: anchor 5 and cursor 2 give from 2,
// to 5, hence 3 characters.
QString SelectableFadeText::selectedText() const
{
    const int from = std::min(m_anchor, m_cursor), to = std::max(m_anchor, m_cursor);
    return text().mid(from, to - from);
}

void SelectableFadeText::selectAll()
{
    m_anchor = 0;
    m_cursor = int(text().size());
    update();
}

void SelectableFadeText::copy() const
{
    const QString selected = selectedText();
    // An empty selection leaves the clipboard's present content alone.
    if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
}

QMenu* SelectableFadeText::createSelectionMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* copyAction = menu->addAction("Copy", this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    // The enabled states are taken once, here, so a menu kept for later would not follow the
    // selection.
    copyAction->setEnabled(!selectedText().isEmpty());
    QAction* all = menu->addAction("Select All", this, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!text().isEmpty());
    return menu;
}

void SelectableFadeText::paintEvent(QPaintEvent* event)
{
    // The band must be painted before the base class draws, or it would tint the glyphs.
    if (m_anchor != m_cursor) {
        QPainter p(this);
        const double a = xOf(std::min(m_anchor, m_cursor)), b = xOf(std::max(m_anchor, m_cursor));
        // The kit's selection blue, light enough for the text's own colour over it.
        QColor selection = QColor::fromRgba(KitColors::selectionBlue);
        selection.setAlpha(96);
        p.fillRect(QRectF(a, 0, b - a, height()), selection);
    }
    FadeText::paintEvent(event);
}

void SelectableFadeText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return FadeText::mousePressEvent(event);
    // Both ends meet at the click, which drops the old selection until a move pulls the cursor
    // away.
    m_anchor = m_cursor = positionAt(event->position().x());
    update();
    event->accept();
}

void SelectableFadeText::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return FadeText::mouseMoveEvent(event);
    m_cursor = positionAt(event->position().x());
    update();
    event->accept();
}

void SelectableFadeText::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return FadeText::mouseDoubleClickEvent(event);
    selectAll();
    event->accept();
}

void SelectableFadeText::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    FadeText::keyPressEvent(event);
}

void SelectableFadeText::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createSelectionMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace Tallik::Widgets
