/*
 * Builds a box for one persona and, on a tap, an overlay list of the client's personas. Both use
 * personaRow(), so a persona looks the same in the box and in the list. Control runs from build()
 * through the box's link to _openList(), and from a line's link to the callback that build() was
 * given. Nothing here keeps the chosen persona: the box goes on showing the one it was built with.
 */
#include "Tallik/Widgets/Persona/PersonaSelector.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/FitScrollArea.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaStyle.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazPersona;

namespace {

// The selector's box: 1 px line-grey border, radius 8.
class BorderBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Avatar (48, dual border, no status), a 16 px gap and the name line.
QHBoxLayout* personaRow(TKD::UiContext& ctx, QWidget* host, const std::shared_ptr<ZazContact>& contact)
{
    // The layout is handed back so that the caller can set its own margins and add to the row's
    // end. The contact must not be null, as its flags and name are read here.
    auto* h = new QHBoxLayout(host);
    h->setSpacing(0);
    ModelAvatarOptions ao;
    ao.borderType = AvatarBorderType::dual;
    ao.showStatus = false;
    h->addWidget(ContactAvatar::build(ctx, contact, 48, 48, ao));
    h->addSpacing(16);
    h->addWidget(PersonaSelector::userName(ctx, (contact->flags() & ZazContact::kVerified) != 0,
                                           contact->displayName()),
                 1);
    return h;
}

} // namespace

QWidget* PersonaSelector::userName(TKD::UiContext& ctx, bool verified, const QString& name)
{
    auto* text = new FadeText(name, PersonaStyle::title());
    text->setObjectName("personaSelectorName");
    text->setLineHeight(PersonaStyle::kTitleLineHeight);
    // Two kinds of widget come back, the bare text without a mark or a row around it, so callers
    // should rely on no more than a QWidget.
    if (!verified) return text;
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    // A compact row: the name as wide as it is (shrinking and fading when short of room), the mark
    // 4 px after it.
    h->addWidget(text);
    h->addWidget(VerifiedInfo::mark(ctx));
    h->addStretch(1);
    return row;
}

QWidget* PersonaSelector::build(TKD::UiContext& ctx, const std::shared_ptr<ZazPersona>& persona, OnSelected onSelected)
{
    auto* box = new BorderBox;
    box->setObjectName("personaSelector");
    // Without a persona the box shows the dummy contact instead of staying empty.
    const std::shared_ptr<ZazContact> contact = persona ? persona->contact() : ZazContact::dummy(ctx);
    QHBoxLayout* h = personaRow(ctx, box, contact);
    h->setContentsMargins(16, 10, 16, 10);
    h->addWidget(PersonaStyle::icon(ctx, "assets/img/chevron-down.svg", 12, QColor::fromRgba(KitColors::darkText)));
    TKD::UiContext* c = &ctx;
    // Turns null once the box is destroyed, so a tap handled after that opens nothing instead of
    // anchoring the list to a dead widget.
    QPointer<QWidget> key(box);
    Link::attach(box, Link::Options{[c, key, onSelected] {
                     if (key) _openList(*c, key, onSelected);
                 }});
    return box;
}

int64_t PersonaSelector::_openList(TKD::UiContext& ctx, QWidget* anchor, OnSelected onSelected)
{
    auto id = std::make_shared<int64_t>(-1);
    TKD::UiContext* c = &ctx;
    auto* column = new QWidget;
    column->setObjectName("personaList");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx)) {
        for (const std::shared_ptr<ZazPersona>& persona : client->personas()) {
            auto* line = new QWidget;
            line->setObjectName("personaLine_" + QString::number(persona->uid()));
            const std::shared_ptr<ZazContact> contact =
                persona->isEmpty() ? ZazContact::dummy(ctx) : persona->contact();
            personaRow(ctx, line, contact)->setContentsMargins(16, 8, 16, 8);
            Link::attach(line, Link::Options{[c, id, persona, onSelected] {
                             // The list goes before the callback runs, as the callback may replace
                             // the box the list hangs from. An empty callback is allowed: the tap
                             // then just closes the list.
                             OverlayLayer::removeItem(*c, *id);
                             if (onSelected) onSelected(persona);
                         }});
            v->addWidget(line);
        }
    }
    auto* scroll = new FitScrollArea(column);
    scroll->setObjectName("personaListScroll");
    // With its 48 px avatar a line is 8 + 48 + 8 = 64 px high, so 192 shows three lines and
    // further ones are scrolled to.
    scroll->setMaximumHeight(kListMaxHeight);
    *id =
        OverlayLayer::showUnderWithSameWidth(ctx, OverlayAnchor(anchor), OverlayLayer::defaultBox(scroll), nullptr, 8);
    return *id;
}

} // namespace Tallik::Widgets
