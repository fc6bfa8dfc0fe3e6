/*
 * Shows a dialog that switches between two views in one layout: the grid of templates and the
 * description of the chosen one. A tap on a template fetches its name and description from the
 * server, stores them and rebuilds the content; going back clears the description and rebuilds
 * again. The handler gets the chosen id when the user confirms, or at once for id 0, which needs
 * no request. Callbacks can outlive the dialog, so they hold a QPointer to it and a reference to
 * the context.
 */
#include "Tallik/CallFlow/FlowChooseTemplate.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/TSRGetTemplateDescription.h"
#include "TKL/Pair.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

// The order here is the order of the tiles. The id is what the server request and the handler
// receive; 0 marks the entry that skips the request.
const FlowChooseTemplate::Template FlowChooseTemplate::kTemplates[5] = {
    {2, "One number", "Callers choose how to connect to you. Direct call, meeting or voice mail.", "phone.svg"},
    {3, "Small business", "Custom extension routing, maps and business hours", "trending.svg"},
    {4, "Everything", "Demo of all features available to build your own callflows", "list.svg"},
    {5, "Meeting", "Create a dedicated meeting room", "users.svg"},
    {0, "Start from scratch", "Create your own IVR menu", "plus.svg"},
};

namespace {

// Picked by position modulo 4, so a fifth tinted tile would repeat the first colour.
const QRgb kTints[] = {0xFFECF2FF, 0xFFEDF9F3, 0xFFFFF6E0, 0xFFFDEFEF};

class Tile : public Widgets::TappableWidget {
public:
    Tile(QRgb fill, bool shadow, std::function<void()> onTap)
        : TappableWidget(std::move(onTap)), m_fill(fill), m_shadow(shadow)
    {
        setFixedSize(160, 190);
        if (m_shadow) {
            // The tile takes ownership of the effect.
            auto* shadow = new QGraphicsDropShadowEffect(this);
            shadow->setBlurRadius(12);
            shadow->setOffset(0, 2);
            shadow->setColor(QColor::fromRgba(KitColors::cardShadow));
            setGraphicsEffect(shadow);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QRgb m_fill;
    bool m_shadow;
};

QLabel* centred(const QString& text, const QFont& font, QRgb color, int maxWidth)
{
    auto* label = new QLabel(text);
    // Some of these texts come from the server; plain text keeps any markup in them from being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMaximumWidth(maxWidth);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(pal);
    return label;
}

} // namespace

FlowChooseTemplate::FlowChooseTemplate(TKD::UiContext& ctx, Handler handler) : m_ctx(ctx), m_handler(std::move(handler))
{
    setObjectName("flow.templates");
    setFixedSize(600, 600);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 10, 20, 20);
    rebuild();
}

FlowChooseTemplate::~FlowChooseTemplate()
{
    // The dialog may be closed while its request is still running.
    if (m_request) m_request->dispose();
}

FlowChooseTemplate* FlowChooseTemplate::show(TKD::UiContext& ctx, Handler handler)
{
    auto* dialog = new FlowChooseTemplate(ctx, std::move(handler));
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void FlowChooseTemplate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 12, 12);
}

void FlowChooseTemplate::closeDialog()
{
    Widgets::OverlayLayer::closeDialog(m_ctx, this);
}

void FlowChooseTemplate::tapTile(int id)
{
    if (id == 0) {
        // The handler is copied and called after closing, because closing may destroy the dialog
        // and its members with it. The handler can then open something else without this dialog in
        // the way.
        Handler handler = m_handler;
        closeDialog();
        if (handler) handler(0);
        return;
    }
    Widgets::TallikProgressDialog::show(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    // A new tap replaces the earlier request, so m_request holds just the latest one.
    if (m_request) m_request->dispose();
    // The token is passed as a function, so the request obtains it when it calls for it rather
    // than getting a copy made here.
    m_request = std::make_shared<TKL::Ivr::TSRGetTemplateDescription>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), id);
    QPointer<FlowChooseTemplate> self(this);
    m_request->start(
        [self, &ctx, id](TKL::TallikServerRequest& r) {
            // Hidden before any check, so the progress dialog goes even when this dialog is gone
            // or the answer is unusable.
            Widgets::TallikProgressDialog::hide(ctx);
            const auto* pair = std::any_cast<TKL::Pair<QString, QString>>(&r.result());
            r.dispose();
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing. In each of these cases the tiles stay as they are.
            if (!self || !pair || pair->first().isEmpty() || pair->second().isEmpty()) return;
            // All three are set before rebuild, which reads the name for the title and the
            // description for the body; gotIt later reads the id.
            self->m_name = pair->first();
            self->m_description = pair->second();
            self->m_templateId = id;
            self->rebuild();
        },
        [&ctx](TKL::TallikServerRequest& r, const TKL::TSRError& e) {
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            // Needs just the context, so the warning appears even if this dialog has been closed
            // meanwhile.
            Widgets::TallikWarningDialog::showError(ctx, "Failed to get template", e);
        });
}

