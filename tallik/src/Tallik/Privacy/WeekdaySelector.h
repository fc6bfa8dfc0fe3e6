#pragma once
// Tallik::Privacy::WeekdaySelector: the day row: seven buttons spread over its width, Sunday to
// Saturday, a day selected when the list holds its name. A tap hands a new list to the change
// handler: the day added or removed, in week order, each day once. setDays() marks the days in place,
// each day whose selection changed blending to its new colour over 450 ms.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace Tallik::Privacy {

class WeekdaySelector : public QWidget {
public:
    static constexpr int kColourMs = 450;
    using Handler = std::function<void(const QStringList&)>;

    WeekdaySelector(QStringList days, Handler onChange, QWidget* parent = nullptr);

    const QStringList& days() const { return m_days; }
    void setDays(QStringList days);
    void tapDay(const QString& day);

private:
    QStringList m_days;
    Handler m_onChange;
    std::vector<std::pair<QString, QPointer<QWidget>>> m_buttons; // by day, Sunday first
};

} // namespace Tallik::Privacy
