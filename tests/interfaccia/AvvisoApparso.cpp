#include "AvvisoApparso.h"

#include <QAccessible>

#include <algorithm>

#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto::prova {

AscoltoAvvisi::AscoltoAvvisi() {
    avvisoAnnunciato = [this](CorniceAvviso* c) { annunciati_.emplace_back(c); };
}

AscoltoAvvisi::~AscoltoAvvisi() { avvisoAnnunciato = nullptr; }

std::vector<DifettoTab> difettiDellAvvisoApparso(CorniceAvviso& finestra, const AvvisoVisibile& a,
                                                 const AscoltoAvvisi& ascolto) {
    std::vector<DifettoTab> difetti;
    const auto difetto = [&](const std::string& cosa) { difetti.push_back({"avviso", a.titolo, cosa}); };
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&finestra);
    if (!i) {
        difetto("its window has no accessible interface");
        return difetti;
    }
    if (i->role() != QAccessible::AlertMessage)
        difetto("its window's role is " + std::to_string(i->role()) + ", not an alert");
    const auto leParole = [&](QAccessibleInterface& dove, const std::string& chi) {
        const QString nome = dove.text(QAccessible::Name);
        for (const std::string& parole : {a.titolo, a.testo})
            if (!nome.contains(nomeQt(parole).trimmed()))
                difetto("its " + chi + "'s name \"" + nome.toStdString() + "\" leaves out \"" + parole + "\"");
    };
    leParole(*i, "window");
    // A reader speaks the notification that shows by its name: a card without one is heard as nothing.
    QAccessibleInterface* carta = QAccessible::queryAccessibleInterface(finestra.pillola());
    if (!carta || carta->role() != QAccessible::Notification) difetto("its card is not a notification");
    else leParole(*carta, "card");
    const auto volte = std::count(ascolto.annunciati().begin(), ascolto.annunciati().end(), &finestra);
    if (volte != 1) difetto("it was told " + std::to_string(volte) + " times as it appeared, not once");
    return difetti;
}

}  // namespace velto::prova
