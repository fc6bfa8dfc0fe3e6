#pragma once
// Tallik::Contacts::ContactPhoneNumbersItem: one phone number of a contact: the country flag (or
// the "<label>:" of a local number), the number in its display form, a subtitle that follows the
// number's lookup (label and price), and at the right the chat and call buttons, or the switch of
// a picking list. Horizontal (one 44 px line) or vertical (stacked) form.
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactInfo.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

class QHBoxLayout;

namespace Tallik::Contacts {

enum class ContactPhoneNumbersItemFlavor { general, contactCardExternalNumber, contactCardLocalNumber };

class ContactPhoneNumbersItem : public QWidget, public TKD::Zaz::ZazClientListenerMixin {
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kLabelWidth = 75;

    using Flavor = ContactPhoneNumbersItemFlavor;
    struct Options {
        Flavor flavor = Flavor::general;
        bool selectionMode = false;
        bool selected = false;
        bool actionsEnabled = true;
        bool highlightedActions = false;
        bool withHorizontalPadding = true;
        bool withBottomPadding = false;
        bool vertical = false;
        bool showActionButtons = true;
        bool countrySubtitle = false;
        std::function<void()> onChatAction{};
        std::function<void()> onCallAction{};
    };

    ContactPhoneNumbersItem(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact,
                            TKD::Zaz::ZazPhoneNumberInfo number, Options options, QWidget* parent = nullptr);
    ~ContactPhoneNumbersItem() override;

    // The subtitle's text for the entry (none: not ready, a progress ring shows instead).
    static std::optional<QString> subtitleText(Flavor flavor, const TKD::Zaz::ZazPhoneNumberInfo& number,
                                               const std::optional<TKD::Zaz::ZazNLCEntry>& entry);

    void chatAction();
    void callAction();
    const TKD::Zaz::ZazPhoneNumberInfo& number() const { return m_number; }

    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;

private:
    // Brings the subtitle up to the entry in place: its label for the text, the ring while waiting.
    void updateSubtitle();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    TKD::Zaz::ZazPhoneNumberInfo m_number;
    Options m_options;
    std::optional<TKD::Zaz::ZazNLCEntry> m_entry;
    QHBoxLayout* m_subtitleRow = nullptr;
    QWidget* m_subtitleLabel = nullptr;
    std::optional<QString> m_shownText;
    QWidget* m_ring = nullptr;
    bool m_listening = false;
};

} // namespace Tallik::Contacts
