/*
 * The constructor stacks title bar, content and footer in a column, puts the column in a rounded
 * box and leaves a margin around it. The options stay in the object because the title bar reads
 * them again when its left button changes and sizeIn reads them for each window size. sizeIn only
 * computes a size; whoever places the dialog has to apply it.
 */
#include "Tallik/Widgets/Dialogs/DialogWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogFrameHeight.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {
constexpr int kMargin = 16;

QWidget* line(QWidget* parent)
{
    auto* l = new QWidget(parent);
    l->setFixedHeight(1);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::divider));
    l->setPalette(pal);
    return l;
}
} // namespace

DialogWidget::DialogWidget(TKD::UiContext& ctx, QWidget* content, const QString& title, Options options,
                           QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("dialogWidget");
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(buildTitle(title));
    if (content && m_options.scrollDirection) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(content);
        // setWidget switches the content's background fill on, so this has to come after it for
        // the white box to show through.
        content->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        // From here on the scroll area stands in for the content, so the layout steps below treat
        // both cases alike.
        content = scroll;
    }
    // A missing height counts as 1 here, so only an explicit -1 stops the content from taking the
    // spare height; the stretch at the end of the column takes it then.
    const bool fills = m_options.height.value_or(1) != -1;
    if (content) {
        if (m_options.height && *m_options.height == -1)
            content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        v->addWidget(content, fills ? 1 : 0);
    }
    if (m_options.footer) v->addWidget(m_options.footer);
    if (!fills) v->addStretch(0);

    m_box = new RoundBox(column, QMargins(), 8, Qt::white, RoundBox::dialogShadow(), this);
    m_box->setObjectName("dialogFrame");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->addWidget(m_box);
}

QWidget* DialogWidget::buildTitle(const QString& title)
{
    // With a custom title the members for the label, row, left button and close button stay null:
    // setTitle then does nothing and closeButton() returns null.
    if (m_options.customTitle) return m_options.customTitle;
    auto* bar = new QWidget;
    bar->setObjectName("dialogTitleBar");
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* rowHost = new QWidget;
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    m_titleRow = row;
    m_left = leftSlot(m_options.leftButton);
    if (m_left) row->addWidget(m_left);
    auto* label = KitLabel::make(title, KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
    m_title = label;
    label->setObjectName("dialogTitle");
    label->setMinimumHeight(32); // line height 1.6
    // The row spreads its parts to both ends: between a left button and the close button the
    // title sits in the middle, as it does over the placeholder of a centred title.
    const bool centred = m_options.titleCentered || m_options.leftButton;
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Ignored drops the text's width from the size hint, so a long title does not widen the
    // dialog; the stretch gives the label what the buttons leave.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    m_close = Button::roundClose(m_ctx, [this] { onClose(); });
    row->addWidget(m_close);
    v->addWidget(rowHost);
    if (m_options.titleBorder) v->addWidget(line(bar));
    return bar;
}

QWidget* DialogWidget::leftSlot(QWidget* button) const
{
    if (button) return button;
    return m_options.titleCentered ? Button::roundPlaceholder() : nullptr;
}

void DialogWidget::setTitle(const QString& title)
{
    if (m_title) m_title->setText(title);
}

// Takes ownership of the button in every case. With a custom title there is no row to put it in,
// so it is deleted at once and the caller must not use it afterwards.
void DialogWidget::setLeftButton(QWidget* button)
{
    if (!m_titleRow) {
        delete button;
        return;
    }
    m_options.leftButton = button;
    QWidget* fresh = leftSlot(button);
    if (m_left) {
        // replaceWidget hands back the layout item of the old widget, which the caller has to
        // delete; the old widget itself lives on until deleteLater below.
        if (fresh)
            delete m_titleRow->replaceWidget(m_left, fresh);
        else
            m_titleRow->removeWidget(m_left);
        m_left->hide();
        // Deferred so that the old button's own click handler can call this method without its
        // button being destroyed under it.
        m_left->deleteLater();
    } else if (fresh) {
        m_titleRow->insertWidget(0, fresh);
    }
    m_left = fresh;
    if (fresh) fresh->show();
    if (m_title)
        m_title->setAlignment(m_options.titleCentered || button ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void DialogWidget::onClose()
{
    if (m_options.doClose && m_options.doClose()) return;
    // Only this dialog, and only while it is still shown (a doClose that closed it already must
    // not close another).
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (OverlayLayer::isShown(m_ctx, w)) {
            OverlayLayer::closeDialog(m_ctx, w);
            return;
        }
    }
}

// In a window 800 high, no height gives 800 - 32 = 768 for the box and 800 with the margin. A
// heightFlex of 0.5 without a height gives (800 - 80) x 0.5 = 360, or 392 with the margin.
QSize DialogWidget::sizeIn(QSize window) const
{
    const int room = std::max(0, window.height() - 2 * kMargin);
    const QSize hint = m_box->sizeHint();
    int w = m_options.width.value_or(hint.width());
    double h = room;
    // Tested first: when a fraction is given, height is no longer a mode of its own but an input
    // to DialogFrameHeight.
    if (m_options.heightFlex)
        h = DialogFrameHeight::of(window.height(), m_options.height, *m_options.heightFlex);
    else if (m_options.height && *m_options.height == -1)
        h = hint.height();
    else if (m_options.height && *m_options.height == 0)
        h = std::min(hint.height(), room);
    else if (m_options.height)
        h = *m_options.height;
    QSize s(w, int(h));
    if (m_options.minSize) s = s.expandedTo(*m_options.minSize);
    // Applied after the minimum, so the maximum wins where the two conflict. Both limit the box
    // alone, which is why the margin is added afterwards.
    if (m_options.maxSize) s = s.boundedTo(*m_options.maxSize);
    s += QSize(2 * kMargin, 2 * kMargin);
    return s.boundedTo(window);
}

QWidget* DialogWidget::buildFooter(QWidget* child, int topPadding)
{
    auto* footer = new QWidget;
    footer->setObjectName("dialogFooter");
    auto* v = new QVBoxLayout(footer);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(line(footer));
    auto* inner = new QHBoxLayout;
    inner->setContentsMargins(20, topPadding, 20, 16);
    // The alignment keeps the child at its own size instead of stretching it across the footer.
    inner->addWidget(child, 0, Qt::AlignCenter);
    v->addLayout(inner);
    return footer;
}

// The returned widget has no parent yet but already owns the child, so the caller places the
// wrapper only.
QWidget* DialogWidget::addPadding(QWidget* child)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(75, 24, 75, 24);
    v->addWidget(child);
    return w;
}

} // namespace Tallik::Widgets
