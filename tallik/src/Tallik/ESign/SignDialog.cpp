/*
 * Builds the widgets the signing dialogs have in common and the behaviour behind them. The state
 * lives in plain structs that the dialog keeps and passes back: setApply() swaps the right end of
 * an ApplyTitle, search() narrows a MemberColumn's shown members. The rows themselves are the
 * dialog's task: after search() it calls clearRows() and adds one row for each shown member.
 */
#include "Tallik/ESign/SignDialog.h"

#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::ESign::SignDialog {

// Keeps the members' order. An empty text is contained in every name, so it returns them all.
Members filter(const Members& members, const QString& text)
{
    const QString needle = text.toLower();
    Members out;
    for (const auto& m : members)
        if (m.name.toLower().contains(needle)) out.push_back(m);
    return out;
}

QWidget* titleRow(QWidget* left, const QString& title, QWidget* right)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 16, 0, 8);
    h->addWidget(left);
    auto* t =
        Widgets::KitLabel::make(title, Widgets::KitFont::bold(20), QColor::fromRgba(Widgets::KitColors::darkText));
    t->setObjectName("signDialogTitle");
    t->setAlignment(Qt::AlignCenter);
    h->addWidget(t, 1);
    h->addWidget(right);
    return row;
}

ApplyTitle applyTitle(TKD::UiContext& ctx, const QString& title, std::function<void()> onClose)
{
    ApplyTitle t;
    t.right = Widgets::Button::roundPlaceholder();
    t.row = titleRow(Widgets::Button::roundClose(ctx, std::move(onClose)), title, t.right);
    return t;
}

// title.apply starts unset, which equals neither true nor false, so the first call always gets
// past the first check. With the calls false, true, true the first only records the state, the
// second puts the button in and the third returns at once. The button thus keeps the onApply of
// the call that made it, which must look up the current choice when it runs.
void setApply(TKD::UiContext& ctx, ApplyTitle& title, bool apply, std::function<void()> onApply, const char* name)
{
    if (title.apply == apply) return;
    const bool first = !title.apply;
    title.apply = apply;
    if (first && !apply) return; // the row was made with the empty space
    QWidget* right = nullptr;
    if (apply) {
        right = Widgets::Button::roundApply(ctx, std::move(onApply));
        right->setObjectName(name);
    } else {
        right = Widgets::Button::roundPlaceholder();
    }
    Widgets::replaceInLayout(title.row->layout(), title.right, right);
}

QWidget* text(const QString& text, int size, QRgb color, const char* name)
{
    auto* l = Widgets::KitLabel::make(text, Widgets::KitFont::regular(size), QColor::fromRgba(color));
    if (name) l->setObjectName(name);
    return l;
}

MemberColumn addMemberColumn(TKD::UiContext& ctx, QVBoxLayout* v, Members members, int rowSpacing,
                             std::function<void(const QString&)> onChanged)
{
    MemberColumn column;
    column.members = std::move(members);
    // Everyone is shown at first, but the rows layout is still empty when this returns; the caller
    // fills it.
    column.shown = column.members;
    Widgets::SearchInputOptions so;
    so.hintText = "Search user by name";
    so.onChanged = std::move(onChanged);
    column.search = new Widgets::SearchInput(ctx, so);
    v->addWidget(column.search);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Together with the rows' own setting below, this lets the dialog's background show through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    column.rows = new QVBoxLayout(rows);
    column.rows->setContentsMargins(0, 0, 0, 0);
    column.rows->setSpacing(rowSpacing);
    scroll->setWidget(rows);
    rows->setAutoFillBackground(false); // setWidget turned it on
    v->addWidget(scroll, 1);
    return column;
}

void search(MemberColumn& column, const QString& text)
{
    // When the user types, the field holds the text already, and setting it again would move the
    // cursor to the end. The check also stops a loop should setText() lead back here through
    // onChanged.
    if (column.search->field()->text() != text) column.search->field()->setText(text);
    // Filters the full list, not the last result, so deleting a letter brings members back.
    column.shown = filter(column.members, text);
}

void clearRows(const MemberColumn& column, const char* noneName)
{
    Widgets::clearLayout(column.rows);
    if (!column.shown.empty()) return;
    // text() returns its label as a plain QWidget; the cast gets setAlignment() back and holds
    // only while text() makes a QLabel.
    auto* none = static_cast<QLabel*>(text("No chat members, satisfying current search.", 14, Widgets::KitColors::grey,
                                           noneName));
    none->setAlignment(Qt::AlignCenter);
    column.rows->addWidget(none);
}

QLabel* memberName(const QString& name)
{
    // One line, ended by an ellipsis when the row is too narrow for it.
    return new Widgets::ElidedLabel(name, Widgets::KitFont::regular(15), QColor::fromRgba(Widgets::KitColors::darkText));
}

} // namespace Tallik::ESign::SignDialog
