#pragma once
// Tallik::Pnv::PNVCountrySelector: one line that shows the selected country (flag, English name,
// a chevron) or why there is none, and opens the countries screen on a tap; a country chosen
// there is handed to the change callback.
#include "TallikUtils/CallingCodesEntry.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

struct PNVCountrySelectorOptions {
    bool invalid = false;      // an empty selection reads "Invalid country code", else "Select your country"
    bool chevronRight = false; // a right-pointing chevron at the far end instead of the one after the name
};

class PNVCountrySelector : public QWidget {
public:
    using OnChanged = std::function<void(const TallikUtils::CallingCodesEntry&)>;

    PNVCountrySelector(TKD::UiContext& ctx, std::optional<TallikUtils::CallingCodesEntry> entry, OnChanged onChanged,
                       PNVCountrySelectorOptions options = {}, QWidget* parent = nullptr);

    const std::optional<TallikUtils::CallingCodesEntry>& entry() const { return m_entry; }
    // Shows entry in place: the selector stays, and so does a countries screen opened from it.
    void setEntry(std::optional<TallikUtils::CallingCodesEntry> entry);
    // Words an empty selection in place ("Invalid country code" when true).
    void setInvalid(bool invalid);
    // The text the selector shows: the country name or the reason for none.
    QString shownText() const;
    // Opens the countries screen, as a tap does.
    void _onTap();

private:
    void build();
    void rebuild();
    // The reason for no selection, on one line, scaled down to fit.
    QWidget* buildError(const QString& text);

    TKD::UiContext& m_ctx;
    std::optional<TallikUtils::CallingCodesEntry> m_entry;
    OnChanged m_onChanged;
    PNVCountrySelectorOptions m_options;
    QString m_shown;
};

} // namespace Tallik::Pnv
