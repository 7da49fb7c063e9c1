/*
 * Builds the screen shown while the tidy-up runs and redraws it as the engine moves on. The
 * constructor lays out a name and an empty zone per section, then calls segui() to fill the zones;
 * after that, each cambiato signal from the controller calls it again. segui() works out what a
 * section should show, compares it with what it last showed and touches only the sections that
 * differ. A zone holds either a step list or a single sentence, and the member arrays share one
 * index, given by indiceSezione.
 */
#include "interfaccia/Controlli/SchermataLavoro.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/PagineAPassi/ElencoPassi.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/TestiFine.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

namespace {
constexpr std::size_t righePerSezione = 5;
constexpr int larghezzaNome = 150;
}  // namespace

SchermataLavoro::SchermataLavoro(Controlli& c, QWidget* genitore) : QWidget(genitore), c_(c) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const Inchiostri k = inchiostriDi(genitore);
    auto* testa = new QHBoxLayout;
    testa->setSpacing(14);
    testa->addWidget(new Etichetta("Rendi velto", qColore(k.verde), this), 0, Qt::AlignVCenter);
    fila_ = new FilaPuntini(quota(), 30, 6, k.verde, this);
    testa->addWidget(fila_, 0, Qt::AlignVCenter);
    testa->addStretch(1);
    l->addLayout(testa);
    l->addSpacing(12);
    // Nothing to press while the tidy-up works: the keyboard waits on its title, never on the sidebar.
    auto* titolo = new TitoloStretto(titoloAlLavoro, carattere("Bold", 36), tintaVerde, 0.7, this);
    titolo->rendiRaggiungibile();
    l->addWidget(titolo);
    l->addSpacing(18);
    auto* contenuto = new QWidget;
    auto* lc = new QVBoxLayout(contenuto);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    for (Sezione s : tutteLeSezioni) {
        auto* riga = new QHBoxLayout;
        riga->setContentsMargins(0, 16, 0, 16);
        riga->setSpacing(18);
        auto* nome = new TestoTinto(QString::fromUtf8(etichettaSezione(s).data()), carattere("Bold", 17), tintaInchiostro,
                                    false, contenuto);
        nome->setFixedWidth(larghezzaNome);
        riga->addWidget(nome, 0, Qt::AlignTop);
        auto* zona = new QVBoxLayout;
        zona->setContentsMargins(0, 0, 0, 0);
        riga->addLayout(zona, 1);
        zone_[static_cast<std::size_t>(indiceSezione(s))] = zona;
        lc->addLayout(riga);
        if (s != Sezione::prestazioni) lc->addWidget(new Filo(contenuto));
    }
    lc->addStretch(1);
    l->addWidget(new ScorreConSfumatura(contenuto, this), 1);
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    // Must come last: segui() uses fila_ and the zone_ entries, which are null or unset until the
    // code above has run.
    segui();
}

double SchermataLavoro::quota() const { return frazioneFatta(c_.motore().passi()); }

void SchermataLavoro::segui() {
    const MotoreControlli& m = c_.motore();
    fila_->impostaQuota(quota());
    const auto& a = m.servizi().antivirus;
    // The antivirus service can be absent, so both flags test the pointer before reading through
    // it.
    const bool sposto = a && a->punto().sposto;
    // Also true once the final outcome has a security entry, even if no threat is chosen any more.
    const bool spostati = (a && a->trovatiScelti() > 0) || m.riordino().esitoFinale().contains(Sezione::sicurezza);
    for (Sezione s : tutteLeSezioni) {
        const auto i = static_cast<std::size_t>(indiceSezione(s));
        auto passi = passiDellaSezione(m.passi(), s);
        QString testo;
        if (passi.empty())
            testo = QString::fromStdString(s == Sezione::sicurezza ? testoSicurezzaAlLavoro(sposto, spostati) : "Niente da fare");
        // A signal that changes one section leaves the others' widgets alone. The text is compared
        // too, because the security sentence can change while its step list stays empty.
        if (!primaVolta_ && passi == mostrati_[i] && testo == testi_[i]) continue;
        mostrati_[i] = passi;
        testi_[i] = testo;
        // The list moves its lines in place while the run goes on, so the dots keep pulsing.
        if (!passi.empty() && elenchi_[i]) {
            elenchi_[i]->impostaPassi(passi);
            continue;
        }
        QVBoxLayout* zona = zone_[i];
        // takeAt() hands over the layout item without deleting its widget, so both are deleted
        // here.
        while (QLayoutItem* x = zona->takeAt(0)) {
            delete x->widget();
            delete x;
        }
        // The loop has just deleted any old list; a pointer left here would make a later pass call
        // impostaPassi() on a dead widget.
        elenchi_[i] = nullptr;
        QWidget* dentro = zona->parentWidget();
        if (!passi.empty()) {
            elenchi_[i] = new ElencoPassi(passi, righePerSezione, dentro);
            zona->addWidget(elenchi_[i]);
        } else {
            // Green only for the security sentence while the antivirus is moving something; other
            // sentences are grey.
            const bool verde = s == Sezione::sicurezza && sposto;
            zona->addWidget(new TestoTinto(testo, carattere("Medium", 15), verde ? TestoTinto::Tinta(tintaVerde) : tintaGrigio,
                                           false, dentro));
        }
    }
    primaVolta_ = false;
}

}  // namespace velto
