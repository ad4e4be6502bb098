#pragma once

// Control arrays: indexed controls built from the widgets of a form named Base_N, holes
// allowed, with the enabling strings and the connection of a signal of every element.

#include "platform/vb/ErrObject.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace forms {

namespace detail {
[[noreturn]] void RaiseMissingElement(int index);
// Descendants of form named baseName_N (N a decimal number 0..32767), by index.
QMap<int, QObject*> FindElements(QWidget* form, const QString& baseName);
}  // namespace detail

// Indexed controls, holes allowed. Built from the widgets of a form named Base_0, Base_1 ...
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    // Finds the descendants of form named baseName_0, baseName_1, ... of type T.
    ControlArray(QWidget* form, const QString& baseName)
    {
        const QMap<int, QObject*> found = detail::FindElements(form, baseName);
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (T* w = qobject_cast<T*>(it.value()))
                items_.insert(it.key(), QPointer<T>(w));
    }
    // The same elements seen as a base class (TextBox as QLineEdit, QPushButton as
    // QAbstractButton), so a helper can take the arrays of any window; holes stay holes.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        ControlArray(const ControlArray<U>& other)
    {
        for (int index : other.Indices())
            if (other.Exists(index))
                items_.insert(index, QPointer<T>(other(index)));
    }

    // Raises 340, the runtime's missing control array element, when missing (or destroyed).
    T* operator()(int index) const
    {
        auto it = items_.constFind(index);
        if (it == items_.cend() || it.value().isNull())
            detail::RaiseMissingElement(index);
        return it.value().data();
    }
    bool Exists(int index) const
    {
        auto it = items_.constFind(index);
        return it != items_.cend() && !it.value().isNull();
    }
    bool IsEmpty() const { return items_.isEmpty(); }
    int LBound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
    int UBound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
    int Count() const { return int(items_.size()); }
    QList<int> Indices() const { return items_.keys(); }  // ascending

    // Adds or replaces an element (forms that build their controls in code).
    void Add(int index, T* widget)
    {
        if (index < 0 || index > 32767 || !widget)
            vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
        items_.insert(index, QPointer<T>(widget));
    }
    void Remove(int index) { items_.remove(index); }
    int IndexOf(const QObject* widget) const
    {  // -1 when not an element
        if (!widget)
            return -1;
        for (auto it = items_.cbegin(); it != items_.cend(); ++it)
            if (it.value().data() == widget)
                return it.key();
        return -1;
    }
    QList<T*> Elements() const
    {  // in index order, destroyed ones skipped
        QList<T*> out;
        for (const auto& p : items_)
            if (p)
                out.append(p.data());
        return out;
    }

private:
    QMap<int, QPointer<T>> items_;
};

// Enabling strings: leading and trailing blanks are dropped; the character at position i
// (from 1) governs the element of index i - 1: "1" enables it, "0" disables it, any other
// character leaves it unchanged. Positions without an element, and elements past the
// end of the string, are left alone.
template <class T>
void ApplyEnabledString(const ControlArray<T>& array, const QString& flags)
{
    const QString mask = flags.trimmed();
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if ((c == u'1' || c == u'0') && array.Exists(i))
            array(i)->setEnabled(c == u'1');
    }
}

// Connects a signal of every element to a handler that receives the element's index
// first, then the signal's arguments when it takes them: f(int index, args...) or f(int).
template <class T, class Signal, class F>
void ConnectArray(const ControlArray<T>& array, Signal signal, QObject* context, F f)
{
    for (int index : array.Indices()) {
        QObject::connect(array(index), signal, context, [f, index](auto&&... args) {
            if constexpr (std::is_invocable_v<F&, int, decltype(args)...>)
                f(index, std::forward<decltype(args)>(args)...);
            else
                f(index);
        });
    }
}

}  // namespace forms