void FlowChooseTemplate::back()
{
    // The name may keep its old value: the title reads it only while a description is shown, and
    // the next answer overwrites it.
    m_description.reset();
    m_templateId.reset();
    rebuild();
}

void FlowChooseTemplate::gotIt()
{
    Handler handler = m_handler;
    // Read before closing, for the same reason as the handler's copy. Without a stored id it falls
    // back to 0, the entry for starting from scratch.
    const int id = m_templateId.value_or(0);
    closeDialog();
    if (handler) handler(id);
}

void FlowChooseTemplate::rebuild()
{
    // The title row and the view are made anew each time and no member points into them, so
    // nothing needs updating beyond the layout. The view's stretch of 1 gives it the height left
    // under the title.
    FlowUi::clear(m_layout);
    m_layout->addWidget(titleRow());
    m_layout->addWidget(showsDescription() ? descriptionView() : tiles(), 1);
}

QWidget* FlowChooseTemplate::titleRow()
{
    auto* row = new QWidget;
    row->setFixedHeight(50);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QPointer<FlowChooseTemplate> self(this);
    // Taken once, so the buttons and the title agree. It also guards the dereference of m_name,
    // which is empty until a first answer arrives.
    const bool description = showsDescription();
    if (description)
        h->addWidget(Widgets::Button::roundBack(m_ctx, [self] {
            if (self) self->back();
        }));
    else
        h->addWidget(Widgets::Button::roundPlaceholder());
    // The title takes the middle of the row, the buttons keep to its ends.
    auto* title = centred(description ? *m_name : QString("New flow"), Widgets::KitFont::bold(18), KitColors::darkText,
                          QWIDGETSIZE_MAX);
    title->setObjectName("flow.templates.title");
    h->addWidget(title, 1);
    // Each view has one real button, back on the left or close on the right, and a placeholder at
    // the other end to balance the title.
    if (!description)
        h->addWidget(Widgets::Button::roundClose(m_ctx, [self] {
            if (self) self->closeDialog();
        }));
    else
        h->addWidget(Widgets::Button::roundPlaceholder());
    return row;
}

