#pragma once
// Tallik::Privacy::AccessControlAlwaysBlock: the "Always block" page: the account's blocked
// contacts from the window's BlockList, each with a cross that unblocks it, "Remove all" (all at
// once, unasked), and "Add contact", which opens the page that blocks more. It redraws whenever the
// block list changes, and stops listening when it goes.
#include "Tallik/Utils/BlockListListenerMixin.h"
#include "Tallik/Utils/ViewPage.h"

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
    void onPageDispose() override;
    void onBlockedContactsChanged() override;

    // "Remove all": unblocks every contact at once.
    void removeAll();
    void addContact();

private:
    void leave();

    TKD::UiContext& m_ctx;
    bool m_listening = false;
};

} // namespace Tallik::Privacy
