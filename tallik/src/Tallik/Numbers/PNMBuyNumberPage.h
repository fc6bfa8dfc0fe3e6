#pragma once
// Tallik::Numbers::PNMBuyNumberPage: "Choose number": the country, up to four digits and the match
// type ("Begins with", "Contains", "Ends on"), the numbers on offer (a tap confirms one) and "View
// more"; searches per PurchaseSearch on a 500 ms timer. PNMByNumberConfirmPage ("Confirmation")
// adds or buys the chosen number through the phone-number manager; after the purchase both pages go
// (or the dialog closes) and onAdded gets the number.
#include "TKD/Zaz/Api/ZazAPIChooseNumber.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Numbers/PNMDialog.h"
#include "Tallik/Numbers/PurchaseSearch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Numbers {

class PNMBuyNumberPage : public PNMDialogPage {
public:
    using OnAdded = std::function<void(const QString& number)>;
    static constexpr int kResultsWidth = 450;
    // The digits field's letter spacing.
    static constexpr int kDigitsSpacing = 16;
    PNMBuyNumberPage(TKD::UiContext& ctx, bool assignToSelf, OnAdded onAdded = nullptr);
    ~PNMBuyNumberPage() override;
    static PNMDialog* showDialog(TKD::UiContext& ctx, OnAdded onAdded);

    QString title() const override { return "Choose number"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;

    PurchaseSearch& search() { return m_search; }
    void onTimer();
    // A new search for query with the page's country and match type.
    void startRequest(const QString& query);
    void setMatchType(uint32_t type);
    void setDigits(const QString& digits) { m_digits = digits; }
    // The country list's choice: another country empties the digits and searches again.
    void chooseCountry(const QString& iso);
    // The list of the offered countries under anchor (the one shown before is closed first).
    void availableCountriesList(QWidget* anchor);
    int64_t openCountryList() const { return m_countryList; }
    // One offered number: its flag and number and, for a fee, a "Premium" pill (premium numbers)
    // and the fee's pill.
    static QWidget* numberRow(TKD::UiContext& ctx, const TKD::Zaz::Api::ZazPNMAvailableNumber& number,
                              std::function<void()> onTap);

private:
    // The current request dropped and a new one started with the search's country and query and
    // the match type; the page is made again.
    void restartRequest();
    // A search started or ended: the offers and "View more" are made again, and the country with
    // its voice line when the reply changed them. The digits field and the match type stay.
    void refresh();
    void fillResults(QWidget* results);
    // Each part on its own, in place: the timer's ticks redraw only "View more", and the digits
    // turning empty or filled only the match type, so the offers keep their scroll and presses.
    void refreshMatch();
    void refreshViewMore();
    void refreshCountry();
    // The country (flag, name, and the list's chevron with two countries or more) and its line.
    QWidget* countrySelector();
    QWidget* filterTypeSelector();
    QWidget* numbersList();
    QWidget* reloadButton();
    std::function<void()> viewMoreTap();

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_country;
    QPointer<QWidget> m_results;
    QPointer<QWidget> m_match;
    QPointer<QWidget> m_offers;
    QPointer<QWidget> m_viewMore;
    // The digits field's text, focus and cursor across the page's builds.
    std::shared_ptr<Widgets::TextController> m_digitsField;
    bool m_assignToSelf;
    OnAdded m_onAdded;
    PurchaseSearch m_search;
    QString m_digits;
    uint32_t m_matchType = 2;
    std::shared_ptr<TKD::Zaz::Api::ZazAPIChooseNumber> m_request;
    uint64_t m_timer = 0;
    int64_t m_countryList = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class PNMByNumberConfirmPage : public PNMDialogPage {
public:
    static constexpr int kConfirmWaitSize = 75;
    static constexpr int kFeePx = 100;
    PNMByNumberConfirmPage(TKD::UiContext& ctx, TKD::Zaz::Api::ZazPNMAvailableNumber number,
                           PNMBuyNumberPage::OnAdded onAdded, bool assignToSelf);
    ~PNMByNumberConfirmPage() override;
    QString title() const override { return "Confirmation"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The shown page stays: the veil comes and goes over it and the button follows the wait.
    bool refreshWidget() override;
    void startAddNumberRequest();

private:
    bool pending() const;
    QString buttonText() const;
    std::function<void()> buyTap();

    TKD::UiContext& m_ctx;
    TKD::Zaz::Api::ZazPNMAvailableNumber m_number;
    PNMBuyNumberPage::OnAdded m_onAdded;
    bool m_assignToSelf;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
    QPointer<QWidget> m_box;    // the page's column
    QPointer<QWidget> m_button; // "Add number" or "Buy number"
    QPointer<QWidget> m_veil;   // over m_box while the manager has a request out
};

} // namespace Tallik::Numbers
