/*
 * Lays out a plain column for the numbers dialog: a hint, a square frame for the QR picture and
 * two numbered steps. showDialog hands PNMDialog a builder for the page, which the dialog runs in
 * its constructor, and createWidget then supplies the view. Two callbacks given to the picture
 * decide what the frame shows afterwards: both hide the spinner, and the failure one lays a
 * message over the frame whose retry calls update().
 */
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"

#include "TKD/Rest/TkdRESTError.h"
#include "TKD/UiContext.h"
#include "Tallik/Login/QRCodeArea.h"
#include "Tallik/Login/QRImageView.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

namespace {

// With the row fixed at 350, the badge at 26 and a gap of 12, the text has 312 pixels to wrap in.
// html is read as rich text, so plain words passed in need their markup characters escaped.
QWidget* step(const QString& number, const QString& html)
{
    auto* row = new QWidget;
    row->setFixedWidth(PNMChangeSubscriptionPage::kStepWidth);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    auto* badge = KitLabel::make(number, KitFont::semibold(14), QColor::fromRgba(KitColors::white));
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet("background: #3740F2; border-radius: 6px;");
    l->addWidget(badge);
    auto* text = KitLabel::make(html, KitFont::regular(14), QColor::fromRgba(KitColors::darkText));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    l->addWidget(text, 1);
    return row;
}

} // namespace

PNMDialog* PNMChangeSubscriptionPage::showDialog(TKD::UiContext& ctx)
{
    // A reference capture is enough for the builder, which runs before this call returns. The page
    // keeps the reference as well, so ctx has to outlive the page.
    return PNMDialog::showWithHomePageBuilder(ctx, [&ctx] { return std::make_shared<PNMChangeSubscriptionPage>(ctx); });
}

QWidget* PNMChangeSubscriptionPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("pnmChangeSubscription");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    auto* hint = KitLabel::make("Install our mobile app to be able to control your profile, subscribe to premium "
                                "features and buy new phone numbers.",
                                KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    // The spinner stands in until the picture arrives; a failed load says so, with a retry.
    auto* frame = new QWidget;
    frame->setObjectName("pnmQrFrame");
    frame->setFixedSize(kQrSize, kQrSize);
    QPointer<QWidget> spinner = WaitIndicator::build(m_ctx, 50);
    spinner->setParent(frame);
    // Centred by hand, as the frame has no layout: (250 - 50) / 2 puts it at 100, 100.
    spinner->setGeometry((kQrSize - 50) / 2, (kQrSize - 50) / 2, 50, 50);
    auto* qr = new Login::QRImageView(
        m_ctx, m_ctx.tkd.apiURL() + kQrPath, kQrSize, kQrSize,
        [spinner] {
            // The QPointer copy reads as null once the spinner has been deleted.
            if (spinner) spinner->hide();
        },
        [this, spinner, frame] {
            if (spinner) spinner->hide();
            Widgets::RunsText* failed = Login::QRCodeArea::buildFailed(std::nullopt, [this] { update(); }, frame);
            failed->setGeometry(frame->rect());
            // A child added to a parent that is already on screen stays hidden until it is shown.
            failed->show();
        },
        frame);
    qr->setObjectName("pnmQrCode");
    qr->setGeometry(0, 0, kQrSize, kQrSize);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    // The marked words in the kit's semibold, not bold.
    const QString semibold = "<span style=\"font-weight:600\">%1</span>";
    column->addWidget(step("1", "Use your smartphone to " + semibold.arg("scan the QR code")), 0, Qt::AlignHCenter);
    column->addWidget(step("2", "Use the " + semibold.arg("Tallik app") + " to manage account"), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace Tallik::Numbers
