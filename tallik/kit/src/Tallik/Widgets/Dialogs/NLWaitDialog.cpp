/*
 * An answer can arrive in two ways, as an update from the chat client or from a look at its cache
 * after a paint, and both end in onResolved. m_resolved is the gate they share: closing sets it,
 * so whatever comes later is dropped. The result is handed on only after the dialog has been
 * closed.
 */
#include "Tallik/Widgets/Dialogs/NLWaitDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Widgets {

NLWaitDialog::NLWaitDialog(TKD::UiContext& ctx, bool ignoreErrorDialog, const QString& number, ResultCallback onResult)
    : m_ctx(ctx), m_number(number), m_onResult(std::move(onResult)), m_ignoreErrorDialog(ignoreErrorDialog)
{
    Q_UNUSED(m_index);
    setObjectName("nlWaitDialog");
    // This pointer serves to register and, in the destructor, to compare with the current client
    // before it is used; checkEntry asks for the client anew.
    m_client = TKD::Zaz::ZazClient::single(ctx);
    if (m_client) m_client->addListener(this);

    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* wait = WaitIndicator::build(ctx, 64);
    wait->setObjectName("nlWaitIndicator");
    auto* waitRow = new QHBoxLayout;
    waitRow->setContentsMargins(32, 32, 32, 32);
    waitRow->addWidget(wait, 0, Qt::AlignCenter);
    v->addLayout(waitRow);
    m_cancel = Button::withText([this] { close_(); }, "Cancel", {2, {}, {}, 45, std::nullopt, {}});
    m_cancel->setObjectName("nlWaitCancel");
    auto* cancelRow = new QHBoxLayout;
    cancelRow->setContentsMargins(64, 16, 64, 16);
    cancelRow->addWidget(m_cancel, 1);
    v->addLayout(cancelRow);
    v->addStretch(1);

    DialogWidget::Options o;
    o.width = 300;
    o.height = 300;
    auto* frame = new DialogWidget(ctx, content, "Get phone number info ...", o);
    m_close = frame->closeButton();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The huge window keeps sizeIn from cutting the size: 300 x 300 plus the 16 px margin on each
    // side gives 332 x 332.
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

NLWaitDialog::~NLWaitDialog()
{
    // The window's client may have gone first (sign-out): only a live one is told.
    if (m_client && TKD::Zaz::ZazClient::single(m_ctx) == m_client) m_client->delListener(this);
}

NLWaitDialog* NLWaitDialog::show(TKD::UiContext& ctx, bool ignoreErrorDialog, const QString& number,
                                 ResultCallback onResult)
{
    auto* dialog = new NLWaitDialog(ctx, ignoreErrorDialog, number, std::move(onResult));
    // However it leaves (Escape too), an answer that comes before the widget is gone counts no more.
    QPointer<NLWaitDialog> weak(dialog);
    OverlayLayer::showDialog(ctx, dialog, {true, 0, [weak] {
                                               if (weak) weak->m_resolved = true;
                                           }});
    return dialog;
}

void NLWaitDialog::showNotSupportedError(TKD::UiContext& ctx)
{
    TallikWarningDialog::show(ctx, "This contact is not available for chat", "Not available", {"Continue", {}, {}});
}

void NLWaitDialog::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // After the frame: one look at the cache per turn however often it draws.
    if (m_resolved || m_checkPending) return;
    m_checkPending = true;
    QPointer<NLWaitDialog> self(this);
    // Resolving closes the dialog, so the check waits for the scheduler instead of running inside
    // the paint event. The dialog may be gone by then, hence the QPointer.
    m_ctx.scheduler().after(0, [self] {
        if (!self) return;
        self->m_checkPending = false;
        self->checkEntry();
    });
}

// Finds an entry that was already loaded when the dialog opened, without waiting for an update. If
// it is not loaded yet nothing is scheduled here: the next paint or an update from the client
// carries on.
void NLWaitDialog::checkEntry()
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(m_ctx);
    if (m_resolved || !client) return;
    const TKD::Zaz::ZazNLCEntry entry = client->nlcEntry(m_number);
    if (entry.loaded) onResolved(entry);
}

void NLWaitDialog::onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry)
{
    if (entry.number == m_number) onResolved(entry);
}

void NLWaitDialog::onResolved(const TKD::Zaz::ZazNLCEntry& entry)
{
    if (m_resolved) return;
    // Taken off before anyone is told: this dialog only, and only while it is shown.
    TKD::UiContext& ctx = m_ctx;
    // Copied to locals because closing may destroy the dialog; no member is touched after
    // close_().
    const ResultCallback onResult = m_onResult;
    const bool ignoreError = m_ignoreErrorDialog;
    close_();
    // A userId of 0 shows the warning and skips the callback. With ignoreError set the callback
    // does run and has to cope with a userId of 0 itself.
    if (entry.userId == 0 && !ignoreError)
        showNotSupportedError(ctx);
    else if (onResult)
        onResult(entry);
}

// Also the path of the Cancel button, which is why it makes no call to onResult. The flag is set
// before closing so that an answer arriving meanwhile is ignored, and the isShown test makes a
// repeated call harmless to other dialogs.
void NLWaitDialog::close_()
{
    m_resolved = true;
    if (OverlayLayer::isShown(m_ctx, this)) OverlayLayer::closeDialog(m_ctx, this);
}

} // namespace Tallik::Widgets
