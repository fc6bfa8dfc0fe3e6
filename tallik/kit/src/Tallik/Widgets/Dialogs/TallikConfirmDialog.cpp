/*
 * Shows yes/no questions as stacked overlay dialogs and keeps, in a record reached through the
 * UiContext, a list of those that are up together with the requests that made them. The push()
 * overloads end in pushWith(), which builds the widget, records it and hands it to OverlayLayer; a
 * button then runs choose(), which removes the widget and calls back. pending() and answer() work
 * from the same list, so a question can be read and answered without touching its buttons.
 */
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Widgets {

// QPointer turns null when its widget is destroyed, so entries whose dialog has gone without the
// close callback drop out here. top is a copy of the last request left: with A and B stacked it is
// B's, and after B goes it is A's.
void TallikConfirmDialog::Record::refresh()
{
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](const auto& s) { return !s.first; }), shown.end());
    if (shown.empty())
        top.reset();
    else
        top = shown.back().second;
}

TallikConfirmDialog::TallikConfirmDialog(TKD::UiContext& ctx, const Request& request, std::function<void()> onNo)
    : m_ctx(ctx), m_onYes(request.onYes), m_onNo(std::move(onNo))
{
    setObjectName("confirmDialog");
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 16);
    v->setSpacing(0);
    auto* message = KitLabel::make(request.text, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
    message->setObjectName("confirmMessage");
    message->setWordWrap(true);
    message->setContentsMargins(16, 16, 16, 16);
    v->addWidget(message);
    v->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);
    m_no = Button::withText([this] { choose(false); }, request.noButton, {0, {}, {}, 45, std::nullopt, {}});
    m_yes = Button::withText([this] { choose(true); }, request.yesButton, {2, {}, {}, 45, std::nullopt, {}});
    m_no->setObjectName("confirmNo");
    m_yes->setObjectName("confirmYes");
    row->addWidget(m_no, 1);
    row->addWidget(m_yes, 1);
    v->addLayout(row);
    DialogWidget::Options o;
    o.width = 400;
    o.height = 205;
    auto* frame = new DialogWidget(ctx, content, request.title, o);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

void TallikConfirmDialog::choose(bool yes)
{
    // Copied to a local because removing the widget may destroy this dialog and its members;
    // nothing after the removal may touch them.
    auto callback = yes ? m_onYes : m_onNo;
    OverlayLayer::removeWidget(m_ctx, this);
    if (callback) callback();
}

void TallikConfirmDialog::push(TKD::UiContext& ctx, Request request)
{
    pushWith(ctx, std::move(request), nullptr);
}

void TallikConfirmDialog::pushWith(TKD::UiContext& ctx, Request request, std::function<void()> onNo)
{
    // The constructor reads request, so it has to run before the next lines move it into the
    // record.
    auto* dialog = new TallikConfirmDialog(ctx, request, std::move(onNo));
    auto& record = ctx.single<Record>();
    record.shown.emplace_back(dialog, std::move(request));
    record.refresh();
    QPointer<QWidget> weak(dialog);
    OverlayLayer::pushDialog(ctx, dialog,
                             {true, 0, [&record, weak] {
                                  // The lambda holds the record by reference, so the record must
                                  // live as long as the overlay can close this dialog.
                                  record.shown.erase(std::remove_if(record.shown.begin(), record.shown.end(),
                                                                    [&](const auto& s) { return s.first == weak; }),
                                                     record.shown.end());
                                  record.refresh();
                              }});
}

void TallikConfirmDialog::push(TKD::UiContext& ctx, std::function<void()> confirm, const QString& message,
                               const QString& title, Options options)
{
    pushWith(ctx, Request{title, message, options.noText, options.yesText, std::move(confirm)},
             std::move(options.decline));
}

void TallikConfirmDialog::push(TKD::UiContext& ctx, std::function<void()> confirm, const QString& message,
                               const QString& title)
{
    push(ctx, std::move(confirm), message, title, Options{});
}

// The result refers to the record's own top, which the next push or close rewrites; copy it to
// keep it longer.
const std::optional<TallikConfirmDialog::Request>& TallikConfirmDialog::pending(TKD::UiContext& ctx)
{
    auto& record = ctx.single<Record>();
    record.refresh();
    return record.top;
}

void TallikConfirmDialog::answer(TKD::UiContext& ctx, bool yes)
{
    auto& record = ctx.single<Record>();
    record.refresh();
    if (record.shown.empty()) return;
    if (auto* dialog = dynamic_cast<TallikConfirmDialog*>(record.shown.back().first.data())) dialog->choose(yes);
}

} // namespace Tallik::Widgets
