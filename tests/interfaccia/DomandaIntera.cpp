/*
 * Matches the question a button is described by against the text painted under a root view: runs
 * are gathered per view, then checked for clipping and against that view's full words.
 */
#include "DomandaIntera.h"

#include <QLabel>

#include <map>

#include "TestiDisegnati.h"

namespace velto::prova {

std::string domandaNonIntera(QWidget& radice, const QWidget& tasto) {
    const QString domanda = tasto.accessibleDescription().simplified();
    if (domanda.isEmpty()) return "«" + tasto.accessibleName().toStdString() + "» is heard with no question";
    // A view's whole words: a label's text, a drawn text's name.
    const auto intero = [](const QWidget* w) {
        const auto* l = qobject_cast<const QLabel*>(w);
        return (l ? l->text() : w->accessibleName()).simplified();
    };
    // What each view of the question writes on screen, its runs in order.
    std::map<const QWidget*, QString> scritto;
    std::string tagliato;
    for (const TestoDisegnato& t : testiDisegnati(radice)) {
        // Under 8 characters a text could sit in the question by chance, so a 7-character label is
        // skipped.
        if (!t.vista || intero(t.vista).size() < 8 || !domanda.contains(intero(t.vista))) continue;
        scritto[t.vista] += t.testo + u' ';
        // One unit of slack absorbs rounding: ink 100 wide passes with 99 visible, fails with 98.
        if (t.visibile.width() + 1 < t.inchiostro.width() || t.visibile.height() + 1 < t.inchiostro.height())
            tagliato += " «" + t.testo.toStdString() + "» is cut by a view around it;";
    }
    if (scritto.empty()) return "no label shows «" + domanda.toStdString() + "»";
    // Simplifying drops the space added after each run, so wrapped lines still equal the unwrapped
    // words.
    for (const auto& [w, parole] : scritto)
        if (parole.simplified() != intero(w))
            tagliato += " shown «" + parole.simplified().toStdString() + "» of «" + intero(w).toStdString() + "»;";
    return tagliato;
}

}  // namespace velto::prova