QWidget* FlowChooseTemplate::tiles()
{
    auto* box = FlowUi::vbox(16);
    // The cast relies on FlowUi::vbox giving its box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    // Centred by its layout, a wrapped label gets one line's height: it is given its width and the
    // height of all its lines.
    QLabel* intro = centred("You can choose one of the ready-made templates or create your own custom call flow",
                            Widgets::KitFont::regular(15), KitColors::darkText, kTextWidth);
    intro->setObjectName("flow.templates.intro");
    intro->setFixedWidth(kTextWidth);
    intro->setMinimumHeight(intro->heightForWidth(kTextWidth));
    layout->addWidget(intro, 0, Qt::AlignHCenter);
    // The tiles keep 10 between them: the grid is as wide as its tiles, centred.
    auto* tiles = new QWidget;
    tiles->setObjectName("flow.templates.tiles");
    tiles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    // Three tiles of 160 and two gaps make 500, within the 560 that the dialog's side margins
    // leave of its 600.
    grid->setSpacing(10);
    QPointer<FlowChooseTemplate> self(this);
    int i = 0;
    for (const Template& t : kTemplates) {
        const bool scratch = t.id == 0;
        // The id is captured by value, so the tile does not depend on the loop variable. The entry
        // with id 0 is white with a shadow instead of tinted.
        auto* tile = new Tile(scratch ? KitColors::white : kTints[i % 4], scratch, [self, id = t.id] {
            if (self) self->tapTile(id);
        });
        tile->setObjectName("flow.template." + QString::number(t.id));
        auto* v = new QVBoxLayout(tile);
        // The side margins leave 136 of the tile's 160, so the layout holds the labels below their
        // own limit of 140.
        v->setContentsMargins(12, 20, 12, 12);
        v->setSpacing(8);
        v->addWidget(new Widgets::AssetIcon(m_ctx, QString("assets/img/") + t.icon, {30, 30},
                                            QColor::fromRgba(KitColors::accent)),
                     0, Qt::AlignHCenter);
        v->addWidget(centred(t.title, Widgets::KitFont::semibold(15), KitColors::darkText, 140));
        v->addWidget(centred(t.text, Widgets::KitFont::regular(13), KitColors::grey, 140));
        // Spare height goes below the text, so icons line up across a row whatever the length of
        // the texts.
        v->addStretch(1);
        // Three to a row: the fifth tile, i = 4, lands in row 1, column 1.
        grid->addWidget(tile, i / 3, i % 3);
        ++i;
    }
    layout->addWidget(tiles, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

QWidget* FlowChooseTemplate::descriptionView()
{
    // One column kTextWidth wide, centred: the description, the onboarding lines and "Got it".
    auto* box = FlowUi::vbox(0);
    auto* view = new QWidget;
    view->setObjectName("flow.templates.descriptionView");
    view->setFixedWidth(kTextWidth);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    box->layout()->addWidget(view);
    // Set separately because addWidget on the plain QLayout takes no alignment.
    static_cast<QVBoxLayout*>(box->layout())->setAlignment(view, Qt::AlignHCenter);
    // A wrapped label in a box layout gets one line's height: it is given all its lines.
    auto* text = centred(*m_description, Widgets::KitFont::regular(15), KitColors::darkText, kTextWidth);
    text->setObjectName("flow.templates.description");
    // Replaces the centring set by the helper, as this text can run over many lines.
    text->setAlignment(Qt::AlignLeft);
    text->setFixedWidth(kTextWidth);
    text->setMinimumHeight(text->heightForWidth(kTextWidth));
    layout->addWidget(text);
    layout->addWidget(FlowUi::text("Onboarding", KitColors::darkText, 16, true));
    // Puts an arrow before the given content and appends the row to the column; the row's layout
    // takes the content over as a child. It captures by reference, so it must not be kept beyond
    // this function.
    auto line = [&](QWidget* content) {
        auto* row = new QWidget;
        row->setObjectName("flow.templates.line");
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/arrow-right.svg", {16, 16}));
        h->addWidget(content, 1);
        layout->addWidget(row);
    };
    line(FlowUi::text("Edit flow's profile to personalize it.", KitColors::darkText, 14));
    line(FlowUi::text("Assign a phone number to make it available to public.", KitColors::darkText, 14));
    {
        // This line has an icon in the middle of its sentence, so it is built as a row of its own
        // and passed to line as one widget. The last text takes the remaining width.
        auto* goTo = new QWidget;
        auto* h = new QHBoxLayout(goTo);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(FlowUi::text("Go to", KitColors::darkText, 14));
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/dots-vertical.svg", {16, 16}));
        h->addWidget(FlowUi::text("and tap \"Text call\" to experience it yourself.", KitColors::darkText, 14), 1);
        line(goTo);
    }
    line(FlowUi::text("Tap to any option on menu to manage it.", KitColors::darkText, 14));
    // Takes up the column's spare height, which keeps the button at the lower end.
    layout->addStretch(1);
    QPointer<FlowChooseTemplate> self(this);
    QWidget* ok = Widgets::Button::solidWithText(
        [self] {
            if (self) self->gotIt();
        },
        "Got it");
    ok->setObjectName("flow.templates.gotIt");
    ok->setFixedWidth(kTextWidth);
    layout->addWidget(ok);
    return box;
}

} // namespace Tallik::CallFlow
