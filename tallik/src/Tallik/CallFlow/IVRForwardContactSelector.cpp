/*
 * Shows a contact picker and reports exactly one outcome to the handler, either the first contact
 * picked or none on back. The constructor sets up the filter on a shared selector model, the
 * picker reports each change of that model to picked, and the back button leads to back. Both ends
 * share m_told, so whichever comes first wins. Neither closes the dialog, which is left to the
 * handler.
 */
#include "Tallik/CallFlow/IVRForwardContactSelector.h"

#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

IVRForwardContactSelector::IVRForwardContactSelector(TKD::UiContext& ctx, Handler handler)
    : m_ctx(ctx), m_handler(std::move(handler)), m_selector(std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx))
{
    setObjectName("flow.presets.forward");
    setFixedSize(600, 600);
    // Without a contacts list the model keeps no filter, which is why the destructor checks for
    // one.
    if (auto list = FlowMeetingOwner::contacts(ctx)) {
        auto filter = list->createFilter(TKD::Zaz::ZazContactsList::kAddressBook, 1, false);
        filter->turnSelfContact(true);
        filter->turnWithGroups(false);
        filter->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, QString());
        m_selector->filter = filter;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(16);
    // The callbacks hold the dialog through a QPointer, so a call arriving after its deletion does
    // nothing.
    QPointer<IVRForwardContactSelector> self(this);
    layout->addWidget(FlowUi::backTitleRow(ctx, "Select contact", [self] {
        if (self) self->back();
    }));
    Contacts::ContactsPickerWidget::Options options;
    options.model = m_selector;
    options.singleMode = true;
    options.showCheckBox = false;
    options.resolveNumbers = true;
    options.onModelChanged = [self](const Contacts::ContactsPickerWidget::Model&) {
        if (self) self->picked();
    };
    layout->addWidget(new Contacts::ContactsPickerWidget(ctx, std::move(options)), 1);
}

IVRForwardContactSelector::~IVRForwardContactSelector()
{
    if (m_selector->filter) m_selector->filter->destroy();
}

IVRForwardContactSelector* IVRForwardContactSelector::show(TKD::UiContext& ctx, Handler handler)
{
    auto* dialog = new IVRForwardContactSelector(ctx, std::move(handler));
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void IVRForwardContactSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 12, 12);
}

void IVRForwardContactSelector::picked()
{
    // The model also reports changes that leave the selection empty; those must not use up the
    // single answer.
    if (m_told || m_selector->isEmpty()) return;
    m_told = true;
    // The contact and the handler are copied to locals because the handler may delete this dialog
    // while it runs; members must not be touched after the call. The handler is called unchecked,
    // so it must not be empty.
    const TKD::Zaz::ZazSelectedContact first = m_selector->selection().front();
    const Handler handler = m_handler;
    handler(first);
}

void IVRForwardContactSelector::back()
{
    if (m_told) return;
    m_told = true;
    const Handler handler = m_handler;
    handler(std::nullopt);
}

} // namespace Tallik::CallFlow
