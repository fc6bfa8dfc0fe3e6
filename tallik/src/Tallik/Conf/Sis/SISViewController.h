#pragma once
// Tallik::Conf::Sis::SISViewController: the page stack of the share selection's frame; it also
// holds the call whose share the pages start. Its home page is the start page the frame was
// given, or the monitors page. GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Utils/ViewController.h"

#include <functional>
#include <memory>

namespace Tallik::Conf::Sis {

class SISViewController : public Utils::ViewController {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    using PageBuilder = std::function<std::shared_ptr<Utils::ViewPage>()>;

    // The builder's page is the home page; without a builder, or when it gives none, a SISPanelsPage.
    SISViewController(TKD::UiContext& ctx, CallPtr call, const PageBuilder& startPageBuilder = {});

    const CallPtr& call() const { return m_call; }

private:
    CallPtr m_call;
};

} // namespace Tallik::Conf::Sis
