#include "Tallik/ProfileCards/UserGeneratedContentViews.h"

#include "TKD/Zaz/ZazContact.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/ProfileCards/PayMeFlow.h"
#include "Tallik/ProfileCards/UgcFileOpener.h"
#include "Tallik/Widgets/Link.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/FadeText.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::ProfileCards::UserGeneratedContentViews {

using namespace Widgets;
using Kind = UserGeneratedContent::Kind;

namespace {

constexpr int kInset = 12;

class Dotted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(KitColors::lineGrey), 1);
        pen.setDashPattern({3, 3});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QLabel* line(const QString& text, int size, QRgb color, const QString& name, bool wrap = false)
{
    auto* l = KitLabel::make(text, KitFont::regular(size), QColor::fromRgba(color));
    l->setObjectName(name);
    l->setWordWrap(wrap);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString payLabel(const UserGeneratedContentPayMeValue& v)
{
    return v.label && !v.label->isEmpty() ? *v.label : QStringLiteral("Pay me");
}

} // namespace

QWidget* build(TKD::UiContext& ctx, const UserGeneratedContent& card, int width)
{
    if (card.kind() == Kind::empty) {
        auto* empty = new QWidget;
        empty->setObjectName("ugc.empty");
        return empty;
    }
    if (card.kind() == Kind::newCard) {
        auto* box = new Dotted;
        box->setObjectName("ugc.new");
        box->setMinimumHeight(width);
        auto* column = new QVBoxLayout(box);
        column->addWidget(new AssetIcon(ctx, "assets/img/plus.svg", {28, 28}, QColor::fromRgba(KitColors::grey)), 0,
                          Qt::AlignCenter);
        return box;
    }
    auto* box = new QWidget;
    box->setObjectName("ugc." + card.typeText());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(6);
    auto caption = [&](const QString& text) {
        if (text.isEmpty()) return;
        auto* c = new FadeText(text, TextLook{14, QFont::DemiBold, KitColors::darkText});
        c->setObjectName("ugcCaption");
        column->addWidget(c);
    };
    switch (card.kind()) {
    case Kind::memo:
        caption(card.memoValue().caption);
        column->addWidget(line(card.memoValue().memo, 14, KitColors::darkText, "ugcMemo", true));
        break;
    case Kind::links:
        caption(card.linksValue().caption);
        for (size_t i = 0; i < card.linksValue().links.size(); ++i) {
            const auto& v = card.linksValue();
            auto it = v.previews.find(static_cast<int>(i));
            column->addWidget(line(it != v.previews.end() && v.displayPreview ? it->second : v.links[i], 14,
                                   KitColors::accent, "ugcLink"));
        }
        break;
    case Kind::documents:
        caption(card.documentsValue().caption);
        for (const auto& f : card.documentsValue().documentFiles) {
            QLabel* doc = line(f.name.isEmpty() ? f.id : f.name, 14, KitColors::accent, "ugcDocument");
            doc->setTextInteractionFlags(Qt::NoTextInteraction);
            doc->setCursor(Qt::PointingHandCursor);
            Link::Options link;
            link.onTap = [&ctx, f] { UgcFileOpener::open(ctx, f, UgcFileOpener::Kind::document); };
            Link::attach(doc, std::move(link));
            column->addWidget(doc);
        }
        break;
    case Kind::pictures:
        caption(card.picturesValue().caption);
        column->addWidget(new AssetIcon(ctx, "assets/img/picture.svg", {48, 48}, QColor::fromRgba(KitColors::grey)), 0,
                          Qt::AlignCenter);
        column->addWidget(line(QString::number(card.picturesValue().pictureFiles.size()) + " pictures", 13,
                               KitColors::grey, "ugcPictures"),
                          0, Qt::AlignCenter);
        break;
    case Kind::contacts:
        caption(card.contactsValue().caption);
        for (const auto& e : card.contactsValue().contacts)
            column->addWidget(line(e.contact ? Contacts::CntList::nameOf(*e.contact)
                                             : (e.vcfFile ? e.vcfFile->name : QString()),
                                   14, KitColors::darkText, "ugcContact"));
        break;
    case Kind::myPhoneNumbers:
        for (const auto& n : card.phoneNumbers())
            column->addWidget(line(n.display, 14, KitColors::darkText, "ugcNumber"));
        break;
    case Kind::payMe:
        column->addWidget(line(payLabel(card.payMeValue()), 15, KitColors::darkText, "ugcPayMe"));
        if (card.payMeValue().description)
            column->addWidget(line(*card.payMeValue().description, 13, KitColors::grey, "ugcPayMeText", true));
        {
            ButtonTextOptions look;
            look.width = std::nullopt;
            look.height = 36;
            look.font = KitFont::semibold(15);
            auto shared = card.shared_from_this();
            QPointer<QWidget> view(box);
            QWidget* pay = Button::withText(
                [&ctx, shared, view] {
                    if (view) PayMeFlow::pay(ctx, *shared, view);
                },
                "Pay", look);
            pay->setObjectName("ugcPay");
            column->addWidget(pay);
        }
        break;
    case Kind::newCard:
    case Kind::empty: break;
    }
    column->addStretch(1);
    return box;
}

} // namespace Tallik::ProfileCards::UserGeneratedContentViews
