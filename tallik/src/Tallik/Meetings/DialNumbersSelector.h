#pragma once
// Tallik::Meetings::DialNumbersSelector: a meeting's dial-in numbers by country: a search field over
// the list sorted by country name (the letter on the first row of each letter); a pick moves the
// number to the end of the window's chosen numbers. Also the row of one number and the list of the
// chosen numbers with their close icons and "Add more countries".
#include "TKD/Zaz/ZazContactInfo.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Meetings {

class DialNumbersSelector {
public:
    using Number = TKD::Zaz::ZazPhoneNumberInfo;

    explicit DialNumbersSelector(std::optional<QMargins> margins = std::nullopt);

    // The window's chosen numbers, in order (the first invite info of the run put its US numbers).
    static std::vector<Number>& chosen(TKD::UiContext& ctx);
    // Removes the number when chosen, then appends it.
    static void pick(TKD::UiContext& ctx, const Number& number);
    // The numbers whose country name starts with the search text, or whose digits start with its
    // digits; all for "" and "+"; sorted by country name.
    static std::vector<Number> filtered(const std::vector<Number>& all, const QString& search);

    QWidget* buildWidget(TKD::UiContext& ctx, std::function<void()> onPicked, const std::vector<Number>& all,
                         std::function<void()> onSearch);
    // The dialog "Dial-in numbers", 600 x 600, title centred, a round back button: the list in 75
    // on the left and right; a picked number goes back too.
    QWidget* buildDialog(TKD::UiContext& ctx, std::function<void()> onBack, const std::vector<Number>& all,
                         std::function<void()> onSearch);
    static QWidget* dialInNumbersList(TKD::UiContext& ctx, std::function<void()> onAddMore,
                                      std::function<void()> onChanged);
    static QWidget* phoneItem(TKD::UiContext& ctx, const Number& number);
    // Releases the search text; a widget built after it starts with an empty search.
    void dispose();
    // What a picker built now over all shows (its numbers; the search refills its list in place):
    // equal keys, equal pickers.
    QString shownKey(const std::vector<Number>& all) const;

    static constexpr int kDialogSize = 600;
    static constexpr int kDialogInset = 75;

private:
    std::optional<QMargins> m_margins;
    std::shared_ptr<Widgets::TextController> m_search;
};

} // namespace Tallik::Meetings
