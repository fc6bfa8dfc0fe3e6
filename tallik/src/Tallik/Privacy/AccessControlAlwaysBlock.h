#pragma once
// Tallik::Privacy::AccessControlAlwaysBlock: the "Always block" page: the account's blocked
// contacts from the window's BlockList, each with a cross that unblocks it, "Remove all" (all at
// once, unasked), and "Add contact", which opens the page that blocks more. It redraws whenever the
// block list changes, and stops listening when it goes.
#include "Tallik/Utils/BlockListListenerMixin.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QLabel>
#include <QPointer>

namespace TKD {
class UiContext;
}

namespace Tallik::Privacy {

class AccessControlAlwaysBlock : public Utils::ViewPage, public Utils::BlockListListenerMixin {
public:
    explicit AccessControlAlwaysBlock(TKD::UiContext& ctx);
    ~AccessControlAlwaysBlock() override;

    QString title() const override { return "Always block"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // A changed list keeps its count, its rows that show the same and "Add contact" in place, so a
    // press on one outlasts a reload; a list that turns empty or stops being so changes only the
    // part between the top and "Add contact" (the header and list, or the placeholder).
    bool refreshWidget() override;
    void onPageDispose() override;
    void onBlockedContactsChanged() override;

    // "Remove all": unblocks every contact at once.
    void removeAll();
    void addContact();

private:
    // What a row shows and what its cross unblocks.
    struct RowKey {
        QString id, name, avatarUrl, initials;
        int64_t uid = 0;
        bool operator==(const RowKey&) const = default;
    };
    void leave();
    // The rows of the block list's contacts in order, kept where they show the same.
    void placeRows();
    // The header and the list of a non-empty list, else the placeholder, into m_middle.
    void fillMiddle();

    TKD::UiContext& m_ctx;
    bool m_listening = false;
    QPointer<QWidget> m_middle;  // what stands between the top space and "Add contact"
    QPointer<QWidget> m_rowsBox; // the list's rows, the stretch under them
    QPointer<QLabel> m_count;
    bool m_shownEmpty = true;
    Widgets::KeptRows<RowKey> m_rows;
};

} // namespace Tallik::Privacy
