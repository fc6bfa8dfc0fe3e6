/*
 * Builds the controls and frames of the card screens as plain Qt widgets; the builders keep no
 * state between calls, so whatever changes later runs through the callbacks handed in. Both
 * scaffolds get their title row from _buildTitle, whose round button leads to back(), which either
 * closes the screen or first puts up the save question. The edit scaffold gives the same save
 * action and condition to the title row and to the edit frame. One private button class serves the
 * delete buttons in the grid cells and beside a control, and it takes care not to steal the
 * keyboard focus from a field being typed in.
 */
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"

#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/ProfileCards/UserGeneratedContentScreen.h"
#include "Tallik/Utils/PageTitleLabel.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPalette>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

namespace {

// The red delete button; with feedback it shows a darker red while the left button holds it.
class DeleteButton : public TappableWidget {
public:
    DeleteButton(TKD::UiContext& ctx, std::function<void()> onTap, QSize size, int radius, bool feedback = false)
        : TappableWidget(std::move(onTap)), m_radius(radius), m_feedback(feedback)
    {
        setObjectName("ugcDeleteItem");
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        // The button itself refuses the focus, so a click makes Qt walk up the parents to one that
        // accepts it; that is the move the handler below watches for.
        setFocusPolicy(Qt::NoFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new AssetIcon(ctx, "assets/img/trash.svg", {14, 14}, QColor(Qt::white)), 0, Qt::AlignCenter);
        // A press hands the focus to the nearest ancestor that takes clicks (the page's scroll
        // area); the widget that had it before gets it back, so the field typed into keeps it.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Focus going to nothing or to a widget that is not an ancestor clears the memory, so
            // a plain move from one field to another leaves nothing to restore.
            m_focusBefore = now && now->isAncestorOf(this) ? old : nullptr;
        });
    }


protected:
    // Qt moves the focus before it delivers the press, so by now m_focusBefore is already filled.
    // The focus is checked again here and handed back only if an ancestor still holds it. This
    // happens for any mouse button, while the held look is for the left one.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (QWidget* now = QApplication::focusWidget(); m_focusBefore && now && now->isAncestorOf(this))
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        // The remembered widget serves one press; kept longer, it could pull the focus back to a
        // field the user has since left.
        m_focusBefore = nullptr;
        if (m_feedback && event->button() == Qt::LeftButton) setHeld(true);
        TappableWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The tap may delete this widget: the press look ends first.
        if (event->button() == Qt::LeftButton) setHeld(false);
        TappableWidget::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QColor fill = QColor::fromRgba(KitColors::red);
        p.setBrush(m_held ? fill.darker(kHeldDarker) : fill);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    // A percentage for QColor::darker, which divides the brightness by 1.25: a value of 200 is
    // painted as 160.
    static constexpr int kHeldDarker = 125;

    // Repaints only on a real change. A button without feedback never becomes held, so the call on
    // its release returns at once.
    void setHeld(bool held)
    {
        if (held == m_held) return;
        m_held = held;
        update();
    }

    int m_radius;
    bool m_feedback;
    bool m_held = false;
    // A QPointer turns null by itself if the field is destroyed between the focus change and the
    // press.
    QPointer<QWidget> m_focusBefore;
};

} // namespace

// Breaks the title into lines beforehand, measured in bold at PageTitleLabel's own pixel size, and
// joins them with line breaks for the label. The 16 + 36 pixels on each side take 104 off the
// content width. An empty title comes back unchanged.
QString Common::titleOf(const QString& title)
{
    if (title.isEmpty()) return title;
    return LinesLabel::elidedLines(title, KitFont::bold(Utils::PageTitleLabel::kPixelSize), kTitleWidth, kTitleLines)
        .join('\n');
}

void Common::back(UserGeneratedContentScreen& screen, std::function<void()> saveAction,
                  const std::function<bool()>& saveCondition)
{
    // The condition is asked at the moment of the press, so it reflects the current edits. A
    // missing condition counts as nothing to save, which is how the view screens close without a
    // question.
    if (!saveCondition || !saveCondition()) {
        screen.escape();
        return;
    }
    // The dialog's callbacks hold the screen weakly: they neither keep it alive nor touch it if it
    // has gone before the user answers.
    std::weak_ptr<Utils::ViewPage> weak = screen.weak_from_this();
    TallikConfirmDialog::Options options;
    options.yesText = "Save";
    options.noText = "No";
    options.decline = [weak] {
        if (auto p = std::static_pointer_cast<UserGeneratedContentScreen>(weak.lock())) p->escape();
    };
    TallikConfirmDialog::push(
        screen.uiContext(),
        [weak, saveAction = std::move(saveAction)] {
            if (weak.lock() && saveAction) saveAction();
        },
        "Do you want to save it?", "You have unsaved changes", std::move(options));
}

