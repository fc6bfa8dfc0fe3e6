#include "Tallik/Utils/Navigator.h"

namespace Tallik::Utils {

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent)
{
    push(kInitialRoute, new QWidget);
}

void Navigator::push(const QString& name, QWidget* screen)
{
    m_names.push_back(name);
    addWidget(screen);
    setCurrentWidget(screen);
}

bool Navigator::pop()
{
    if (m_names.size() < 2) return false;
    QWidget* top = currentWidget();
    m_names.pop_back();
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    const auto observers = m_observers;
    for (const auto& o : observers) o(topName());
    return true;
}

} // namespace Tallik::Utils
