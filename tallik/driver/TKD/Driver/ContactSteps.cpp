// The contact steps of the scenario: the address book the service holds for the main persona, a
// filter by text and by kind, and a contact made a favourite, through the persona's contacts list
// model and a filter model over it.
#include "TKD/Driver/Scenario.h"

#include "TKD/Driver/ContactCodes.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"

#include <QJsonArray>

namespace TKD::Driver {

using namespace ContactCodes;

QJsonArray Scenario::rows(Zaz::ZazContactsFilter& filter)
{
    QJsonArray out;
    const uint32_t size = filter.size();
    for (uint32_t i = 0; i < size; ++i) {
        std::shared_ptr<Zaz::ZazContact> contact = filter.localObjAt(i);
        if (!contact || !contact->handle()) continue;
        contact->loadShortInfo(&filter);
        out.append(QJsonObject{{"id", QString::number(contact->abId())},
                               {"userId", QString::number(contact->userId())},
                               {"name", contact->displayName()},
                               {"flags", static_cast<int>(contact->flags())}});
    }
    return out;
}

void Scenario::contacts()
{
    m_contactsList = m_mainPersona ? m_mainPersona->contactsList() : nullptr;
    if (!m_contactsList || !m_contactsList->handle()) return fail("no contacts list");
    m_contacts = m_contactsList->handle();
    m_contactsListener = m_contactsList->createSimpleListener([this] { recheck(); });
    // The regular contacts, every one of them, as the contacts screen shows them.
    m_filterModel = m_contactsList->createFilter(kSourceContacts, kModeAll);
    if (!m_filterModel || !m_filterModel->handle()) return fail("no filter");
    m_filter = m_filterModel->handle();
    m_filterListener = m_filterModel->createSimpleListener([this] { recheck(); });
    m_control->call("seedContacts", {{"user", QString::number(m_uid)}}, [this](const QJsonObject& answer) {
        m_expectedContacts = answer.value("contacts").toInt(-1);
        if (m_expectedContacts <= 0) return fail("no contacts seeded");
        awaitEvents([this]() -> std::optional<QJsonObject> {
            // A refilter after each change of the source: the filter keeps its rows otherwise.
            m_filterModel->setFilter(kModeAll, QString(), true);
            if (static_cast<int>(m_filterModel->size()) < m_expectedContacts) return std::nullopt;
            return QJsonObject{{"rows", rows(*m_filterModel)},
                               {"listReady", m_contactsList->isReady()},
                               {"owner", QString::number(m_contactsList->ownerUID())}};
        });
    });
}

void Scenario::contactsFilter()
{
    QJsonObject out;
    m_filterModel->setFilter(kModeAll, "ali");
    out["text"] = rows(*m_filterModel);
    m_filterModel->setFilter(kModeWithoutUser, QString());
    out["withoutUser"] = rows(*m_filterModel);
    m_filterModel->setFilter(kModeAll, QString());
    out["all"] = rows(*m_filterModel);
    pass(out);
}

void Scenario::favourite()
{
    // The first contact with a service user becomes a favourite.
    uint64_t id = 0;
    for (const QJsonValue& row : rows(*m_filterModel))
        if (row.toObject().value("userId").toString() != "0") {
            id = row.toObject().value("id").toString().toULongLong();
            break;
        }
    if (id == 0) return fail("no contact with a user");
    m_contactsList->setFavorite(id, true);
    awaitEvents([this, id]() -> std::optional<QJsonObject> {
        m_filterModel->setFilter(kModeAll, QString(), true);
        for (const QJsonValue& row : rows(*m_filterModel)) {
            const QJsonObject r = row.toObject();
            if (r.value("id").toString().toULongLong() == id && (r.value("flags").toInt() & kFavouriteFlag))
                return QJsonObject{{"id", QString::number(id)}, {"flags", r.value("flags")}};
        }
        return std::nullopt;
    });
}

} // namespace TKD::Driver
