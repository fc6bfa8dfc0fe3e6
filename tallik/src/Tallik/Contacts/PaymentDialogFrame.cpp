/*
 * Shows one dialog at a time and forgets it when it closes, and builds the comment field such
 * dialogs use. The dialog's close action refers back to this frame and the context, so both must
 * outlive an open dialog.
 */
#include "Tallik/Contacts/PaymentDialogFrame.h"

#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QPlainTextEdit>

namespace Tallik::Contacts {

using namespace Widgets;

void PaymentDialogFrame::show(TKD::UiContext& ctx, QWidget* content, const QString& title)
{
    hide(ctx);
    DialogWidget::Options options;
    options.width = kSize;
    options.height = kSize;
    options.titleBorder = false;
    options.titleCentered = true;
    options.doClose = [this, &ctx] {
        hide(ctx);
        return true;
    };
    m_frame = new DialogWidget(ctx, content, title, options);
    OverlayLayer::showDialog(ctx, m_frame);
}

void PaymentDialogFrame::hide(TKD::UiContext& ctx)
{
    if (m_frame) OverlayLayer::closeDialog(ctx, m_frame);
    // Cleared at once, so a repeated hide() does nothing.
    m_frame = nullptr;
}

QPlainTextEdit* PaymentDialogFrame::commentArea(const QString& name, const QString& hint)
{
    auto* comment = new QPlainTextEdit;
    comment->setObjectName(name);
    comment->setPlaceholderText(hint);
    comment->setFont(Widgets::KitFont::regular(kCommentPx));
    comment->setStyleSheet(Widgets::KitFieldSheet::of("QPlainTextEdit", {.padding = "16px"}));
    // The style sheet already insets the text; the document's default margin would add to it.
    comment->document()->setDocumentMargin(0);
    // With a line spacing of 17 this is 68 + 32 + 2 = 102 pixels.
    comment->setMaximumHeight(comment->fontMetrics().lineSpacing() * 4 + 2 * 16 + 2);
    return comment;
}

} // namespace Tallik::Contacts
