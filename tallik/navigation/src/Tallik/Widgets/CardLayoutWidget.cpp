/*
 * Builds a profile card once, in the constructor, from the widget builders in its config, and
 * afterwards only places it: a resize runs relayout(), which takes its numbers from the static
 * geometry functions. The avatar and the header can be made again later from the same kept
 * builders. m_pendingOffset links the two scroll bar handlers: one restores the starting offset
 * while the content grows, the other tells the user's scrolling from the card's own. The remaining
 * static functions need no card and make titles, bio texts and avatars.
 */
#include "Tallik/Widgets/CardLayoutWidget.h"

#include "Tallik/Widgets/Layout/DropWidget.h"

#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Text/SelectableFadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"
#include "Tallik/Utils/ViewPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

namespace {

// A box of the avatar's size (the card's avatar size when it has none) holding it at its origin.
QWidget* avatarBox(QWidget* avatar)
{
    auto* box = new QWidget;
    box->setFixedSize(avatar->size().isEmpty() ? QSize(CardLayoutWidget::kAvatarSize, CardLayoutWidget::kAvatarSize)
                                               : avatar->size());
    // The box becomes the avatar's parent, so the avatar is deleted with it.
    avatar->setParent(box);
    avatar->move(0, 0);
    return box;
}

} // namespace

CardLayoutWidget::CardLayoutWidget(Config config, QWidget* parent) : QWidget(parent), m_config(std::move(config))
{
    if (m_config.page) m_hold = std::make_unique<Utils::PageHold>(m_config.page);
    // The card area clips what lies beyond it; the scroll view is placed by relayout.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("cardScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setObjectName("cardColumn");
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(0);
    if (m_config.avatarBuilder) {
        m_avatar = m_config.avatarBuilder(kAvatarSize, kAvatarSize);
        m_columnLayout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    }
    m_columnLayout->addSpacing(kAvatarGap);
    if (m_config.headerBuilder) {
        m_header = m_config.headerBuilder(1.0);
        m_header->setFixedWidth(kColumnWidth);
        m_columnLayout->addWidget(m_header, 0, Qt::AlignHCenter);
    }
    // With a minimum content height the info takes the free height itself; otherwise the stretch
    // added below it does, which keeps the contents at the top.
    const bool fill = m_config.minContentHeight > 0;
    if (m_config.infoBuilder) {
        QWidget* info = m_config.infoBuilder(1.0);
        info->setFixedWidth(kColumnWidth);
        if (fill) info->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_columnLayout->addWidget(info, fill ? 1 : 0, Qt::AlignHCenter);
    }
    if (!fill) m_columnLayout->addStretch(1);
    m_scroll->setWidget(m_column);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    m_pendingOffset = static_cast<int>(m_config.initialScrollOffset);
    if (m_pendingOffset > 0) {
        // The range is known once the column is laid out. An offset beyond the content stops at its
        // end and follows the content while it grows, until the offset is reached or the user
        // scrolls.
        QObject::connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
            // Example: with 300 pending and a range that first ends at 120, the bar goes to 120
            // and 300 stays pending; once the range ends at 500 the bar goes to 300 and the
            // pending value becomes 0.
            if (m_pendingOffset <= 0) return;
            const int offset = m_pendingOffset;
            m_pendingOffset = -offset; // the value set here is not the user's
            bar->setValue(std::min(offset, max));
            m_pendingOffset = max >= offset ? 0 : offset;
        });
    }
    // A positive pending value means that the change did not come from the range handler, so the
    // restoring ends there. Offsets set by that handler are reported to onScroll as well.
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_pendingOffset > 0) m_pendingOffset = 0;
        if (m_config.onScroll) m_config.onScroll(value);
    });
    relayout();
}

void CardLayoutWidget::rebuildAvatar()
{
    if (!m_avatar || !m_config.avatarBuilder) return;
    replaceInLayout(m_columnLayout, m_avatar, m_config.avatarBuilder(kAvatarSize, kAvatarSize));
}

void CardLayoutWidget::rebuildHeader()
{
    // A card built without a header has no place in the column for one, so nothing is made.
    if (!m_header || !m_config.headerBuilder) return;
    QWidget* made = m_config.headerBuilder(1.0);
    // The width is a property of the widget, not of its place in the layout, so each new header
    // needs it again.
    made->setFixedWidth(kColumnWidth);
    replaceInLayout(m_columnLayout, m_header, made);
}

