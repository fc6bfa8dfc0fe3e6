#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

namespace {

class DeleteButton : public TappableWidget {
public:
    DeleteButton(TKD::UiContext& ctx, std::function<void()> onTap, QSize size, int radius)
        : TappableWidget(std::move(onTap)), m_radius(radius)
    {
        setObjectName("ugcDeleteItem");
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new AssetIcon(ctx, "assets/img/trash.svg", {14, 14}, QColor(Qt::white)), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::red));
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    int m_radius;
};

} // namespace

QWidget* Common::buildLabel(const QString& text)
{
    // One line, cut with an ellipsis where it is wider than its place.
    auto* l = new ElidedLabel(text, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
    l->setObjectName("ugcLabel");
    return l;
}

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
    field->setMaxLength(maxLength);
    field->setText(text);
    if (onChanged) QObject::connect(field, &QLineEdit::textChanged, field, std::move(onChanged));
    return field;
}

QLineEdit* Common::buildCaption(TKD::UiContext& ctx, const QString& text, std::function<void(const QString&)> onChanged)
{
    QLineEdit* caption = buildTextField(text, "Enter something", kCaptionLength, std::move(onChanged));
    caption->setObjectName("ugcCaptionField");
    QAction* clear = buildTextFieldClearButton(ctx, [caption] { caption->clear(); });
    clear->setParent(caption);
    caption->addAction(clear, QLineEdit::TrailingPosition);
    // The clear button shows while the field holds text; the line edit's action buttons never take the focus.
    clear->setVisible(!text.isEmpty());
    QObject::connect(caption, &QLineEdit::textChanged, clear,
                     [clear](const QString& t) { clear->setVisible(!t.isEmpty()); });
    return caption;
}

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
    const int side = std::max(control->sizeHint().height(), kDeleteSize);
    line->addWidget(new DeleteButton(ctx, std::move(onDelete), {side, side}, 8));
    return row;
}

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
        QWidget* del = buildIconButton(ctx, [onRemove, i] { onRemove(i); });
        del->setParent(cell);
        del->move(cellSize - kDeleteSize, 0);
        del->raise();
        grid->addWidget(cell, i / kGridColumns, i % kGridColumns, Qt::AlignLeft | Qt::AlignTop);
    }
    return box;
}

} // namespace Tallik::ProfileCards
