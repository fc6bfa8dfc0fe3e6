/*
 * Builds the notices as plain Qt widget trees. The frame nests a named box between stretches, and
 * the insert and remove operations later find that box by its name and edit its column. Text with
 * links passes through an escaping step into one rich-text label, and the web and support
 * addresses are worked out from the settings at each call. Link handlers hold the UiContext by
 * reference, so it must outlive the widgets made here.
 */
#include "Tallik/Mw/AccountNotice.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "Tallik/Login/TermsOfServiceLink.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace Tallik::Mw {

using namespace Widgets;

namespace {

// Texts take the box's width and centre their lines; fixed-width pieces are centred.
Qt::Alignment alignmentOf(const QWidget* child)
{
    // A child counts as fixed once it has a maximum or a minimum width: a picture set to 232 x 232
    // is centred. With no alignment the layout hands the child the whole column width, at which a
    // label wraps its words.
    const bool fixedWidth = child->maximumWidth() < QWIDGETSIZE_MAX || child->minimumWidth() > 0;
    return fixedWidth ? Qt::AlignHCenter : Qt::Alignment();
}

QVBoxLayout* columnOf(QWidget* notice)
{
    // The lookup depends on the names frame gives, so renaming the notice afterwards makes this
    // return null and both column edits skip their work. The box is a direct child of the notice
    // although it sits in a nested row, because layouts are not widget parents.
    QWidget* box = notice->findChild<QWidget*>(notice->objectName() + ".box", Qt::FindDirectChildrenOnly);
    return box ? qobject_cast<QVBoxLayout*>(box->layout()) : nullptr;
}

} // namespace

QWidget* AccountNotice::frame(const QString& name, QSize maxSize, const std::vector<QWidget*>& children)
{
    auto* outer = new QWidget;
    outer->setObjectName(name);
    auto* centre = new QVBoxLayout(outer);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    box->setObjectName(name + ".box");
    box->setMaximumSize(maxSize);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    box->setPalette(pal);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One stretch leads and one follows each child, so n children share the free height in n + 1
    // equal gaps. The two column edits below rely on this alternation.
    column->addStretch(1);
    for (QWidget* child : children) {
        column->addWidget(child, 0, alignmentOf(child));
        column->addStretch(1);
    }
    // The box grows to its largest size where the window allows and stays centred.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The factor 100 against 1 on either side gives the box nearly all the room until its maximum
    // stops it. With a maximum of 460, a width of 1000 leaves 540, about 270 a side; a width of
    // 300 gives the box about 294.
    row->addWidget(box, 100);
    row->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(row, 100);
    centre->addStretch(1);
    return outer;
}

void AccountNotice::insertChild(QWidget* notice, QWidget* before, QWidget* child)
{
    QVBoxLayout* column = columnOf(notice);
    const int at = column ? column->indexOf(before) : -1;
    // On this return the child has been given no parent, so it still belongs to the caller.
    if (at < 0) return;
    // Each child is followed by its share of the free space.
    column->insertStretch(at, 1);
    column->insertWidget(at, child, 0, alignmentOf(child));
    child->show();
}

void AccountNotice::removeChild(QWidget* notice, QWidget*& child)
{
    QVBoxLayout* column = columnOf(notice);
    const int at = column && child ? column->indexOf(child) : -1;
    if (at >= 0) {
        // Once the child is out, its following stretch has moved up to the same index: a child at
        // 3 had its stretch at 4, now at 3. Leaving it would show as a double gap. takeAt hands
        // over ownership, hence the delete.
        column->removeWidget(child);
        delete column->takeAt(at); // its stretch
    }
    dropWidget(child);
}

