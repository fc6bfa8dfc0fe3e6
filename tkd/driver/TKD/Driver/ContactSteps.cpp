// The contact steps of the scenario: the address book the service holds for the main persona, a
// filter by text and by kind, and a contact made a favourite.
#include "TKD/Driver/Scenario.h"

#include "TKD/Driver/ContactCodes.h"
#include "TKD/UiContext.h"

#include <QJsonArray>

namespace TKD::Driver {

using namespace ContactCodes;

// Reads the filter's present rows in its order. A position without a contact is skipped, so the
// result can be shorter than cnf_size. Ids are written as text, and favourite() parses them back.
QJsonArray Scenario::rows(void* filter)
{
    QJsonArray out;
    const int32_t size = m_ctx.zaz.cnf_size(filter);
    for (int32_t i = 0; i < size; ++i) {
        void* contact = m_ctx.zaz.cnf_contact(filter, static_cast<uint32_t>(i));
        if (!contact) continue;
        const tkd_zaz_ShortContactInfo info = m_ctx.zaz.cnt_shortInfo(contact, filter);
        out.append(QJsonObject{{"id", QString::number(info.id)},
                               {"userId", QString::number(info.userId)},
                               {"name", Tkd::str(info.name)},
                               {"flags", static_cast<int>(info.flags)}});
    }
    return out;
}

void Scenario::__onContactEvent(UiContext& ctx, int32_t, void*) { ctx.single<Scenario>().recheck(); }

void Scenario::__onContactsReady(UiContext& ctx, int32_t) { ctx.single<Scenario>().recheck(); }

// Leaves m_contacts and m_filter for the two later contact steps, which use them without a test of
// their own. Both links are set before the service seeds the contacts, so that the changes this
// causes reach recheck.
void Scenario::contacts()
{
    m_contacts = m_ctx.zaz.per_contacts(m_persona);
    if (!m_contacts) return fail("no contacts list");
    tkd_zaz_ContactsListLink listLink = contactLink<tkd_zaz_ContactsListLink>(1);
    listLink.onContactsReady = m_ctx.callables.get<&Scenario::__onContactsReady>();
    m_ctx.zaz.cnl_setLink(m_contacts, &listLink);
    // The regular contacts, every one of them, as the contacts screen shows them.
    m_filter = m_ctx.zaz.cnl_createFilter(m_contacts, kSourceContacts);
    if (!m_filter) return fail("no filter");
    tkd_zaz_ContactsFilterLink link = contactLink<tkd_zaz_ContactsFilterLink>(2);
    link.onSourceReady = m_ctx.callables.get<&Scenario::__onContactsReady>();
    m_ctx.zaz.cnf_setLink(m_filter, &link);
    m_control->call("seedContacts", {{"user", QString::number(m_uid)}}, [this](const QJsonObject& answer) {
        m_expectedContacts = answer.value("contacts").toInt(-1);
        if (m_expectedContacts <= 0) return fail("no contacts seeded");
        m_ctx.zaz.cnf_init(m_filter, kModeAll, m_ctx.tkd.tmpStr1(QString()));
        // The check changes the filter itself; should that raise a contact event at once,
        // recheck's guard drops it instead of recursing.
        awaitEvents([this]() -> std::optional<QJsonObject> {
            // A refilter after each change of the source: the filter keeps its rows otherwise.
            m_ctx.zaz.cnf_setFilter(m_filter, kModeAll, m_ctx.tkd.tmpStr1(QString()), 1);
            // At least the seeded number is needed, not exactly that many: with 4 seeded, 3 rows
            // wait while 4 or 5 pass.
            if (static_cast<int>(m_ctx.zaz.cnf_size(m_filter)) < m_expectedContacts) return std::nullopt;
            return QJsonObject{{"rows", rows(m_filter)}};
        });
    });
}

// Needs no waiting: each set of rows is read straight after its setFilter, and the step passes in
// the same call. The order matters for what follows, as the last filter set is kModeAll, and
// favourite() picks its contact from the rows left in m_filter.
void Scenario::contactsFilter()
{
    QJsonObject out;
    m_ctx.zaz.cnf_setFilter(m_filter, kModeAll, m_ctx.tkd.tmpStr1("ali"), 0);
    out["text"] = rows(m_filter);
    m_ctx.zaz.cnf_setFilter(m_filter, kModeWithoutUser, m_ctx.tkd.tmpStr1(QString()), 0);
    out["withoutUser"] = rows(m_filter);
    m_ctx.zaz.cnf_setFilter(m_filter, kModeAll, m_ctx.tkd.tmpStr1(QString()), 0);
    out["all"] = rows(m_filter);
    pass(out);
}

void Scenario::favourite()
{
    // The first contact with a service user becomes a favourite.
    uint64_t id = 0;
    // rows() writes a missing user as "0", so the comparison is on text. With user ids "0", "0"
    // and "102" the third row is chosen. An id still 0 after the loop means that none was found.
    for (const QJsonValue& row : rows(m_filter))
        if (row.toObject().value("userId").toString() != "0") {
            id = row.toObject().value("id").toString().toULongLong();
            break;
        }
    if (id == 0) return fail("no contact with a user");
    m_ctx.zaz.cnl_setFavorite(m_contacts, id, 1);
    awaitEvents([this, id]() -> std::optional<QJsonObject> {
        // Refiltered on each event before the rows are read, so that they reflect the change.
        m_ctx.zaz.cnf_setFilter(m_filter, kModeAll, m_ctx.tkd.tmpStr1(QString()), 1);
        for (const QJsonValue& row : rows(m_filter)) {
            const QJsonObject r = row.toObject();
            // Matched by id rather than by position, since a refilter may move the row. The
            // contact has to be present and carry the flag; otherwise the step goes on waiting.
            if (r.value("id").toString().toULongLong() == id && (r.value("flags").toInt() & kFavouriteFlag))
                return QJsonObject{{"id", QString::number(id)}, {"flags", r.value("flags")}};
        }
        return std::nullopt;
    });
}

} // namespace TKD::Driver
