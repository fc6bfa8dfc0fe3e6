#pragma once
// Tallik::Chat::ContactsPickerRow: one contact of a picker's list: avatar 40, name and default
// number, and at the right the pick state (a round check box, or the accent check mark alone while
// picked). A click reports the row; the picker decides. Rebuilt with the list.
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Chat {

class ContactsPickerRow : public QWidget {
public:
    static constexpr int kHeight = 56;
    static constexpr int kAvatarSize = 40;

    ContactsPickerRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact, bool picked,
                      bool withCheckBox, std::function<void()> onTap, QWidget* parent = nullptr);

    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_contact; }
    bool picked() const { return m_picked; }
    void tap();

private:
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    bool m_picked;
    std::function<void()> m_onTap;
};

} // namespace Tallik::Chat