QWidget* Common::_buildTitle(UserGeneratedContentScreen& screen, const QString& title, QWidget* actions,
                             std::function<void()> saveAction, std::function<bool()> saveCondition)
{
    // The screen must already be owned by a shared_ptr here. In its constructor weak_from_this()
    // gives an empty pointer, and the back button would then do nothing.
    std::weak_ptr<Utils::ViewPage> weak = screen.weak_from_this();
    QWidget* backButton = Button::roundBack(screen.uiContext(), [weak, saveAction = std::move(saveAction),
                                                                 saveCondition = std::move(saveCondition)] {
        // The locked pointer keeps the screen alive while back() runs. saveAction is copied on
        // each press, so the button still works after the dialog was dismissed.
        if (auto p = std::static_pointer_cast<UserGeneratedContentScreen>(weak.lock()))
            back(*p, saveAction, saveCondition);
    });
    auto* label = new Utils::PageTitleLabel(titleOf(title));
    label->setObjectName("pageTitle");
    return Utils::ViewController::titleBar(screen.titleType(), backButton, label,
                                           Utils::ViewController::titleSlot(actions));
}

UserGeneratedContentEditFrame* Common::buildEditScreenScaffold(UserGeneratedContentScreen& screen, QWidget* body,
                                                               std::function<void()> deleteAction,
                                                               std::function<void()> saveAction,
                                                               std::function<bool()> saveCondition,
                                                               const QString& title)
{
    // The title row takes copies of the save callbacks and must be built before the moves below,
    // which leave both parameters unusable.
    QWidget* titleRow = _buildTitle(screen, title, nullptr, saveAction, saveCondition);
    return new UserGeneratedContentEditFrame(titleRow, body, screen.titleType(), std::move(deleteAction),
                                             std::move(saveAction), std::move(saveCondition));
}

QWidget* Common::buildViewScreenScaffold(UserGeneratedContentScreen& screen, QWidget* body, const QString& title)
{
    auto* frame = new QWidget;
    frame->setObjectName("ugcViewFrame");
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildTitle(screen, title));
    // The stretch of 1 gives the body all the spare height, so the title row stays at the top at
    // its own height.
    column->addWidget(Utils::ViewController::padded(screen.scrollContent(body), screen.titleType()), 1);
    return frame;
}

QWidget* Common::buildLabel(const QString& text)
{
    // One line, cut with an ellipsis where it is wider than its place.
    auto* l = new ElidedLabel(text, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
    l->setObjectName("ugcLabel");
    return l;
}

// Each arg() fills the lowest marker still left, so the calls must stay in the order %1 to %4.
// With no error and a padding of 10 the result holds "padding:10px 12px;border:none;", while an
// error gives a one-pixel solid border.
QString Common::textFieldSheet(bool error, int verticalPadding)
{
    return QString("QLineEdit{background:%1;border-radius:8px;padding:%2px 12px;border:%3;color:%4;}")
        .arg(KitColors::css(kFieldFill))
        .arg(verticalPadding)
        .arg(error ? "1px solid " + KitColors::css(kErrorOutline) : QString("none"))
        .arg(KitColors::css(KitColors::darkText));
}

QLineEdit* Common::buildTextField(const QString& text, const QString& hint, int maxLength,
                                  std::function<void(const QString&)> onChanged, bool error, int verticalPadding)
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(hint);
    field->setFont(KitFont::regular(16));
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
    field->setPalette(pal);
    field->setStyleSheet(textFieldSheet(error, verticalPadding));
    field->setValidator(new Widgets::FieldFilter(maxLength, false, field)); // characters as a reader counts them
    // Set before the connection below, so the starting text is not reported to onChanged as a
    // change.
    field->setText(text);
    // textChanged also fires for changes made by code, which is how emptying a caption with its
    // clear button reaches onChanged. An empty onChanged is not connected, since calling it would
    // throw.
    if (onChanged) QObject::connect(field, &QLineEdit::textChanged, field, std::move(onChanged));
    return field;
}

QLineEdit* Common::buildCaption(TKD::UiContext& ctx, const QString& text, std::function<void(const QString&)> onChanged)
{
    QLineEdit* caption = buildTextField(text, "Enter something", kCaptionLength, std::move(onChanged));
    caption->setObjectName("ugcCaptionField");
    QAction* clear = buildTextFieldClearButton(ctx, [caption] { caption->clear(); });
    // The action arrives without a parent and addAction() does not take ownership, so this is what
    // ties its life to the field.
    clear->setParent(caption);
    caption->addAction(clear, QLineEdit::TrailingPosition);
    // The clear button shows while the field holds text; the line edit's action buttons never take the focus.
    clear->setVisible(!text.isEmpty());
    QObject::connect(caption, &QLineEdit::textChanged, clear,
                     [clear](const QString& t) { clear->setVisible(!t.isEmpty()); });
    return caption;
}

