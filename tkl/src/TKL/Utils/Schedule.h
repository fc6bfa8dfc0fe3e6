#pragma once
// TKL::Utils::Schedule: the quiet-hours schedule of an access-control configuration. Its list of
// days is one shared, unchangeable list object: a copy (and clone()) holds the same list, every
// edit of the days puts a new list in its place, and equality compares the times, the time zone
// and whether both hold the very same list of days.
#include "TallikRest/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace TKL::Utils {

// The days of a schedule: a list object shared by the copies of a schedule; assigning or appending
// makes a new one.
class ScheduleDays {
public:
    ScheduleDays() : m_list(std::make_shared<const QStringList>()) {}
    ScheduleDays(QStringList days) : m_list(std::make_shared<const QStringList>(std::move(days))) {}
    ScheduleDays(std::initializer_list<QString> days) : ScheduleDays(QStringList(days)) {}

    const QStringList& list() const { return *m_list; }
    operator const QStringList&() const { return *m_list; }
    qsizetype size() const { return m_list->size(); }
    bool isEmpty() const { return m_list->isEmpty(); }
    bool contains(const QString& day) const { return m_list->contains(day); }
    QStringList::const_iterator begin() const { return m_list->cbegin(); }
    QStringList::const_iterator end() const { return m_list->cend(); }
    // A new list: the old one with day appended.
    ScheduleDays& operator<<(const QString& day)
    {
        QStringList more = *m_list;
        more << day;
        m_list = std::make_shared<const QStringList>(std::move(more));
        return *this;
    }
    // The same list object, not merely the same days.
    bool operator==(const ScheduleDays& other) const { return m_list == other.m_list; }

private:
    std::shared_ptr<const QStringList> m_list;
};

struct Schedule {
    bool enabled = false;
    int64_t startTime = 0;
    int64_t endTime = 0;
    QString timezone;
    ScheduleDays weekdays;

    // Null gives empty(); otherwise every key is required with its type (throws JsonTypeError).
    static Schedule fromJson(const TallikRest::Json* json);
    // With a new empty list of days.
    static Schedule empty() { return {}; }
    // {"enabled", "start_time", "end_time", "timezone", "weekdays"}.
    TallikRest::Json toJson() const;
    // The same values and the same list of days.
    Schedule clone() const { return *this; }
    bool equals(const Schedule& other) const { return *this == other; }
    // ISO day numbers (Monday 1 .. Sunday 7) of the days, in the list's order; a name that is not
    // exactly one of the seven is skipped.
    QList<int> weekdaysInDateTimeFormat() const;
    bool operator==(const Schedule&) const = default;
};

} // namespace TKL::Utils
