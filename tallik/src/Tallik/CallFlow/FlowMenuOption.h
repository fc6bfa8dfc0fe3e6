#pragma once
// Tallik::CallFlow::FlowMenuOption: the "Option" page that edits one option of a menu: its key,
// its type, the type's own fields and its label. Edits act at once on the option in the store's
// in-memory flow (in add mode from the option's first key change); only Apply, a confirmed key swap
// or a confirmed delete send the flow, and Back neither sends nor undoes anything. Apply is inert
// unless the option is complete and (when editing) changed. An automatic name and a meeting host
// follow the persona's contacts.
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowMenuChooseGoToResult.h"
#include "Tallik/CallFlow/FlowMenuOptionType.h"
#include "Tallik/CallFlow/FlowNames.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class KitLineEdit;
}
namespace TKD::Zaz {
class ZazContactsList;
}

namespace Tallik::CallFlow {

class FlowMenuOption : public Utils::ViewPage {
public:
    using OptionEntry = TKL::Ivr::IvrExtensions::Entry;
    using MenuEntry = TKL::Ivr::IvrRootConfig::Entry;

    FlowMenuOption(TKD::UiContext& ctx, OptionEntry option, TKL::Ivr::IvrWidget flow, MenuEntry menu,
                   FlowMenuOptionMode mode, FlowPanelNavigator navigator);
    ~FlowMenuOption() override;

    QString title() const override { return "Option"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageRemoved() override;

    int key() const { return m_key; }
    int openingKey() const { return m_openingKey; }
    const TKL::Ivr::IvrExtension& option() const { return m_option; }
    const TKL::Ivr::IvrConfig& menu() const { return m_menu.second; }
    FlowMenuOptionMode mode() const { return m_mode; }

    bool changed() const;
    static bool isValidExtension(const TKL::Ivr::IvrExtension& option);
    bool canSave() const { return (m_mode == FlowMenuOptionMode::add || changed()) && isValidExtension(m_option); }

    // What the page's controls do.
    void chooseKey(int key, std::optional<int> swapKey);
    void chooseType(FlowMenuOptionType type);
    void setTarget(const FlowMenuChooseGoToResult& result);
    void setOption(TKL::Ivr::IvrExtension option, bool rename);
    void setLabel(const QString& text);
    void save();
    void deleteOption();

private:
    void refreshName();
    // Puts the option under its key in the store's in-memory menu (once it is in the menu), unsent.
    void hold();
    // A contact changed: an automatic name is made again and shown in the label's placeholder, and
    // the type's fields are made again when the meeting host they show changed.
    void onContactsChanged();
    // The option's name in the label field's placeholder, and the header's button.
    void showName();
    // The type's fields made anew in their place (the rest of the page stays).
    void replaceTypeFields();
    // The meeting host's name and picture as the meeting card shows them; "" for other options.
    QString meetingHost() const;
    void stopFollowingContacts();
    QWidget* keyField();
    QWidget* typeFields();
    QWidget* labelField();
    // The store's flow now, with this page's menu in it, or this page's copy when the store lost it.
    TKL::Ivr::IvrWidget currentFlow() const;

    TKD::UiContext& m_ctx;
    FlowNames m_names;
    int m_key;
    int m_openingKey;
    TKL::Ivr::IvrExtension m_option;
    TKL::Ivr::IvrExtension m_original;
    TKL::Ivr::IvrWidget m_flow;
    MenuEntry m_menu;
    FlowMenuOptionMode m_mode;
    FlowPanelNavigator m_navigator;
    QString m_labelText;
    // meetingHost() as last drawn.
    QString m_shownHost;
    // The option is in the menu: from the start in edit mode, from the first key change in add mode.
    bool m_inMenu;
    QPointer<Widgets::KitLineEdit> m_labelField;
    QPointer<QWidget> m_typeFields;
    std::weak_ptr<TKD::Zaz::ZazContactsList> m_contacts;
    TKD::Zaz::ZazAContactsList::Listener m_contactsListener;
};

} // namespace Tallik::CallFlow