// Defined here because deleting m_hold needs the full PageHold type, which the header only
// declares. The page's use is dropped before QWidget deletes the children, so a child's destructor
// cannot count on this card still holding the page.
CardLayoutWidget::~CardLayoutWidget() = default;

int CardLayoutWidget::rightPadding(int width)
{
    // A card 800 wide gets 20, one 460 wide gets 10 and one 440 wide gets 0.
    return width < kColumnWidth + 20 ? std::max(width - kColumnWidth, 0) : 20;
}

QRect CardLayoutWidget::scrollRect(QSize card)
{
    const int w = card.width();
    // Halves round towards minus infinity, so a 440-wide card starts at -5.
    const int left = static_cast<int>(std::floor((w - kColumnWidth) / 2.0));
    // The padding is part of the scroll view's width: a card 800 wide gives left 175 and width
    // 470.
    return {left, 0, kColumnWidth + rightPadding(w), std::max(card.height() - kBottomGap, 0)};
}

std::optional<int> CardLayoutWidget::columnHeight(int cardHeight, double minContentHeight)
{
    if (minContentHeight <= 0) return std::nullopt;
    // Example: a minimum of 300.5 needs at least 301 + 200 = 501. A card 600 high then gives 590,
    // one 400 high gives 501 and scrolls.
    const int least = static_cast<int>(std::ceil(minContentHeight)) + kAvatarSize;
    return std::max(cardHeight - kBottomGap, least);
}

void CardLayoutWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CardLayoutWidget::relayout()
{
    const QRect r = scrollRect(size());
    m_scroll->setGeometry(r);
    // The scroll view is wider than the column by this padding; the same amount as right margin
    // leaves exactly 450 for the contents.
    m_columnLayout->setContentsMargins(0, 0, rightPadding(width()), 0);
    if (auto h = columnHeight(height(), m_config.minContentHeight)) m_column->setFixedHeight(*h);
    if (m_config.deferPointer) fitOverhang();
}

void CardLayoutWidget::fitOverhang()
{
    // Children that paint beyond their parents get a column tall enough to hold them, so the
    // pointer reaches them.
    m_columnLayout->activate();
    QRect all;
    // The search covers children at every depth, so each rectangle is mapped to the column's
    // coordinates before it is joined to the others.
    for (QWidget* w : m_column->findChildren<QWidget*>())
        if (!w->isHidden()) all |= QRect(w->mapTo(m_column, QPoint(0, 0)), w->size());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A column whose height
    // relayout() has fixed is left alone, since a new minimum would override that height.
    if (all.bottom() + 1 > m_column->minimumHeight() && !columnHeight(height(), m_config.minContentHeight))
        m_column->setMinimumHeight(all.bottom() + 1);
}

QWidget* CardLayoutWidget::avatarWithSelector(TKD::UiContext& ctx, QWidget* avatar,
                                              std::function<void(const QString& file)> onPicked)
{
    // The progress dialog is taken down before the result is looked at, so it also goes when no
    // file was picked. The callbacks keep ctx by reference, so it has to outlive the button.
    return avatarWithChangeButton(ctx, avatar, [&ctx, onPicked] {
        TallikProgressDialog::show(ctx);
        // Through the window's picture sources, so the picked file may be shown as a "file://" picture.
        PictureSources::pick(ctx, [&ctx, onPicked](std::optional<QString> path) {
            TallikProgressDialog::hide(ctx);
            if (path && onPicked) onPicked(*path);
        });
    });
}

QWidget* CardLayoutWidget::avatarWithChangeButton(TKD::UiContext& ctx, QWidget* avatar, std::function<void()> action)
{
    QWidget* box = avatarBox(avatar);
    box->setObjectName("avatarWithChange");
    QWidget* button = Button::photoSelector(ctx, std::move(action));
    button->setParent(box);
    const int h = std::max(button->sizeHint().height(), 37);
    // For a 200 x 200 avatar and a button 37 high this gives x 16, y 147 and width 168.
    button->setGeometry(16, box->height() - 16 - h, box->width() - 32, h);
    return box;
}

