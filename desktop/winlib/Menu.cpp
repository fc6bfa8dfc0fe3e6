#include "Menu.h"

Menu::Menu() : m_menu(std::make_unique<QMenu>()) {}

Menu::~Menu() = default;

void Menu::append(const QString& text, uint32_t id, Handler handler)
{
    QAction* action = m_menu->addAction(text);
    action->setObjectName(QString::number(id));
    QObject::connect(action, &QAction::triggered, m_menu.get(), [this, id] { handleCommand(id); });
    m_handlers[id] = std::move(handler);
}

void Menu::appendSeparator()
{
    m_menu->addSeparator();
}

bool Menu::handleCommand(uint32_t id)
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second) return false;
    it->second(id);
    return true;
}
