#pragma once
// Tallik::Chat::Messages::SharedContactWidget: one contact card in a history row: the contact's
// photo or initials over the card's size with the name in white over its bottom, or a light-blue
// loading box with a spinner until the contact is known. A service contact is looked up by user id
// in the selected persona's contacts list; a telephone contact is read from its contact file
// (fetched once per run, imported once per path). The card follows the contacts list while it
// exists. Thread: the UI thread of its window.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"

#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsList;
}

namespace Tallik::Chat::Messages {

class AttachmentPicture;
class MessageContextWithChat;

class SharedContactWidget : public Elements::Element, public TKD::Zaz::ZazContactsListListenerMixin {
public:
    static constexpr QSizeF kSize{247, 200};
    static constexpr QRgb kLoadingGround = Widgets::KitColors::lightAccent;

    using ContactPtr = std::shared_ptr<TKD::Zaz::ZazContact>;
    struct Fields {
        std::shared_ptr<MessageContextWithChat> chat;
        std::function<void()> onTap;
        QString fileUrl;
        QString name;
        ContactPtr contact;
        uint64_t userId = 0;
        std::optional<QSizeF> size;
        // The card's hover and press, kept by its owner across rebuilds; made here when none.
        std::shared_ptr<Widgets::PointerState> pointerState;
    };

    SharedContactWidget(TKD::UiContext& ctx, Fields fields);
    ~SharedContactWidget() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    void onContactChanged(tkd_zaz_cnt* contact) override;

    const ContactPtr& contact() const { return m_contact; }
    bool isLoading() const { return !m_contact; }
    // The name drawn on the card.
    QString shownName() const;
    // The avatar's picture address (the contact's photo; empty: initials).
    QString avatarSource() const;
    QString initials() const;
    // The default click: the contact's page in a chat context that is not a search.
    void defaultTap() const;

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;

private:
    void _loadContact();
    void _loadPstnContact();
    void _downloadContactFilePath(std::function<void(const QString&)> done);
    void setContact(ContactPtr contact);
    void makePhoto();

    TKD::UiContext& m_ctx;
    Fields m_fields;
    ContactPtr m_contact;
    // The list the card joined: a persona chosen since has a list of its own.
    std::weak_ptr<TKD::Zaz::ZazContactsList> m_list;
    AttachmentPicture* m_photo = nullptr;
    QString m_photoSource;
    // The card's press state: a press outlasts the rebuild of a contact change.
    std::shared_ptr<Widgets::PointerState> m_pointer;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
