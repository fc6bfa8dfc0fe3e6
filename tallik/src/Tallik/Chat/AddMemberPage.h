#pragma once
// Tallik::Chat::AddMemberPage: the chat tab's page on which the user picks people to add to a
// chat: a group chat gets them as members (with the "Share history" box's state) and the page
// closes; a private chat grows into a new group chat with its peer and the picked people, which the
// tab then shows. It owns its selection and the filter made at its first build, which the picker
// shares and leaves alone; the filter is destroyed with the page.
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazContactsSelectorModel;
}

class QVBoxLayout;

namespace Tallik::Chat {

class AddMemberPage : public Utils::ViewPage {
public:
    AddMemberPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat);
    ~AddMemberPage() override;

    QString title() const override { return QStringLiteral("Add members"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;

    void onNext();

    const std::shared_ptr<TKD::Zaz::ZazChat> chat;
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selector() const { return m_selector; }
    bool shareHistory() const { return m_shareHistory; }
    void setShareHistory(bool on);
    Contacts::ContactsPickerWidget* picker() const { return m_picker; }
    QWidget* shareHistoryRow() const { return m_checkRow; }
    Widgets::CheckBox* shareHistoryBox() const { return m_box; }
    NewChatNextButton* nextButton() const { return m_next; }

private:
    bool isPrivate() const;
    void checkBox();
    void updateNext();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selector;
    bool m_shareHistory = false;
    bool m_wasEmpty = true;
    QPointer<Contacts::ContactsPickerWidget> m_picker;
    QPointer<QVBoxLayout> m_checkSlot;
    QPointer<QWidget> m_checkRow;
    QPointer<Widgets::CheckBox> m_box;
    QPointer<NewChatNextButton> m_next;
};

} // namespace Tallik::Chat
