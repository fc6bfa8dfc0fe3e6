/*
 * Swaps the single child of a layout box; setFor keeps the key of its last build as a property on
 * the box itself.
 */
#include "Tallik/Pnv/BoxContent.h"

#include <QVariant>
#include <QVBoxLayout>

namespace Tallik::Pnv::BoxContent {

QWidget* make(const char* name, int height)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    if (height >= 0) box->setFixedHeight(height);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return box;
}

void set(QWidget* box, QWidget* content, Qt::Alignment align)
{
    auto* v = static_cast<QVBoxLayout*>(box->layout());
    while (QLayoutItem* item = v->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deferred, since the swap may come from a handler of the widget being removed.
            w->deleteLater();
        }
        delete item;
    }
    if (!content) return;
    v->addWidget(content, 1, align);
    // At once, not on the layout's queued show.
    if (box->isVisible()) content->show();
}

bool setFor(QWidget* box, const QString& key, const std::function<QWidget*()>& build, Qt::Alignment align)
{
    static const char* const kKey = "tk.boxContentKey";
    const QVariant built = box->property(kKey);
    if (built.isValid() && built.toString() == key) return false;
    // set leaves this key alone, so after a direct set a setFor with the old key builds nothing.
    box->setProperty(kKey, key);
    set(box, build(), align);
    return true;
}

} // namespace Tallik::Pnv::BoxContent
