#pragma once
// Tallik::Utils::Navigator: a navigator nested in a page area: named screens stacked over its
// initial one ("/"); observers hear of every pop.
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace Tallik::Utils {

class Navigator : public QStackedWidget {
public:
    static inline const QString kInitialRoute = QStringLiteral("/");

    explicit Navigator(QWidget* parent = nullptr);

    void push(const QString& name, QWidget* screen);
    // Pops the top screen unless it is the initial one.
    bool pop();
    QString topName() const { return m_names.empty() ? QString() : m_names.back(); }
    int depth() const { return int(m_names.size()); }
    // Told after a pop with the name of the screen now on top.
    void addPopObserver(std::function<void(const QString& top)> observer)
    {
        m_observers.push_back(std::move(observer));
    }

private:
    std::vector<QString> m_names;
    std::vector<std::function<void(const QString&)>> m_observers;
};

} // namespace Tallik::Utils
