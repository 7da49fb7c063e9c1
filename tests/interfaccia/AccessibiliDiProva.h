#pragma once
// What the screen-reader tests look for: an element of the tree Qt's
// accessibility interface builds (the one the AT-SPI bridge publishes), found
// by role and name and pressed through its actions, as a screen reader does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <functional>
#include <string>

#include "interfaccia/AppDiProva.h"

namespace velto::prova {

// The first shown element under `radice` (itself included) that `adatto` accepts.
inline QAccessibleInterface* trovaAccessibile(QAccessibleInterface* radice,
                                              const std::function<bool(QAccessibleInterface*)>& adatto,
                                              int profondita = 0) {
    if (!radice || profondita > 60) return nullptr;
    if (!radice->state().invisible && adatto(radice)) return radice;
    for (int i = 0; i < radice->childCount(); ++i)
        if (QAccessibleInterface* t = trovaAccessibile(radice->child(i), adatto, profondita + 1)) return t;
    return nullptr;
}

inline QAccessibleInterface* accessibile(QWidget* dove, const QString& nome, QAccessible::Role ruolo) {
    if (!dove) return nullptr;
    return trovaAccessibile(QAccessible::queryAccessibleInterface(dove), [&](QAccessibleInterface* i) {
        return i->role() == ruolo && i->text(QAccessible::Name) == nome;
    });
}

// Every shown element under `dove` with a name, "role/name", for a failure's message.
inline std::string nomiAccessibili(QWidget* dove) {
    std::string nomi;
    if (!dove) return nomi;
    trovaAccessibile(QAccessible::queryAccessibleInterface(dove), [&](QAccessibleInterface* i) {
        if (!i->text(QAccessible::Name).isEmpty())
            nomi += std::to_string(i->role()) + "/" + i->text(QAccessible::Name).toStdString() + " ";
        return false;
    });
    return nomi;
}

// The tick named `nome` under `dove()` (the page may rebuild after each
// change, and shows what it rebuilt once its events run) is a check box in the
// state `scelto` reads; its press, then its toggle, turn the choice over as a
// click does, and the tick says so, still the same check box: a screen
// reader goes on following the object it pressed.
inline void spuntaSceglie(const std::function<QWidget*()>& dove, const QString& nome,
                          const std::function<bool()>& scelto) {
    for (const QString& azione : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        aspettaFinche([&] { return accessibile(dove(), nome, QAccessible::CheckBox) != nullptr; });
        QAccessibleInterface* casella = accessibile(dove(), nome, QAccessible::CheckBox);
        ASSERT_NE(casella, nullptr) << nome.toStdString() << " among: " << nomiAccessibili(dove());
        EXPECT_TRUE(casella->state().checkable);
        const bool prima = scelto();
        EXPECT_EQ(casella->state().checked, prima) << nome.toStdString();
        ASSERT_NE(casella->actionInterface(), nullptr) << nome.toStdString();
        ASSERT_TRUE(casella->actionInterface()->actionNames().contains(azione)) << nome.toStdString();
        const QAccessible::Id id = QAccessible::uniqueId(casella);
        casella->actionInterface()->doAction(azione);
        EXPECT_EQ(scelto(), !prima) << nome.toStdString() << " after " << azione.toStdString();
        EXPECT_TRUE(aspettaFinche([&] {
            QAccessibleInterface* dopo = accessibile(dove(), nome, QAccessible::CheckBox);
            return dopo && dopo->state().checked == !prima;
        })) << nome.toStdString();
        QAccessibleInterface* dopo = accessibile(dove(), nome, QAccessible::CheckBox);
        ASSERT_NE(dopo, nullptr) << nome.toStdString();
        EXPECT_EQ(QAccessible::uniqueId(dopo), id) << nome.toStdString() << ": another object after the press";
    }
}

}  // namespace velto::prova
