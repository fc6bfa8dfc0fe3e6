/*
 * Blocks the window with a single modal progress dialog, counted so that nested work can share it,
 * and builds file uploads on top of that. A Record reached through the context holds the count,
 * the route and the dialog; show() raises the count and rebuilds the route, hide() lowers it and
 * takes the route away at zero. showUploadProgress() ties an uploader, its indicator and Cancel to
 * one show and one hide, so each way out of an upload has to pass hide() once.
 */
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/ModalRoute.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/UploadProgressIndicator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {
constexpr QRgb kBarrier = KitColors::withAlpha(KitColors::grey, 0x80); // grey at 50 %
constexpr int kCard = 300;
constexpr int kCaptionPad = 20;
}

TallikProgressDialog::TallikProgressDialog(TKD::UiContext& ctx, Options options)
{
    setObjectName("progressDialog");
    QWidget* indicator = options.progressIndicator ? options.progressIndicator
                                                   : new Spinner(ctx, 113, 7, QColor::fromRgba(KitColors::accent));
    // Without caption and Cancel the indicator stands bare on the barrier, and m_card and m_cancel
    // stay null.
    const bool boxed = !options.caption.isEmpty() || options.onCancelCallback;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!boxed) {
        outer->addWidget(indicator, 0, Qt::AlignCenter);
        return;
    }
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addStretch(1);
    if (!options.caption.isEmpty()) {
        // Up to two lines, so that a sentence such as the captcha's shows whole.
        auto* caption = new LinesLabel(options.caption, KitFont::bold(20), QColor::fromRgba(KitColors::darkText), 2,
                                       Qt::AlignHCenter);
        caption->setObjectName("progressCaption");
        // 300 - 2 * 20 leaves 260 px for the text, the same width that the caption box's side
        // margins leave.
        caption->setWrapWidth(kCard - 2 * kCaptionPad);
        auto* captionBox = new QVBoxLayout;
        captionBox->setContentsMargins(kCaptionPad, 0, kCaptionPad, 20);
        captionBox->addWidget(caption);
        v->addLayout(captionBox);
        v->addSpacing(20);
    }
    v->addWidget(indicator, 0, Qt::AlignHCenter);
    if (options.onCancelCallback) {
        v->addSpacing(45);
        auto* label = KitLabel::make("Cancel", KitFont::semibold(16), QColor::fromRgba(KitColors::accent));
        m_cancel =
            new OvalLink(268, 36, QColor::fromRgba(KitColors::lightAccent), label, std::move(options.onCancelCallback));
        m_cancel->setObjectName("progressCancel");
        v->addWidget(m_cancel, 0, Qt::AlignHCenter);
    }
    v->addStretch(1);
    m_card = new RoundBox(column, QMargins(), 16, Qt::white, std::nullopt);
    m_card->setFixedSize(kCard, kCard);
    outer->addWidget(m_card, 0, Qt::AlignCenter);
}

void TallikProgressDialog::removeRoute(Record& record)
{
    // Later: the Cancel button's tap may be what hides it.
    if (QWidget* route = record.route) {
        // Hidden at once, since deleteLater() only frees the route when control is back in the
        // event loop; the record is cleared now so that current() does not return a dialog on its
        // way out.
        route->hide();
        route->deleteLater();
    }
    record.route = nullptr;
    record.dialog = nullptr;
}

void TallikProgressDialog::show(TKD::UiContext& ctx)
{
    show(ctx, {});
}

void TallikProgressDialog::show(TKD::UiContext& ctx, Options options)
{
    auto& record = ctx.single<Record>();
    // Counted before the root is looked up, so that a show without a root still pairs with its
    // hide.
    ++record.depth;
    ++record.shows;
    auto& layers = ctx.single<OverlayRoot>();
    removeRoute(record);
    QWidget* root = OverlayRoot::root(ctx);
    if (!root) {
        // No dialog is built to take the indicator, so it has to be freed here.
        delete options.progressIndicator;
        return;
    }
    record.dialog = new TallikProgressDialog(ctx, std::move(options));
    record.route = new ModalRoute(root, QColor::fromRgba(kBarrier), record.dialog);
    record.route->show();
    record.route->setFocus(Qt::PopupFocusReason);
    layers.setRoute(record.route);
}

void TallikProgressDialog::hide(TKD::UiContext& ctx)
{
    auto& record = ctx.single<Record>();
    // A hide too many is ignored, so the count cannot go below zero. After two shows the first
    // hide only brings it from 2 to 1 and the dialog stays; the second removes it.
    if (record.depth == 0) return;
    if (--record.depth > 0) return;
    removeRoute(record);
    ctx.single<OverlayRoot>().setRoute(nullptr);
}

bool TallikProgressDialog::isShown(TKD::UiContext& ctx)
{
    return ctx.single<Record>().depth > 0;
}

int TallikProgressDialog::shows(TKD::UiContext& ctx)
{
    return ctx.single<Record>().shows;
}

TallikProgressDialog* TallikProgressDialog::current(TKD::UiContext& ctx)
{
    return ctx.single<Record>().dialog;
}

void TallikProgressDialog::showUploadProgress(TKD::UiContext& ctx, const QString& filePath, int resourceType,
                                              const QString& caption, UploadDone done)
{
    using TKD::Rest::TkdRESTError;
    using TKD::Rest::TkdRESTFileUploader;
    // Completion and Cancel: whichever comes first ends the upload. The request holds the run in
    // its callback until it ends, so the run only looks at the request.
    struct Run {
        std::weak_ptr<TkdRESTFileUploader> uploader;
        UploadDone done;
        bool ended = false;
    };
    const auto uploader = TkdRESTFileUploader::create(ctx);
    auto run = std::make_shared<Run>(Run{uploader, std::move(done)});
    auto* indicator = new UploadProgressIndicator(ctx, uploader);
    const auto cancel = [&ctx, run] {
        if (run->ended) return;
        // Set before dispose(), so that a completion which dispose() might trigger finds the run
        // ended and done cannot run twice.
        run->ended = true;
        if (const auto request = run->uploader.lock()) request->dispose();
        // done runs while the dialog is still up; if it shows another one the count goes from 1 to
        // 2, and the hide below brings it back to 1, leaving the new one.
        if (run->done) run->done(std::nullopt);
        hide(ctx);
    };
    // Shown before start(), so that an outcome reported at once finds a show to match its hide;
    // the other way round the dialog would stay up.
    show(ctx, {caption, cancel, indicator});
    uploader->start(filePath, resourceType,
                    [&ctx, run](const std::optional<TkdRESTError>& error, const std::optional<QString>& url) {
                        if (run->ended) return;
                        run->ended = true;
                        // Down before the outcome is passed on, because this dialog would cover
                        // the warning.
                        hide(ctx);
                        if (!error && url && !url->isEmpty()) {
                            if (run->done) run->done(url);
                            return;
                        }
                        const TkdRESTError shown = error.value_or(TkdRESTError(2, 0, "no file address"));
                        TallikWarningDialog::showError(ctx, "Upload failed", shown, [done = run->done] {
                            if (done) done(std::nullopt);
                        });
                    });
}

} // namespace Tallik::Widgets
