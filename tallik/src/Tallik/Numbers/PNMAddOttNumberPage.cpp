/*
 * Hosts the verification widget over a conversion state that the page owns, and closes the page
 * once the code check has succeeded. The state reports its changes to _onStateChanged until
 * release cuts the link.
 */
#include "Tallik/Numbers/PNMAddOttNumberPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Pnv/PNVStateConvert.h"
#include "Tallik/Pnv/PNVWidget.h"

#include <QHBoxLayout>

namespace Tallik::Numbers {

PNMAddOttNumberPage::PNMAddOttNumberPage(TKD::UiContext& ctx)
    : m_ctx(ctx), m_state(std::make_unique<Pnv::PNVStateConvert>(ctx))
{
    m_listener = m_state->addListener([this] { _onStateChanged(); });
}

PNMAddOttNumberPage::~PNMAddOttNumberPage()
{
    release();
}

void PNMAddOttNumberPage::release()
{
    // Both onPageDispose and the destructor come here, and the teardown must run a single time.
    if (m_released) return;
    m_released = true;
    // The listener goes first, so that disposing the state cannot call back into a page being torn
    // down.
    m_state->removeListener(m_listener);
    m_state->dispose();
}

PNMDialog* PNMAddOttNumberPage::showDialog(TKD::UiContext& ctx)
{
    return PNMDialog::showWithHomePageBuilder(ctx, [&ctx] { return std::make_shared<PNMAddOttNumberPage>(ctx); });
}

QWidget* PNMAddOttNumberPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("pnmConvert");
    auto* row = new QHBoxLayout(box);
    // The widget works on the same state that _onStateChanged watches, which is how a code entered
    // there closes the page.
    auto* pnv = new Pnv::PNVWidget(m_ctx, *m_state);
    pnv->setFixedWidth(kWidth);
    row->addWidget(pnv, 0, Qt::AlignHCenter | Qt::AlignTop);
    return box;
}

void PNMAddOttNumberPage::_onStateChanged()
{
    const auto& request = m_state->verifyCodeRequest();
    // m_done stops later reports of the same success from popping another page.
    if (m_done || !request || !request->succeeded()) return;
    m_done = true;
    if (auto* manager = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx)) manager->onChangedViaRest();
    popPageOrCloseDialog();
}

void PNMAddOttNumberPage::onPageDispose()
{
    release();
    PNMDialogPage::onPageDispose();
}

} // namespace Tallik::Numbers
