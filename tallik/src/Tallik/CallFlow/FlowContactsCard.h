#pragma once
// Tallik::CallFlow::FlowContactsCard: the base of the option editor's cards that show contacts
// and follow their changes: it joins the current persona's contacts list when made and leaves it
// when destroyed, so no event reaches a card that is gone; a change redraws it.
#include "TKD/Zaz/ZazAContactsList.h"

#include <QVBoxLayout>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowContactsCard : public QWidget, public TKD::Zaz::ZazContactsListListenerMixin {
public:
    FlowContactsCard(TKD::UiContext& ctx, const QString& name, QWidget* parent = nullptr);
    ~FlowContactsCard() override;

protected:
    bool isMounted() const override { return true; }
    void rebuild() override { redraw(); }
    virtual void redraw() = 0;

    TKD::UiContext& m_ctx;
    QVBoxLayout* m_layout;
};

} // namespace Tallik::CallFlow
