#include "Tallik/CallFlow/FlowUi.h"

#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/PanelCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

namespace {

class Badge : public QWidget {
public:
    Badge(TKD::UiContext& ctx, const QString& letter, int size, QRgb fill, const QString& icon)
        : m_letter(letter), m_fill(fill)
    {
        setFixedSize(size, size);
        if (!icon.isEmpty()) {
            auto* layout = new QHBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new Widgets::AssetIcon(ctx, icon, {20, 20}, QColor::fromRgba(KitColors::accent)), 0,
                              Qt::AlignCenter);
        }
    }
    const QString& letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawEllipse(rect());
        if (m_letter.isEmpty()) return;
        p.setPen(Qt::white);
        p.setFont(Widgets::KitFont::semibold(height() > 36 ? 18 : 14));
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QRgb m_fill;
};

} // namespace

QWidget* FlowUi::card(QWidget* child, std::function<void()> onTap, bool padded)
{
    return new Widgets::PanelCard(child, padded, std::move(onTap));
}

QWidget* FlowUi::caption(const QString& text, QWidget* parent)
{
    return Widgets::KitLabel::make(text, Widgets::KitFont::semibold(14), QColor::fromRgba(KitColors::grey), parent);
}

QWidget* FlowUi::text(const QString& text, QRgb color, int px, bool semibold, QWidget* parent)
{
    auto* label =
        Widgets::KitLabel::make(text, semibold ? Widgets::KitFont::semibold(px) : Widgets::KitFont::regular(px),
                                QColor::fromRgba(color), parent);
    return label;
}

QWidget* FlowUi::badge(TKD::UiContext& ctx, const QString& letter, int size, QRgb fill, const QString& icon)
{
    auto* b = new Badge(ctx, letter, size, fill, icon);
    b->setObjectName("flow.badge");
    b->setAccessibleName(letter);
    return b;
}

QWidget* FlowUi::chevronRow(TKD::UiContext& ctx, QWidget* left)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(left, 1);
    layout->addWidget(new Widgets::AssetIcon(ctx, "assets/img/chevron-right.svg", {12, 12}), 0, Qt::AlignVCenter);
    return row;
}

QWidget* FlowUi::vbox(int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

void FlowUi::clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace Tallik::CallFlow
