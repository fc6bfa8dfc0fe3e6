/*
 * Offers the places a document to sign can come from, one card each, and passes the chosen one to
 * the caller's callback. select builds the picker and hands it to SignDialog; a tap on a card
 * leads to returnSelected, which closes the dialog and then runs the callback. Closing through
 * doClose takes the other path and ends without a call to the callback.
 */
#include "Tallik/ESign/DropBoxSignSourcePicker.h"

#include "Tallik/ESign/ElevatedContainer.h"
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::ESign {

using namespace Widgets;

void DropBoxSignSourcePicker::select(TKD::UiContext& ctx, Callback callback,
                                     TKL::DropboxSign::DropBoxSignPayment payment)
{
    // A second call returns before a widget is made, so its callback is dropped and the picker
    // already shown keeps its own.
    if (current(ctx)) return;
    DialogWidgetOptions o;
    o.doClose = [&ctx] {
        close(ctx);
        return true;
    };
    SignDialog::show(ctx, new DropBoxSignSourcePicker(ctx, std::move(callback), payment), "Choose file to sign", o);
}

DropBoxSignSourcePicker* DropBoxSignSourcePicker::current(TKD::UiContext& ctx)
{
    return SignDialog::current<DropBoxSignSourcePicker>(ctx);
}

void DropBoxSignSourcePicker::close(TKD::UiContext& ctx)
{
    SignDialog::close<DropBoxSignSourcePicker>(ctx);
}

DropBoxSignSourcePicker::DropBoxSignSourcePicker(TKD::UiContext& ctx, Callback callback,
                                                 TKL::DropboxSign::DropBoxSignPayment payment)
    : m_ctx(ctx), m_callback(std::move(callback))
{
    setObjectName("dbsSourcePicker");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 8, 24, 16);
    v->setSpacing(12);
    struct Option {
        DBSSource source;
        const char* icon;
        const char* text;
        const char* name;
    };
    std::vector<Option> options = {{DBSSource::files, "assets/img/file-text.svg", "Files", "dbsSourceFiles"},
                                   {DBSSource::dropbox, "assets/img/dropbox.svg", "Dropbox", "dbsSourceDropbox"}};
    // Templates are offered with account payment alone; with another payment the list stays at its
    // first two cards.
    if (payment == TKL::DropboxSign::DropBoxSignPayment::account)
        options.push_back({DBSSource::template_, "assets/img/copy.svg", "Templates", "dbsSourceTemplates"});
    QPointer<DropBoxSignSourcePicker> self(this);
    for (const Option& option : options) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        h->addWidget(new AssetIcon(ctx, option.icon, {24, 24}, QColor::fromRgba(KitColors::darkText)));
        h->addWidget(KitLabel::make(option.text, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)), 1);
        h->addWidget(new AssetIcon(ctx, "assets/img/chevron-right.svg", {20, 20}));
        auto* card = ElevatedContainer::build(row);
        card->setFixedHeight(60);
        // A copy for the lambda: option refers into a vector that is gone once the constructor
        // returns, while the tap comes later.
        const DBSSource source = option.source;
        auto* tap = new Widgets::TapBox(card, [self, source] {
            if (self) self->returnSelected(source);
        });
        tap->setObjectName(option.name);
        v->addWidget(tap);
    }
    v->addStretch();
}

void DropBoxSignSourcePicker::returnSelected(DBSSource source)
{
    // Copied first, because closing the dialog can take this widget and m_callback with it. After
    // the close no member is used, so the callback is free to open another dialog.
    Callback callback = m_callback;
    SignDialog::close(m_ctx, this);
    if (callback) callback(source);
}

} // namespace Tallik::ESign
