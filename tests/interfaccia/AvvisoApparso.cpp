/*
 * Checks an alert pill through Qt's accessibility interfaces and returns each broken rule as a
 * defect under the alert's title. The listener must exist before the pill is shown, since it
 * collects announcements through a global hook, and the check later counts those for the window it
 * is given. Only a window with no interface ends the check early; other defects add up.
 */
#include "AvvisoApparso.h"

#include <QAccessible>

#include <algorithm>

#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto::prova {

// The hook holds one listener: a second one takes the first one's place, and the destruction of
// either clears it. It captures this object, so it must not outlive it.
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
        // Each part is looked for separately, so their order in the name is free. A part that
        // comes out empty is contained in any name.
        for (const std::string& parole : {a.titolo, a.testo})
            if (!nome.contains(nomeQt(parole).trimmed()))
                difetto("its " + chi + "'s name \"" + nome.toStdString() + "\" leaves out \"" + parole + "\"");
    };
    // A reader speaks the notification that shows by its name: a card without one is heard as nothing.
    QAccessibleInterface* carta = QAccessible::queryAccessibleInterface(finestra.pillola());
    if (!carta || carta->role() != QAccessible::Notification) difetto("its card is not a notification");
    else leParole(*carta, "card");
    // Said once: a reader entering the pill (F6) speaks each named element
    // around the button it lands on, and words on two of them are heard twice.
    const QString titolo = nomeQt(a.titolo).trimmed();
    std::vector<std::string> conLeParole;
    // Climbs from the action button through its accessible parents. The window is counted before
    // the loop stops at it; its parent widget is not.
    for (QAccessibleInterface* x = QAccessible::queryAccessibleInterface(finestra.pillola()->tastoAzione());
         x && x->object() != finestra.parentWidget(); x = x->parent()) {
        if (x->text(QAccessible::Name).contains(titolo))
            conLeParole.push_back(std::to_string(x->role()) + " \"" + x->text(QAccessible::Name).toStdString() + "\"");
        if (x->object() == &finestra) break;
    }
    // A card and a button both carrying the title make two, a defect. Zero is left to the card's
    // own check above.
    if (conLeParole.size() > 1) {
        std::string chi;
        for (const std::string& c : conLeParole) chi += (chi.empty() ? "" : ", ") + c;
        difetto("its words name " + std::to_string(conLeParole.size()) + " elements, each heard: " + chi);
    }
    // Counts since the last dimentica(), so a reused listener must be cleared before each alert.
    // Entries for destroyed windows turn null and cannot match.
    const auto volte = std::count(ascolto.annunciati().begin(), ascolto.annunciati().end(), &finestra);
    if (volte != 1) difetto("it was told " + std::to_string(volte) + " times as it appeared, not once");
    return difetti;
}

}  // namespace velto::prova
