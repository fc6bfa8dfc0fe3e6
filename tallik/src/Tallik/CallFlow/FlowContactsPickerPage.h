#pragma once
// Tallik::CallFlow::FlowContactsPickerPage: what the editor's contact-picking pages share: the
// selection model with its contacts filter (destroyed when the page leaves the stack), the
// picker, and the round next button that acts while something is picked and runs onNext.
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::CallFlow {

class FlowContactsPickerPage : public Utils::ViewPage {
public:
    explicit FlowContactsPickerPage(TKD::UiContext& ctx);
    ~FlowContactsPickerPage() override;

    QWidget* rightButton(QWidget* parent) override;
    void onPageRemoved() override;

    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selector() const { return m_selector; }
    Contacts::ContactsPickerWidget* picker() const { return m_picker; }
    bool canGoNext() const;
    virtual void onNext() = 0;

protected:
    // Makes the model's filter on the current persona's contacts list when it has none.
    void makeFilter(int32_t source, uint32_t mode);
    // The picker over the model, at most 450 wide and centred, that keeps the next button current.
    QWidget* makePicker(Contacts::ContactsPickerWidget::Options options);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selector;

private:
    void updateNext();

    QPointer<Contacts::ContactsPickerWidget> m_picker;
    QPointer<Chat::NewChatNextButton> m_next;
    bool m_wasEmpty = true;
};

} // namespace Tallik::CallFlow
