#pragma once
// Tallik::Numbers::PNMAddOttNumberPage: "Convert number": the phone-number verification of an
// outside line that joins the account as a converted number. Once the conversion succeeded the
// number manager reloads and the page pops (or closes its dialog when it is the home page).
#include "Tallik/Numbers/PNMDialog.h"

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Pnv {
class PNVStateConvert;
}

namespace Tallik::Numbers {

class PNMAddOttNumberPage : public PNMDialogPage {
public:
    static constexpr int kWidth = 368;

    explicit PNMAddOttNumberPage(TKD::UiContext& ctx);
    ~PNMAddOttNumberPage() override;
    static PNMDialog* showDialog(TKD::UiContext& ctx);

    QString title() const override { return QStringLiteral("Convert number"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;
    Pnv::PNVStateConvert& state() { return *m_state; }
    // The verification state changed: a finished conversion reloads the numbers and closes.
    void _onStateChanged();

private:
    // Stops listening and disposes the state (its requests and timers), once.
    void release();

    TKD::UiContext& m_ctx;
    std::unique_ptr<Pnv::PNVStateConvert> m_state;
    uint64_t m_listener = 0;
    bool m_done = false;
    bool m_released = false;
};

} // namespace Tallik::Numbers
