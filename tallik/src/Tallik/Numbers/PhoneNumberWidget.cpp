/*
 * Lays out one number row: the flag, the number over an optional line of owner and name, and a
 * widget from the caller at the right end. The number gives way when space is short, shrinking its
 * font while the row keeps its height. Owner ids become text by trying the session's own
 * subscriptions first, then the main persona's users, and at last the bare id.
 */
#include "Tallik/Numbers/PhoneNumberWidget.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

namespace {

// The number, scaled down to the width it is given when it does not fit.
class FittedNumber : public QLabel {
public:
    explicit FittedNumber(const QString& text) : QLabel(text)
    {
        setFont(KitFont::semibold(PhoneNumberWidget::kNumberPx));
        // The label takes whatever width the layout leaves and never forces the row wider. Its
        // height is fixed from the full-size font, so shrinking the text does not move the lines
        // around it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(font()).height());
    }
    QSize sizeHint() const override
    {
        // Measured at full size, not in the current font, so a shrunken number still reports the
        // width it would need to grow back.
        return {QFontMetrics(KitFont::semibold(PhoneNumberWidget::kNumberPx)).horizontalAdvance(text()) + 1,
                height()};
    }
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        // Each resize starts again from the full size, which lets the number grow when the row
        // widens. The search stops at 6 px, where a longer text is simply cut off.
        int px = PhoneNumberWidget::kNumberPx;
        while (px > 6 && QFontMetrics(KitFont::semibold(px)).horizontalAdvance(text()) > width()) --px;
        // Setting the font only when the size differs avoids needless relayouts while the row is
        // resized.
        if (font().pixelSize() != px) setFont(KitFont::semibold(px));
    }
};

} // namespace

QString PhoneNumberWidget::assignment(TKD::UiContext& ctx, uint64_t owner)
{
    if (owner == 0) return "Not assigned";
    // A persona or flow of the session's list goes by its own name once its details are loaded.
    if (auto list = TKD::TkdSubscriptionList::current(ctx)) {
        const TKD::TkdSubscription s = list->find(owner);
        // An owner that is not in the list, or whose details are still to come, falls through to
        // the users list.
        if (s.subscriptionId != 0 && s.detailsLoaded) return s.fullName;
    }
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->mainPersona() : nullptr;
    if (persona && persona->usersList())
        if (auto user = persona->usersList()->needUser(owner)) {
            // The name is read right after the load is asked for, so it is whatever the user holds
            // at that moment.
            user->load();
            return user->name();
        }
    // With no persona, users list or user to ask, owner 42 reads "#42".
    return QString("#%1").arg(owner);
}

// The row is returned without a parent, for the caller to place. A given trailing widget becomes
// the row's child; null leaves the right end empty.
QWidget* PhoneNumberWidget::build(TKD::UiContext& ctx, const TKD::Zaz::ZazPNMNumber& number, QWidget* trailing,
                                  bool showAssignment)
{
    auto* row = new QWidget;
    row->setObjectName("phoneNumber." + number.number);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* flag = Pnv::CountryFlag::build(ctx, number.country, 20, 15);
    flag->setObjectName("phoneNumberFlag");
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* n = new FittedNumber(number.number);
    n->setObjectName("phoneNumberText");
    {
        QPalette pal = n->palette();
        pal.setColor(QPalette::WindowText,
                     QColor::fromRgba(number.isActive() ? KitColors::darkText : KitColors::grey));
        n->setPalette(pal);
    }
    n->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(n);
    // The second line: the owner when asked, then, 5 px on, "#" and the name in a smaller font.
    const QString owner = showAssignment ? assignment(ctx, number.owner) : QString();
    // Decided by the texts themselves, so an owner whose name is still empty adds no blank line.
    const bool second = !owner.isEmpty() || !number.name.isEmpty();
    if (second) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(kNameGap);
        const QColor grey = QColor::fromRgba(KitColors::grey);
        if (!owner.isEmpty()) {
            auto* o = KitLabel::make(owner, KitFont::regular(kOwnerPx), grey);
            o->setObjectName("phoneNumberOwner");
            line->addWidget(o);
        }
        if (!number.name.isEmpty()) {
            auto* name = KitLabel::make("#" + number.name, KitFont::regular(kNamePx), grey);
            name->setObjectName("phoneNumberName");
            line->addWidget(name, 0, Qt::AlignBaseline);
        }
        // The stretch takes the spare width, keeping owner and name together at the left.
        line->addStretch(1);
        texts->addLayout(line);
    }
    // Beside a second line the flag sits by the number, 16 px above the row's bottom.
    auto* flagColumn = new QVBoxLayout;
    flagColumn->setContentsMargins(0, 0, 0, second ? 16 : 0);
    flagColumn->addWidget(flag, 0, Qt::AlignVCenter);
    l->addLayout(flagColumn);
    l->addLayout(texts, 1);
    if (trailing) l->addWidget(trailing);
    return row;
}

} // namespace Tallik::Numbers
