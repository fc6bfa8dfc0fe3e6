#pragma once
// Tallik::Profile::ViewSwap: replaces the views of a page area by a freshly built one. The focused
// widget of the old views hands its focus to the widget of the same name in the new view, so a
// field being typed into keeps the keys when its page redraws.
#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace Tallik::Profile {

class ViewSwap {
public:
    static void replace(const std::vector<QPointer<QWidget>>& old, QWidget* fresh)
    {
        QString focused;
        QWidget* focus = QApplication::focusWidget();
        for (const auto& w : old)
            if (w && focus && w->isAncestorOf(focus)) focused = focus->objectName();
        fresh->show();
        for (const auto& w : old) {
            if (!w) continue;
            w->hide();
            w->deleteLater();
        }
        if (focused.isEmpty()) return;
        if (auto* target = fresh->findChild<QWidget*>(focused)) target->setFocus();
    }
    // The widgets of layout give way to fresh, added in their place.
    static void replaceIn(QLayout* layout, QWidget* fresh)
    {
        std::vector<QPointer<QWidget>> old;
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget()) old.emplace_back(w);
            delete item;
        }
        layout->addWidget(fresh);
        replace(old, fresh);
    }
};

} // namespace Tallik::Profile