// Returns an action without a parent, which the caller has to own. The icon is 16 logical pixels
// wide, and the device pixel ratio is passed along so that it stays sharp on dense screens.
QAction* Common::buildTextFieldClearButton(TKD::UiContext& ctx, std::function<void()> onClear)
{
    auto* clear = new QAction(QIcon(Style::AssetStore::of(ctx).pixmap("assets/img/close-fat.svg",
                                                                      QSize(kClearIconSize, kClearIconSize),
                                                                      std::nullopt, qApp->devicePixelRatio())),
                              QString());
    clear->setObjectName("ugcClearButton");
    clear->setToolTip("Clear");
    QObject::connect(clear, &QAction::triggered, clear, [onClear = std::move(onClear)] {
        if (onClear) onClear();
    });
    return clear;
}

QWidget* Common::buildLeadingAddButton(std::function<void()> onTap, const QString& text)
{
    QWidget* link = Link::span(std::move(onTap), KitFont::semibold(15), QColor::fromRgba(KitColors::accent), text);
    link->setObjectName("ugcAddItem");
    return link;
}

QWidget* Common::buildExpandCollapseButton(std::function<void()> onTap, const QString& text)
{
    // The colour is read before the action is handed over.
    const QColor colour = QColor::fromRgba(onTap ? KitColors::accent : KitColors::grey);
    // After this move the state of onTap is unspecified, so it must not be tested again below.
    QWidget* link = Link::span(std::move(onTap), KitFont::semibold(14), colour, text);
    link->setObjectName("ugcExpand");
    return link;
}

QWidget* Common::buildSwitch(const QString& text, std::function<void(bool)> onChanged, bool value)
{
    auto* row = new QWidget;
    row->setObjectName("ugcSwitchRow");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // One line that fades out at the end where it is longer than its place.
    auto* label = new FadeText(text, TextLook{15, QFont::Normal, KitColors::darkText});
    label->setObjectName("ugcSwitchText");
    line->addWidget(label, 1);
    auto* toggle = TallikSwitch::build(value, std::move(onChanged), true);
    toggle->setObjectName("ugcSwitch");
    line->addWidget(toggle);
    return row;
}

QWidget* Common::buildIconButton(TKD::UiContext& ctx, std::function<void()> onTap)
{
    return new DeleteButton(ctx, std::move(onTap), {kDeleteSize, kDeleteSize}, 6);
}

QWidget* Common::buildExpandedChildWithDeleteButton(TKD::UiContext& ctx, QWidget* control,
                                                    std::function<void()> onDelete)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(control, 1);
    // Read once while building: a hint of 40 gives a 40 by 40 button, a hint of 18 the minimum of
    // 24. The size is fixed, so a control that grows later does not enlarge its button.
    const int side = std::max(control->sizeHint().height(), kDeleteSize);
    line->addWidget(new DeleteButton(ctx, std::move(onDelete), {side, side}, 8, true));
    return row;
}

// Calls item for 0 to count - 1 in order while building; both callbacks are called untested, so
// they must be set. A count of 0 gives an empty box.
QWidget* Common::buildSliverGrid(TKD::UiContext& ctx, std::function<QWidget*(int)> item, int count,
                                 std::function<void(int)> onRemove, int cellSize)
{
    auto* box = new QWidget;
    box->setObjectName("ugcGrid");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (int i = 0; i < count; ++i) {
        auto* cell = new QWidget;
        cell->setFixedSize(cellSize, cellSize);
        auto* fill = new QHBoxLayout(cell);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(item(i));
        // The index is fixed when the cell is built. The grid does not change itself after a
        // removal, and later cells would go on reporting their old positions, so the caller has to
        // build a new grid from the shortened list.
        QWidget* del = buildIconButton(ctx, [onRemove, i] { onRemove(i); });
        // The button is a child of the cell but not in its layout, so it can lie over the item. In
        // a cell of 100 it sits at x = 76, y = 0, and raise() keeps it above the item.
        del->setParent(cell);
        del->move(cellSize - kDeleteSize, 0);
        del->raise();
        // Fills row by row: index 4 lands in row 1, column 1, both counted from 0.
        grid->addWidget(cell, i / kGridColumns, i % kGridColumns, Qt::AlignLeft | Qt::AlignTop);
    }
    // Three equal columns whatever the count: a row of one or two keeps their places.
    for (int c = 0; c < kGridColumns; ++c) {
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, cellSize);
    }
    return box;
}

} // namespace Tallik::ProfileCards
