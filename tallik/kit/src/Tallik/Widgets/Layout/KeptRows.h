#pragma once
// Tallik::Widgets::KeptRows: the rows of a list that a screen brings up to date in place. Each row
// is kept, by its key, while the list still wants a row of that key, and made anew otherwise, so a
// hover, a press or an animation in a kept row goes on; kept rows move to their new places, rows no
// longer wanted are hidden at once and deleted on the next turn of the event loop (the handler of
// a control of one may be on the stack), as children of the list still. GUI thread.
#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Tallik::Widgets {

template <class Key>
class KeptRows {
public:
    struct Wanted {
        Key key;
        std::function<QWidget*()> make;
    };

    // Lays the wanted rows out in l, in order, from index from on; the rows in that order.
    std::vector<QWidget*> place(QBoxLayout* l, std::vector<Wanted> wanted, int from = 0)
    {
        return placeIn(l, std::move(wanted), from);
    }
    // The same in another layout that inserts a widget at an index (FlowLayout).
    template <class Layout>
    std::vector<QWidget*> placeIn(Layout* l, std::vector<Wanted> wanted, int from = 0)
    {
        std::vector<Row> old = std::move(m_rows);
        m_rows.clear();
        std::vector<QWidget*> out;
        std::vector<bool> made;
        for (Wanted& w : wanted) {
            auto kept = std::find_if(old.begin(), old.end(), [&](const Row& r) { return r.widget && r.key == w.key; });
            QWidget* widget = kept != old.end() ? std::exchange(kept->widget, nullptr).data() : w.make();
            made.push_back(kept == old.end());
            m_rows.push_back({std::move(w.key), widget});
            out.push_back(widget);
        }
        // A row that goes stays its list's child until deleted: it never outlives what it shows.
        for (Row& r : old) {
            if (!r.widget) continue;
            l->removeWidget(r.widget);
            r.widget->hide();
            r.widget->deleteLater();
        }
        const bool shown = l->parentWidget() && l->parentWidget()->isVisible();
        for (size_t i = 0; i < out.size(); ++i) {
            const int at = from + static_cast<int>(i);
            if (l->indexOf(out[i]) != at) {
                l->removeWidget(out[i]);
                l->insertWidget(at, out[i]);
            }
            // At once, not on the next turn of the loop as a layout would.
            if (made[i] && shown) out[i]->show();
        }
        return out;
    }
    // The same for a list whose rows stand at the top over a closing stretch: the rows go above
    // it, and the stretch is put back under them.
    std::vector<QWidget*> placeOverStretch(QBoxLayout* l, std::vector<Wanted> wanted)
    {
        if (QLayoutItem* last = l->count() ? l->itemAt(l->count() - 1) : nullptr; last && last->spacerItem())
            delete l->takeAt(l->count() - 1);
        std::vector<QWidget*> out = place(l, std::move(wanted));
        l->addStretch(1);
        return out;
    }
    // Forgets the rows (their layout went with its widgets).
    void forget() { m_rows.clear(); }

private:
    struct Row {
        Key key;
        QPointer<QWidget> widget;
    };
    std::vector<Row> m_rows;
};

} // namespace Tallik::Widgets
