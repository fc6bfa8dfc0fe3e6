#pragma once
// Tallik::ESign::SignDialog: what the e-signature flow's dialogs share: each class shows at most
// one dialog (600 x 600) through the overlay, remembered in Shown<Screen> until its result, its
// close control or its removal by the overlay (Escape, another dialog in its place), when the
// screen's stop() runs; the chat members' filter, search and rows. Thread: UI thread.
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::ESign::SignDialog {

using Members = std::vector<TKD::Zaz::ZazChatUser>;

template <class Screen>
struct Shown {
    explicit Shown(TKD::UiContext&) {}
    QPointer<Screen> screen;
    QWidget* dialog = nullptr; // identity only: the overlay deletes it
};

template <class Screen>
Screen* current(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown<Screen>>();
    return shown.dialog ? shown.screen.data() : nullptr;
}

// title empty: the options' custom title stands alone.
template <class Screen>
void show(TKD::UiContext& ctx, Screen* screen, const QString& title, Widgets::DialogWidgetOptions o = {})
{
    o.width = 600;
    o.height = 600;
    o.titleCentered = true;
    o.titleBorder = false;
    auto* dialog = new Widgets::DialogWidget(ctx, screen, title, o);
    auto& shown = ctx.single<Shown<Screen>>();
    Widgets::OverlayDialogOptions d;
    d.onDispose = [&ctx, dialog] {
        auto& s = ctx.single<Shown<Screen>>();
        if (s.dialog != dialog) return;
        if (s.screen) s.screen->stop();
        s.screen = nullptr;
        s.dialog = nullptr;
    };
    Widgets::OverlayLayer::showDialog(ctx, dialog, d);
    // After showDialog, which may have removed the dialog shown before.
    shown.screen = screen;
    shown.dialog = dialog;
}

// Closes the dialog that shows screen, when it still does.
template <class Screen>
void close(TKD::UiContext& ctx, const Screen* screen = nullptr)
{
    auto& shown = ctx.single<Shown<Screen>>();
    if (!shown.dialog || (screen && shown.screen.data() != screen)) return;
    QWidget* dialog = shown.dialog;
    Widgets::OverlayLayer::removeWidget(ctx, dialog);
}

// The members whose name, lower-cased, holds text, lower-cased.
Members filter(const Members& members, const QString& text);
// The 600-wide title row: the left button, the centred title, the right widget.
QWidget* titleRow(QWidget* left, const QString& title, QWidget* right);
// The signer pickers' title row: the round close button, the title, and at the right the round
// apply button while applying is allowed, else an empty space of its size. Only that right part
// changes, so the close button keeps its hover and focus.
struct ApplyTitle {
    QWidget* row = nullptr;
    QWidget* right = nullptr;
    std::optional<bool> apply; // whether right is the apply button
};
ApplyTitle applyTitle(TKD::UiContext& ctx, const QString& title, std::function<void()> onClose);
// Puts the apply button (onApply, named name) or the empty space at the right when that changes.
void setApply(TKD::UiContext& ctx, ApplyTitle& title, bool apply, std::function<void()> onApply, const char* name);
// A line of text in the flow's look.
QWidget* text(const QString& text, int size, QRgb color, const char* name = nullptr);

// The member pickers' name search above a scrolled column of rows, and the members it shows.
struct MemberColumn {
    Members members, shown;
    Widgets::SearchInput* search = nullptr;
    QVBoxLayout* rows = nullptr; // rowSpacing apart
};
// Adds the search field and the column below it to v, showing every member; onChanged hears
// every edit of the field.
MemberColumn addMemberColumn(TKD::UiContext& ctx, QVBoxLayout* v, Members members, int rowSpacing,
                             std::function<void(const QString&)> onChanged);
// Puts text in the field unless it holds it already; shows the members the search finds.
void search(MemberColumn& column, const QString& text);
// Empties the column; with no member shown, puts the centred "none" line named noneName.
void clearRows(const MemberColumn& column, const char* noneName);
// A member's name as a row shows it.
QLabel* memberName(const QString& name);

} // namespace Tallik::ESign::SignDialog
