/*
 * Keeps one shared list of guarded pointers, which turn null when their widget is destroyed; the
 * list owns no window. Null entries stay until the next call here sweeps them out, and the order
 * of registration is kept throughout.
 */
#include "core/WindowRegistry.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

std::vector<QPointer<QWidget>>& List() {
    static std::vector<QPointer<QWidget>> list;
    return list;
}

void Prune() {
    auto& l = List();
    l.erase(
        std::remove_if(l.begin(), l.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
        l.end());
}

} // namespace

namespace WindowRegistry {

void Register(QWidget* window) {
    if (!window) return;
    Prune();
    auto& l = List();
    // A repeated window keeps its first place in the order.
    if (std::any_of(l.begin(), l.end(), [&](const QPointer<QWidget>& w) { return w == window; }))
        return;
    l.emplace_back(window);
}

void Unregister(QWidget* window) {
    auto& l = List();
    // A null argument removes just the dead entries.
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
            l.end());
}

QList<QWidget*> Windows() {
    Prune();
    QList<QWidget*> out;
    for (const auto& w : List())
        out.append(w.data());
    return out;
}

QWidget* FindByName(const QString& name) {
    Prune();
    const auto& l = List();
    // Walks backwards, so of two windows sharing a name the later one is found.
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (!it->isNull() && (*it)->objectName() == name) return it->data();
    return nullptr;
}

} // namespace WindowRegistry
