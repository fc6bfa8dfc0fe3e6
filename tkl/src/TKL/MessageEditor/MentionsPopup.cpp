/*
 * Shows the members offered for a mention as a scrolling list of avatars and names. The items, the
 * selected index and the choice callback all come from the Source, so the popup holds no copy of
 * the list and must be told through onNewData when it changes. That call rebuilds the rows and
 * then scrolls the selected one into view. Rows paints names and highlight, and hands a pressed
 * member to the callback.
 */
#include "TKL/MessageEditor/MentionsPopup.h"

#include "TKL/MessageEditor/MentionsPopupKeyNavigationHub.h"
#include "TKL/MessageEditor/MessageEditorStyle.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>
#include <vector>

namespace TKL::MessageEditor {

namespace {

constexpr int kPaddingV = 8;
constexpr int kRowPaddingH = 16;
constexpr int kAvatar = 40;
constexpr int kGap = 16;
constexpr QRgb kHighlight = 0xFFECF2FF;

// text in at most two lines of width, the second cut with an ellipsis.
void drawTwoLines(QPainter& p, const QFont& font, const QString& text, QRectF box)
{
    const QFontMetricsF fm(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Stretches the second line over all the remaining text, so that elidedText sees it is too
    // wide and adds the ellipsis. If line two starts at 20 and holds 22 of 60 characters, its
    // length becomes 40.
    if (lines.size() == 2 && lines[1].first + lines[1].second < text.size())
        lines[1].second = int(text.size()) - lines[1].first;
    const double height = fm.height() * double(lines.size());
    // drawText takes a baseline, hence the ascent; a name of one line is centred as well.
    double y = box.top() + (box.height() - height) / 2 + fm.ascent();
    for (size_t i = 0; i < lines.size(); ++i) {
        QString piece = text.mid(lines[i].first, lines[i].second).trimmed();
        if (i == 1) piece = fm.elidedText(piece, Qt::ElideRight, box.width());
        p.drawText(QPointF(box.left(), y), piece);
        y += fm.height();
    }
}

} // namespace

// The painted rows; avatars are children.
class MentionsPopup::Rows : public QWidget {
public:
    explicit Rows(MentionsPopup& popup) : QWidget(nullptr), m_popup(popup) { setFocusPolicy(Qt::NoFocus); }

