/*
 * Builds a clickable row from a subscription: avatar, a column of one or two cut lines, and a
 * radio box. The labels cut their own text whenever the layout gives them a new width, and the
 * click handler sits on the row as a whole. Nothing is kept between calls, so a change of
 * selection needs a new row.
 */
#include "Tallik/CallFlow/FlowItem.h"

#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RadioBox.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

namespace {

// A label that keeps to one line, cut with an ellipsis at its width.
class OneLine : public QLabel {
public:
    OneLine(const QString& text, const QFont& font, QRgb color) : m_full(text)
    {
        setFont(font);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor::fromRgba(color));
        setPalette(p);
        // A label otherwise asks for at least the width of its text, so a long name would widen
        // the row instead of being cut.
        setMinimumWidth(1);
        setText(text);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        // Cuts from m_full, not from the text on show, so a label that grows again gets its lost
        // letters back.
        setText(QFontMetrics(font()).elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

QWidget* FlowItem::build(TKD::UiContext& ctx, const TKD::TkdSubscription& flow, bool selected,
                         std::function<void()> onTap, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString("flow.item.%1").arg(flow.subscriptionId));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    Widgets::Avatar2::Style style;
    style.borderRadius = 12;
    h->addWidget(Widgets::Avatar2::buildWidget(ctx, Utils::SubscriptionDisplay::avatarInfo(flow), kAvatarSize,
                                               kAvatarSize, style));
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // This stretch and the one after the labels centre the text against the avatar, with or
    // without a bio.
    column->addStretch(1);
    auto* name = new OneLine(flow.fullName, Widgets::KitFont::semibold(16), KitColors::darkText);
    name->setObjectName("flow.item.name");
    column->addWidget(name);
    if (!flow.bio.isEmpty()) {
        auto* bio = new OneLine(flow.bio, Widgets::KitFont::regular(14), KitColors::grey);
        bio->setObjectName("flow.item.bio");
        column->addWidget(bio);
    }
    column->addStretch(1);
    h->addLayout(column, 1);
    auto* radio = Widgets::RadioBox::build(selected);
    // The box only displays the state: a click on it must reach the row, which carries the tap
    // handler.
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(radio);
    Widgets::Link::Options tap;
    tap.onTap = std::move(onTap);
    Widgets::Link::attach(row, std::move(tap));
    return row;
}

} // namespace Tallik::CallFlow
