/*
 * Checks childOf() and childrenOf(), which find children by class even where the class has no
 * meta-object of its own. SetUp() builds a small tree in which several widgets share the name
 * "box", and the tests compare lookups with the members that point into it. For classes with a
 * meta-object the results have to equal those of Qt's findChildren().
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>

#include <memory>

using namespace Tallik::Widgets;

namespace {

// Classes without a meta-object of their own: theirs is QWidget's, QLabel's or QObject's.
class PlainBox : public QWidget {
public:
    using QWidget::QWidget;
};
class OtherBox : public QWidget {
public:
    using QWidget::QWidget;
};
class PlainLabel : public QLabel {
public:
    using QLabel::QLabel;
};
class PlainObject : public QObject {
public:
    using QObject::QObject;
};

// The tests rest on this: a Q_OBJECT in PlainBox would give it a meta-object, and they would no
// longer cover the case they are for.
static_assert(!QtPrivate::HasQ_OBJECT_Macro<PlainBox>::Value && QtPrivate::HasQ_OBJECT_Macro<QLabel>::Value);

// Creates a named child that its parent owns. Widget constructors take a QWidget* parent, so the
// parent is cast down unchecked: it has to be a widget when T is one. if constexpr drops the other
// branch, which would not compile for a widget class.
template <class T>
T* made(QObject* parent, const char* name)
{
    T* t;
    if constexpr (std::is_base_of_v<QWidget, T>)
        t = new T(static_cast<QWidget*>(parent));
    else
        t = new T(parent);
    t->setObjectName(name);
    return t;
}

class ChildLookupTest : public KitFixture {
protected:
    // root: label "label", box "box" (inner "inner" (plainLabel "deep")), widget "box", other "box",
    // object "object".
    void SetUp() override
    {
        KitFixture::SetUp();
        holder = std::make_unique<QWidget>();
        label = made<QLabel>(&root(), "label");
        box = made<PlainBox>(&root(), "box");
        inner = made<PlainBox>(box, "inner");
        deep = made<PlainLabel>(inner, "deep");
        // A decoy: a search by meta-object alone would take this plain widget for a PlainBox,
        // whose meta-object is QWidget's.
        made<QWidget>(&root(), "box");
        other = made<OtherBox>(&root(), "box");
        object = made<PlainObject>(&root(), "object");
    }
    void TearDown() override
    {
        // Deletes the whole tree while the base fixture is still set up; the raw pointers below
        // dangle from here on.
        holder.reset();
        KitFixture::TearDown();
    }
    QWidget& root() { return *holder; }

    std::unique_ptr<QWidget> holder;
    QLabel* label = nullptr;
    PlainBox* box = nullptr;
    PlainBox* inner = nullptr;
    PlainLabel* deep = nullptr;
    OtherBox* other = nullptr;
    PlainObject* object = nullptr;
};

TEST_F(ChildLookupTest, ChildrenOfAClassWithoutAMetaObjectAreOnlyItsOwn)
{
    struct Case {
        const char* what;
        QString name;
        Qt::FindChildOptions options;
        QList<PlainBox*> boxes;
    };
    const QList<Case> cases = {
        {"every one, at any depth", QString(), Qt::FindChildrenRecursively, {box, inner}},
        {"by name", "box", Qt::FindChildrenRecursively, {box}},
        {"by a deeper one's name", "inner", Qt::FindChildrenRecursively, {inner}},
        {"direct children only", QString(), Qt::FindDirectChildrenOnly, {box}},
        {"a deeper one's name among the direct children", "inner", Qt::FindDirectChildrenOnly, {}},
        {"a name no box has", "label", Qt::FindChildrenRecursively, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(childrenOf<PlainBox>(&root(), c.name, c.options), c.boxes) << c.what;
        // value(0) is null for an empty list, so the same table covers lookups that find nothing.
        EXPECT_EQ(childOf<PlainBox>(&root(), c.name, c.options), c.boxes.value(0)) << c.what;
    }
    EXPECT_EQ(childrenOf<OtherBox>(root(), "box"), QList<OtherBox*>{other});
    EXPECT_EQ(childrenOf<PlainLabel>(root()), QList<PlainLabel*>{deep});
    EXPECT_EQ(childrenOf<PlainObject>(root()), QList<PlainObject*>{object}) << "one that is no widget";
    // The start is not its own child: inner is a PlainBox but has only a label below it.
    EXPECT_EQ(childOf<PlainBox>(inner), nullptr);
}

TEST_F(ChildLookupTest, AClassWithItsOwnMetaObjectIsLookedUpAsQtDoes)
{
    EXPECT_EQ(childrenOf<QLabel>(root()), (QList<QLabel*>{label, deep})) << "subclasses too";
    EXPECT_EQ(childrenOf<QLabel>(root()), root().findChildren<QLabel*>());
    EXPECT_EQ(childrenOf<QWidget>(root(), "box", Qt::FindDirectChildrenOnly),
              root().findChildren<QWidget*>("box", Qt::FindDirectChildrenOnly));
    EXPECT_EQ(childOf<QLabel>(root(), "deep"), deep);
    EXPECT_EQ(childOf<QLabel>(root(), "deep", Qt::FindDirectChildrenOnly), nullptr);
}

TEST_F(ChildLookupTest, TheFirstChildIsADirectOneBeforeOnesFurtherDown)
{
    // findChild's order: a direct child made after a deeper one still comes first.
    QWidget top;
    auto* holder = made<QWidget>(&top, "holder");
    // Made first and nested, this one would win in a plain depth-first walk.
    made<PlainBox>(holder, "x");
    auto* direct = made<PlainBox>(&top, "x");
    EXPECT_EQ(childOf<PlainBox>(&top, "x"), direct);
    EXPECT_EQ(childOf<PlainBox>(top), direct);
    EXPECT_EQ(childrenOf<PlainBox>(top).size(), 2);
}

} // namespace