    // A member's avatar stays while the member is offered (a moved highlight keeps them all).
    void rebuild()
    {
        // What is still in had at the end belongs to members no longer offered.
        std::vector<std::pair<uint64_t, QPointer<QWidget>>> had = std::move(m_avatars);
        m_avatars.clear();
        const int count = m_popup.m_source.itemCount();
        setFixedSize(kWidth, count * elementHeightWP);
        for (int i = 0; i < count; ++i) {
            const uint64_t userId = m_popup.m_source.itemAt(i).userId;
            QWidget* avatar = nullptr;
            const auto it = std::find_if(had.begin(), had.end(), [userId](const auto& a) { return a.first == userId; });
            if (it != had.end() && it->second) {
                avatar = it->second;
                // Taken out of had so that the avatar is neither reused for a second row nor
                // deleted below.
                had.erase(it);
            } else if ((avatar = m_popup.m_style.popupAvatarBuilder(userId, this))) {
                avatar->setFocusPolicy(Qt::NoFocus);
                // Lets a press on the avatar reach mousePressEvent of the rows.
                avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            // The builder may give no avatar; the name is still painted, at the same indent.
            if (!avatar) continue;
            m_avatars.emplace_back(userId, avatar);
            avatar->setGeometry(kRowPaddingH, i * elementHeightWP + (elementHeightWP - kAvatar) / 2, kAvatar, kAvatar);
            // A child added to a parent already on screen stays hidden until shown.
            avatar->show();
        }
        for (auto& [id, gone] : had) delete gone.data();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int count = m_popup.m_source.itemCount();
        // Read at paint time, so a moved selection shows only after an update().
        const int selected = m_popup.m_source.selectedIndex();
        const QFont font = m_popup.m_style.popupNameFont();
        p.setFont(font);
        for (int i = 0; i < count; ++i) {
            const QRect row(0, i * elementHeightWP, width(), elementHeightWP);
            if (i == selected) p.fillRect(row, QColor::fromRgba(kHighlight));
            p.setPen(m_popup.m_style.textColor());
            // 16 + 40 + 16 = 72 from the left edge, with or without an avatar.
            const double left = kRowPaddingH + kAvatar + kGap;
            drawTwoLines(p, font, m_popup.m_source.itemAt(i).name,
                         QRectF(left, row.top(), width() - left - kRowPaddingH, row.height()));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The position is relative to the whole row widget, scrolled part included, so no scroll
        // offset is added here, unlike in rowAt.
        const int row = int(e->position().y()) / elementHeightWP;
        if (row < 0 || row >= m_popup.m_source.itemCount()) return;
        if (m_popup.m_source.onSelected) m_popup.m_source.onSelected(m_popup.m_source.itemAt(row));
    }

private:
    MentionsPopup& m_popup;
    // QPointer turns null if an avatar is destroyed elsewhere; rebuild then asks the builder for a
    // new one.
    std::vector<std::pair<uint64_t, QPointer<QWidget>>> m_avatars;
};

MentionsPopup::MentionsPopup(const MessageEditorStyle& style, Source source, MentionsPopupKeyNavigationHub* hub,
                             QWidget* parent)
    : QWidget(parent), m_style(style), m_source(std::move(source)), m_hub(hub)
{
    setObjectName("MentionsPopup");
    // Neither the popup nor its parts take focus, and showing it does not activate it, so typing
    // stays where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_rows = new Rows(*this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden, but the bar still holds the scroll position that scrollOffset reads and the
    // animation moves.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Keeps the list see-through, so the rounded white background from paintEvent shows.
    m_scroll->setStyleSheet("background: transparent");
    // The scroll area takes ownership of the rows, which were made without a parent.
    m_scroll->setWidget(m_rows);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kScrollMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_scroll->verticalScrollBar()->setValue(v.toInt()); });
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    // The hub is optional; the destructor takes the popup out again so that the hub keeps no
    // pointer to it.
    if (m_hub) m_hub->add(this);
    // Needs m_rows and m_scroll, so it comes after both are made.
    rebuild();
}

MentionsPopup::~MentionsPopup()
{
    if (m_hub) m_hub->remove(this);
}

void MentionsPopup::rebuild()
{
    const int count = m_source.itemCount();
    m_rows->rebuild();
    const int listHeight = std::min(count * elementHeightWP, maxScrollHeight);
    m_scroll->setGeometry(0, kPaddingV, kWidth, listHeight);
    // With nothing to offer the popup shrinks to height 0, without the padding.
    setFixedSize(kWidth, count ? listHeight + 2 * kPaddingV : 0);
    update();
}

int MentionsPopup::scrollOffset() const
{
    return m_scroll->verticalScrollBar()->value();
}

int MentionsPopup::rowAt(QPoint listPoint) const
{
    // listPoint is relative to the visible part of the list, so the scrolled distance is added. A
    // point below the last row gives -1.
    const int row = (listPoint.y() + scrollOffset()) / elementHeightWP;
    return row >= 0 && row < m_source.itemCount() ? row : -1;
}

void MentionsPopup::onNewData()
{
    rebuild();
    const int count = m_source.itemCount();
    // When all rows fit there is nothing to scroll.
    if (count <= maxScrollHeight / elementHeightWP) return;
    const int y = m_source.selectedIndex() * elementHeightWP;
    // During an animation the place it is heading for counts, not the passing one, so quick
    // selection moves are judged by where the list will stop.
    const int offset = m_animation->state() == QAbstractAnimation::Running ? m_scrollTarget : scrollOffset();
    // Scrolls only when the selected row is not fully visible, and then brings it to the middle.
    // If rows were 50 high in a list of 200 at offset 0, row 4 has y 200, which is above 150, so
    // the target is 100; going back to row 1, y 50 is less than 100 and the target is 50 - 100 +
    // 50 = 0.
    if (y > offset + maxScrollHeight - elementHeightWP)
        scrollTo(y - maxScrollHeight / 2);
    else if (y < offset)
        scrollTo(y - maxScrollHeight / 2 + elementHeightWP);
}

void MentionsPopup::scrollTo(int offset)
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int most = std::max(0, m_rows->height() - m_scroll->height());
    // After a rebuild the bar may still have the range of the old list, which would cut off the
    // values the animation sets.
    bar->setRange(0, most);
    m_scrollTarget = std::clamp(offset, 0, most);
    m_animation->stop();
    // Starts from the present position, so a scroll that interrupts another does not jump.
    m_animation->setStartValue(bar->value());
    m_animation->setEndValue(m_scrollTarget);
    m_animation->start();
}

void MentionsPopup::paintEvent(QPaintEvent*)
{
    if (!m_source.itemCount()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, Qt::white);
}

} // namespace TKL::MessageEditor
