#pragma once
// Tallik::Numbers::PurchaseSearch: the search state of "Choose number": the digits typed start a
// search only once they stayed the same over a whole 500 ms tick and no search runs; "View more"
// waits 20 ticks after each result or failure. The reply's countries replace the offered ones and
// move the search to the first of them (or "US") when the current one is not among them.
#include <QString>
#include <QStringList>

#include <optional>

namespace Tallik::Numbers {

class PurchaseSearch {
public:
    static constexpr int kTickMs = 500;
    static constexpr int kCountdownTicks = 20;

    // One tick with the field's text; the digits to search for when a search is due now.
    std::optional<QString> tick(const QString& fieldText);
    // A search was started (by tick, a filter or country change, or "View more").
    void started(const QString& query);
    // The running search ended; countries only for a completed one.
    void ended(const std::optional<QStringList>& countries);

    bool running() const { return m_running; }
    const QString& query() const { return m_query; }
    const QString& country() const { return m_country; }
    const QStringList& countries() const { return m_countries; }
    int countdown() const { return m_countdown; }
    void setCountry(const QString& iso) { m_country = iso; }

    bool viewMoreEnabled() const { return !m_running && m_countdown == 0; }
    QString viewMoreLabel() const;

private:
    QString m_country = "US";
    QStringList m_countries{"US"};
    QString m_query;
    QString m_lastSeen;
    int m_countdown = 0;
    bool m_running = false;
};

} // namespace Tallik::Numbers