QLabel* AccountNotice::title()
{
    return text("System Notification", KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
}

QString AccountNotice::accountName(TKD::UiContext& ctx)
{
    // The bracket stays open on purpose of the callers' sentences, which go on with ")": an id of
    // 42 gives "Your account (s42".
    return "Your account (s" + TKD::TkdAppConfig::of(ctx).identity.subscriptionId();
}

QWidget* AccountNotice::picture(TKD::UiContext& ctx, const QString& name, QSize size, std::optional<QColor> tint)
{
    auto* label = new QLabel;
    label->setObjectName("picture");
    label->setFixedSize(size);
    // The size is in logical pixels, so the screen's ratio goes along for a sharp image; without
    // an application object it falls back to 1.
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    label->setPixmap(Style::AssetStore::of(ctx).pixmap("assets/img/" + name + ".svg", size, tint, dpr));
    return label;
}

QLabel* AccountNotice::text(const QString& text, const QFont& font, QColor color, bool selectable)
{
    QLabel* label = KitLabel::make(text, font, color);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* AccountNotice::runs(TKD::UiContext& ctx, const std::vector<Run>& runs, const QFont& font, QColor color)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setText(runsText(runs));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Link, QColor::fromRgba(KitColors::accent));
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it does not open links itself, so this must stay false
    // for the handler below to run.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [&ctx](const QString& url) { ctx.tkd.openUrl(url); });
    return label;
}

QString AccountNotice::runsText(const std::vector<Run>& runs)
{
    // Every run is escaped: no text here is ever read as markup.
    QString html;
    for (const Run& run : runs) {
        // Escaping comes before the line breaks are turned into markup, or those breaks would be
        // escaped too. The pair "\r\n" is replaced before the lone "\n", which would otherwise
        // leave a stray "\r" behind.
        QString piece = run.text.toHtmlEscaped().replace("\r\n", "<br>").replace("\n", "<br>");
        if (run.bold) piece = "<b>" + piece + "</b>";
        // The colour is wrapped inside the link, so a run's own colour wins over the palette's
        // link colour. name() gives red, green and blue without alpha.
        if (run.color) piece = "<span style=\"color:" + run.color->name() + "\">" + piece + "</span>";
        if (!run.link.isEmpty())
            piece = "<a style=\"text-decoration:none\" href=\"" + run.link.toHtmlEscaped() + "\">" + piece + "</a>";
        html += piece;
    }
    return html;
}

QLabel* AccountNotice::withSupportAddress(TKD::UiContext& ctx, const QString& before, const QString& after)
{
    const QString address = supportAddress(ctx);
    const QColor accent = QColor::fromRgba(KitColors::accent);
    QLabel* label = runs(ctx, {{before}, {address, false, "mailto:" + address, accent}, {after}}, KitFont::regular(16),
                         QColor::fromRgba(KitColors::grey));
    label->setObjectName("supportLine");
    return label;
}

QLabel* AccountNotice::contactLine(TKD::UiContext& ctx)
{
    return withSupportAddress(ctx, "If you believe this was done in error, please contact ",
                              ". You will be required to verify your identity by submitting a government issued "
                              "form of identification along with a photo.");
}

QWidget* AccountNotice::termsLink(TKD::UiContext& ctx)
{
    QFont font = KitFont::semibold(14);
    font.setUnderline(true);
    QWidget* link = Link::span([&ctx] { Login::TermsOfServiceLink::openLogged(ctx); }, font,
                               QColor::fromRgba(KitColors::grey), "Terms of Service");
    link->setObjectName("termsLink");
    // Fixing the size makes alignmentOf centre the link instead of stretching it over the column.
    // It has to follow the font and text, which the size hint depends on.
    link->setFixedSize(link->sizeHint());
    return link;
}

QString AccountNotice::webHost(TKD::UiContext& ctx)
{
    const QString site = ctx.setting("TK_WEB_SITE_URL");
    // Without a scheme QUrl would read the value as a path and host() would be empty, so https is
    // put in front. Port and path are dropped: host:8080/app gives host.
    const QUrl url(site.contains("://") ? site : "https://" + site);
    return url.host();
}

QString AccountNotice::downloadsUrl(TKD::UiContext& ctx)
{
    return "https://" + webHost(ctx) + "/downloads/";
}

QString AccountNotice::supportAddress(TKD::UiContext& ctx)
{
    const QString address = ctx.setting("TK_SUPPORT_EMAIL");
    return address.isEmpty() ? "support@" + webHost(ctx) : address;
}

} // namespace Tallik::Mw
