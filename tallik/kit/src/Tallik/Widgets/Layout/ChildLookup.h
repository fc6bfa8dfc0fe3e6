#pragma once
// Typed child lookup that holds for classes without a meta-object of their own. QObject::findChild
// and findChildren match by meta-object; a class without Q_OBJECT shares its Qt base's, so they
// would hand back every widget of that base as the derived type. childOf and childrenOf take
// findChild's and findChildren's arguments and order: for a class with its own meta-object they
// are those calls, for any other they walk the children of its widest Qt base with dynamic_cast.
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace Tallik::Widgets {

namespace ChildLookupDetail {
template <class T>
inline constexpr bool hasOwnMetaObject = QtPrivate::HasQ_OBJECT_Macro<std::remove_cv_t<T>>::Value;
// What the walk lists and casts from: every widget, or every object for a class that is no widget.
template <class T>
using WalkBase = std::conditional_t<std::is_base_of_v<QWidget, T>, QWidget, QObject>;
// The object a holder names: a reference, or a smart pointer (unique_ptr, QPointer).
inline const QObject* objectOf(const QObject& o)
{
    return &o;
}
template <class Pointer>
auto objectOf(const Pointer& p) -> decltype(static_cast<const QObject*>(p.get()))
{
    return p.get();
}
} // namespace ChildLookupDetail

// The children of parent of class T named name (a null name: any), as findChildren lists them.
template <class T>
QList<T*> childrenOf(const QObject* parent, const QString& name = QString(),
                     Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    if constexpr (ChildLookupDetail::hasOwnMetaObject<T>) {
        return parent->findChildren<T*>(name, options);
    } else {
        QList<T*> out;
        for (auto* c : parent->findChildren<ChildLookupDetail::WalkBase<T>*>(name, options))
            if (auto* t = dynamic_cast<T*>(c)) out.append(t);
        return out;
    }
}

template <class T>
QList<T*> childrenOf(const QObject* parent, Qt::FindChildOptions options)
{
    return childrenOf<T>(parent, QString(), options);
}

// The first child of parent of class T named name (a null name: any), as findChild finds it: the
// direct children first, then each child's own in turn; null when there is none.
template <class T>
T* childOf(const QObject* parent, const QString& name = QString(),
           Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    if constexpr (ChildLookupDetail::hasOwnMetaObject<T>) {
        return parent->findChild<T*>(name, options);
    } else {
        for (auto* c : parent->findChildren<ChildLookupDetail::WalkBase<T>*>(name, Qt::FindDirectChildrenOnly))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        if (options & Qt::FindChildrenRecursively)
            for (QObject* c : parent->children())
                if (T* t = childOf<T>(c, name, options)) return t;
        return nullptr;
    }
}

template <class T>
T* childOf(const QObject* parent, Qt::FindChildOptions options)
{
    return childOf<T>(parent, QString(), options);
}

// The same over an object held by reference or by a smart pointer.
template <class T, class Holder, class... Args>
auto childrenOf(const Holder& parent, Args&&... args) -> decltype(ChildLookupDetail::objectOf(parent), QList<T*>())
{
    return childrenOf<T>(ChildLookupDetail::objectOf(parent), std::forward<Args>(args)...);
}

template <class T, class Holder, class... Args>
auto childOf(const Holder& parent, Args&&... args)
    -> decltype(ChildLookupDetail::objectOf(parent), static_cast<T*>(nullptr))
{
    return childOf<T>(ChildLookupDetail::objectOf(parent), std::forward<Args>(args)...);
}

} // namespace Tallik::Widgets
