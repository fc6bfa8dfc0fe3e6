#pragma once
// Tallik::Contacts::CntList: the rows of every contact list of the UI, built from a filtered
// contacts view: the letter on the first row of its letter, the "Suggestions" header over a run
// of suggestions, the number with "(+n)" further numbers, the price from acl1 or the number's
// lookup, the favourite star and an optional check box; the list-mode selector and its menu; the
// chips of picked contacts. It keeps no state: every build reads the contact model again.
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
class ZazContactsSelectorModel;
struct ZazSelectedContact;
}

namespace Tallik::Contacts {

class CntList {
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kAvatarSize = 40;
    static constexpr int kLetterWidth = 24;
    static constexpr int kChipMaxWidth = 200;
    static inline const QString kNoName = QStringLiteral("No Name");

    struct ItemOptions {
        std::shared_ptr<TKD::Zaz::ZazContact> contact{}; // shown as it is, not reloaded
        bool abcGroup = true;
        std::optional<bool> checked{};         // none: no check box
        bool context = false;                  // a right click opens the block menu
        const tkd_zaz_cnt* selected = nullptr; // the handle of the contact shown elsewhere
        bool showSmsPrice = false;
        bool suggestionsMark = true;
    };

    // The letter column and the header of row index, given the contact before it (none at 0).
    struct Head {
        QString letter;
        bool suggestionsHeader = false;
    };
    static Head head(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous, uint32_t index,
                     bool suggestionsMark);
    // Empty for a service user; else the default number, with " (+n)" for n further numbers.
    static QString numberText(const TKD::Zaz::ZazContact& contact);
    // The display name, "No Name" when empty.
    static QString nameOf(const TKD::Zaz::ZazContact& contact);
    // What a row of buildItem shows and what its tap does: a list that keeps its rows
    // (Widgets::KeptRows) keeps a row while its key stays.
    struct RowKey {
        uint32_t index = 0;
        const void* handle = nullptr;
        bool chosen = false;
        QString name, numbers, letter;
        uint32_t flags = 0;
        uint64_t acl = 0;
        bool header = false;
        bool operator==(const RowKey&) const = default;
    };
    // The key of row index showing contact (its short info loaded), given the contact before it
    // (none at 0); chosen: the row's check.
    static RowKey rowKey(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous, uint32_t index,
                         bool suggestionsMark, bool chosen);
    // The price of calling the contact from acl1's upper half, in 1/100000 dollar.
    static int64_t aclPrice(const TKD::Zaz::ZazContact& contact) { return aclPrice(contactAcl(contact)); }
    static int64_t aclPrice(uint64_t acl1) { return static_cast<int64_t>(acl1 >> 32); }

    static QWidget* buildItem(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter,
                              uint32_t index, std::function<void()> onTap, ItemOptions options);
    static QWidget* buildItem(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter,
                              uint32_t index, std::function<void()> onTap)
    {
        return buildItem(ctx, filter, index, std::move(onTap), ItemOptions{});
    }

    // "All ", "Address book ", "Tallik users ", "Favorites " (any other mode: "All ").
    static QString modeLabel(uint32_t mode);
    static std::vector<Widgets::CMItem> modeMenuItems(uint32_t mode, std::function<void(uint32_t)> onChanged,
                                                      bool isRecents = false);
    static QWidget* buildModeSelector(TKD::UiContext& ctx, uint32_t mode, std::function<void(uint32_t)> onChanged,
                                      bool isRecents = false);
    static void showModeMenu(TKD::UiContext& ctx, uint32_t mode, Widgets::OverlayAnchor anchor,
                             std::function<void(uint32_t)> onChanged, bool isRecents = false);

    // The block menu of a row: "Block user"/"Block number", or the unblock item of its record.
    static std::vector<Widgets::CMItem> blockMenuItems(TKD::UiContext& ctx, const TKD::Zaz::ZazContact& contact);
    // The user id the block list knows the contact by: its own, or its call number's.
    static uint64_t blockKey(const TKD::Zaz::ZazContact& contact);

    static QWidget* selectedList(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model,
                                 std::function<void()> onChanged = nullptr);
    static QWidget* selectedItem(TKD::UiContext& ctx, const TKD::Zaz::ZazSelectedContact& item,
                                 const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model,
                                 std::function<void()> onChanged = nullptr);

private:
    static uint64_t contactAcl(const TKD::Zaz::ZazContact& contact);
};

} // namespace Tallik::Contacts