QWidget* CardLayoutWidget::titleText(const QString& text, double reservedWidth)
{
    auto* title = new SelectableFadeText(text, TextLook{20, QFont::Bold, KitColors::darkText});
    title->setObjectName("cardTitle");
    title->setLineHeight(kTitleLineHeight);
    // The reserved width leaves room beside the title: 50 gives at most 400. A reservation above
    // 450 gives 0 instead of a negative width.
    title->setMaximumWidth(std::max(0, static_cast<int>(kColumnWidth - reservedWidth)));
    return title;
}

QWidget* CardLayoutWidget::buildTextTitle(TKD::UiContext& ctx, const QString& text, bool verified, double position,
                                          double reservedWidth)
{
    QWidget* title = titleText(text, reservedWidth);
    if (verified) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(title);
        h->addWidget(VerifiedInfo::mark(ctx, {}, 16));
        // Holds the row at its size hint, so that spare width cannot open a gap between the title
        // and its mark.
        h->setSizeConstraint(QLayout::SetFixedSize);
        title = row;
    }
    return buildTitle(title, position);
}

std::pair<int, int> CardLayoutWidget::titleWeights(double position)
{
    // Position 1 gives 100 and 100, which centres the control; 0 gives 0 and 200, which puts it at
    // the start; 0.5 gives 50 and 150, a quarter of the free width before it.
    const int n = static_cast<int>(std::lround(100 * position));
    return {std::max(n, 0), 200 - n};
}

QWidget* CardLayoutWidget::buildTitle(QWidget* control, double position)
{
    auto* row = new QWidget;
    row->setObjectName("cardTitleRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const auto [before, after] = titleWeights(position);
    if (before > 0) h->addStretch(before);
    h->addWidget(control);
    h->addStretch(after);
    return row;
}

QString CardLayoutWidget::elideLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // The layout breaks lines at line separators, not at '\n'; both have one code unit.
    QString laid = text;
    // The one-for-one replacement keeps every index of the layout valid in text, which the cut
    // below relies on.
    laid.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int cut = -1, cutLength = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Only line maxLines can set the cut, and only when text remains after it; a text that
        // just fills the lines is returned unchanged.
        if (++lines == maxLines && line.textStart() + line.textLength() < text.size()) {
            cut = line.textStart();
            cutLength = line.textLength();
        }
    }
    layout.endLayout();
    if (cut < 0) return text;
    // The last shown line ends in an ellipsis, within the width.
    const QString lastLine = text.mid(cut, cutLength).trimmed() + QChar(0x2026);
    // The added ellipsis may itself make the line too wide; elidedText then shortens the line
    // again.
    const QString last = QFontMetrics(font).elidedText(lastLine, Qt::ElideRight, width);
    return text.left(cut) + last;
}

QWidget* CardLayoutWidget::buildBIO(const QString& text, bool startAligned)
{
    const QFont font = KitFont::regular(16);
    // Rich text only to give each line its fixed box; the text itself stays plain.
    const QString shown = elideLines(text, font, kColumnWidth, kBioLines).toHtmlEscaped().replace('\n', "<br>");
    const QString style = QString("margin:0; white-space:pre-wrap; line-height:%1px; -qt-line-height-type:fixed")
                              .arg(16 * kBioLineHeight, 0, 'f', 4);
    auto* label = new QLabel(QString("<p style=\"%1\">%2</p>").arg(style, shown));
    label->setObjectName("cardBio");
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAlignment((startAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(KitColors::grey));
    label->setPalette(pal);
    return label;
}

QWidget* CardLayoutWidget::buildContactHeader2(QWidget* title, const QString& bio, double position)
{
    auto* box = new QWidget;
    box->setObjectName("contactHeader");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(title);
    v->addSpacing(8);
    // The title's place shifts gradually with position, but the bio has two states: at the start
    // below 0.5, centred from 0.5 on.
    v->addWidget(buildBIO(bio, position < 0.5));
    v->addSpacing(20);
    return box;
}

QWidget* CardLayoutWidget::buildContactHeader3(TKD::UiContext& ctx, const QString& title, const QString& bio,
                                               double position)
{
    // This form shows no verified mark and keeps the default reserved width, so its title is at
    // most 400 wide.
    return buildContactHeader2(buildTextTitle(ctx, title, false, position), bio, position);
}

} // namespace Tallik::Widgets
