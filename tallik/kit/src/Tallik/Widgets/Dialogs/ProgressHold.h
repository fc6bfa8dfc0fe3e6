#pragma once
// Tallik::Widgets::ProgressHold: one show of the shared progress dialog that several answers may
// close; only the first close counts, so a show of someone else stays up (shows nest).
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <memory>

namespace Tallik::Widgets {

class ProgressHold {
public:
    explicit ProgressHold(TKD::UiContext& ctx, Widgets::TallikProgressDialog::Options options = {}) : m_ctx(ctx)
    {
        Widgets::TallikProgressDialog::show(ctx, std::move(options));
    }
    static std::shared_ptr<ProgressHold> show(TKD::UiContext& ctx, Widgets::TallikProgressDialog::Options options = {})
    {
        return std::make_shared<ProgressHold>(ctx, std::move(options));
    }

    void hide()
    {
        if (m_hidden) return;
        m_hidden = true;
        Widgets::TallikProgressDialog::hide(m_ctx);
    }

private:
    TKD::UiContext& m_ctx;
    bool m_hidden = false;
};

} // namespace Tallik::Widgets
