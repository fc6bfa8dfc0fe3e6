/*
 * Turns regular ticks into search requests: tick compares the field's text with the previous
 * tick's and with the last query, while started and ended bracket a search, during which tick does
 * nothing.
 */
#include "Tallik/Numbers/PurchaseSearch.h"

namespace Tallik::Numbers {

std::optional<QString> PurchaseSearch::tick(const QString& fieldText)
{
    if (m_running) return std::nullopt;
    if (fieldText == m_lastSeen) {
        if (fieldText != m_query) return fieldText;
    } else {
        m_lastSeen = fieldText;
    }
    if (m_countdown > 0) --m_countdown;
    return std::nullopt;
}

void PurchaseSearch::started(const QString& query)
{
    m_query = query;
    m_running = true;
}

void PurchaseSearch::ended(const std::optional<QStringList>& countries)
{
    m_running = false;
    m_countdown = kCountdownTicks;
    if (!countries) return;
    m_countries = *countries;
    if (!m_countries.contains(m_country)) m_country = m_countries.isEmpty() ? QString("US") : m_countries.first();
    if (m_countries.isEmpty()) m_countries = QStringList{"US"};
}

QString PurchaseSearch::viewMoreLabel() const
{
    if (m_running || m_countdown < 1) return "View more";
    // Two ticks make a second: a countdown of 20 shows 10 sec, and 1 shows 0 sec.
    return "View more in " + QString::number(m_countdown / 2) + " sec";
}

} // namespace Tallik::Numbers
