#pragma once
// Menu: a pop-up menu of text items, each with a command id (its object name) and a handler.
// Thread: the GUI thread.
#include <QMenu>

#include <functional>
#include <map>
#include <memory>

class Menu {
public:
    using Handler = std::function<void(uint32_t id)>;

    Menu();
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Appends an item; a handler set earlier for the id is replaced.
    void append(const QString& text, uint32_t id, Handler handler);
    void appendSeparator();
    // Runs the handler of id; false when there is none.
    bool handleCommand(uint32_t id);
    QMenu* menu() const { return m_menu.get(); }

private:
    std::unique_ptr<QMenu> m_menu;
    std::map<uint32_t, Handler> m_handlers;
};
