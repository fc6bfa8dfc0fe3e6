#pragma once
// Tallik::CallFlow::IVRForwardContactSelector: the "Select contact" dialog (600 x 600) of the
// "forward" preset: a single-choice picker over the persona's contacts (the user's own included,
// groups left out); the first pick hands the contact to the handler, back hands none. The
// picker's filter is destroyed with the dialog.
#include "TKD/Zaz/ZazContactsSelectorModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class IVRForwardContactSelector : public QWidget {
public:
    using Handler = std::function<void(const std::optional<TKD::Zaz::ZazSelectedContact>&)>;

    IVRForwardContactSelector(TKD::UiContext& ctx, Handler handler);
    ~IVRForwardContactSelector() override;
    static IVRForwardContactSelector* show(TKD::UiContext& ctx, Handler handler);

    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selector() const { return m_selector; }
    void back();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void picked();

    TKD::UiContext& m_ctx;
    Handler m_handler;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selector;
    bool m_told = false;
};

} // namespace Tallik::CallFlow
