#pragma once
// TKD::Zaz::Api::ZazAPIChooseNumber: the countries and the numbers available to buy.
#include "TKD/Zaz/Api/ZazAPIRequest.h"

#include <QStringList>

#include <vector>

namespace TKD::Zaz::Api {

// A number on offer: price in 1/100000 of the currency unit; flag 0x2 marks a premium number.
struct ZazPNMAvailableNumber {
    static constexpr uint32_t kPremium = 0x2;

    QString countryCode;
    QString number;
    int64_t price = 0;
    uint32_t flags = 0;

    bool isPremium() const { return (flags & kPremium) != 0; }
    bool operator==(const ZazPNMAvailableNumber&) const = default;
};

class ZazAPIChooseNumber : public ZazAPIRequest {
public:
    static std::shared_ptr<ZazAPIChooseNumber> create(UiContext& ctx) { return make<ZazAPIChooseNumber>(ctx); }

    void start(const QString& countryCode, const QString& searchText, uint32_t searchMode, Completed onCompleted,
               Failed onFailed);

    const QStringList& countries() const { return m_countries; }
    // Highest price first.
    const std::vector<ZazPNMAvailableNumber>& numbers() const { return m_numbers; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPIChooseNumber(UiContext& ctx);

    QStringList m_countries;
    std::vector<ZazPNMAvailableNumber> m_numbers;
};

} // namespace TKD::Zaz::Api
