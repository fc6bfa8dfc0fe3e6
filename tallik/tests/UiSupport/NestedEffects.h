#pragma once
// The widgets under root (root included) that carry an enabled graphics effect while one of their
// ancestors carries one too. Qt draws an effect inside another wrongly: what lies behind the outer
// widget shows through the inner one, or garbage does.
#include <QGraphicsEffect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace UiSupport {

inline QStringList nestedEffects(QWidget* root)
{
    QStringList out;
    auto carries = [](const QWidget* w) { return w->graphicsEffect() && w->graphicsEffect()->isEnabled(); };
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!carries(w) || !w->isVisibleTo(w->window())) continue;
        for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (carries(up)) {
                out << QString("%1 (%2) under %3 (%4)")
                           .arg(w->objectName(), w->metaObject()->className(), up->objectName(),
                                up->metaObject()->className());
                break;
            }
    }
    return out;
}

} // namespace UiSupport
