/*
 * Relays the check engine's changes as a Qt signal and ties the engine to the shell. After
 * installation each change is copied into the shared snapshot, while the shell's page actions and
 * summary requests call back into the engine. The section pages are registered last, as builders
 * over the shared instance.
 */
#include "interfaccia/Controlli/Controlli.h"

#include "interfaccia/App/Monitor.h"
#include "interfaccia/App/StatoCondiviso.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/FinestraGrande/FabbricaPagine.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

Controlli& Controlli::condiviso() {
    static auto* c = new Controlli(MotoreControlli::condiviso());   // lives for the whole process
    return *c;
}

// This engine belongs to the object and has no services; motore_ points into proprio_, so proprio_
// must be initialised first.
Controlli::Controlli(QObject* genitore)
    : QObject(genitore), proprio_(std::make_unique<MotoreControlli>(ServiziControlli{})), motore_(proprio_.get()) {
    gettone_ = motore_->osserva([this] { emit cambiato(); });
}

Controlli::Controlli(MotoreControlli& motore, QObject* genitore) : QObject(genitore), motore_(&motore) {
    // The engine tells its observers on the main thread, which is this object's.
    gettone_ = motore_->osserva([this] { emit cambiato(); });
}

// The observer captures this, so it has to be removed before the object goes.
Controlli::~Controlli() { motore_->smettiDiOsservare(gettone_); }

void Controlli::tornaAllInizio(Sezione sezione) {
    motore_->tornaAllInizio(sezione);
    emit sezioneAllInizio(sezione);
}

namespace {

// The check's part of the snapshot the shell's page rules read.
void riportaAlGuscio(const MotoreControlli& m) {
    StatoCondiviso& g = StatoCondiviso::condiviso();
    // Starting from the current snapshot keeps the fields the check doesn't own, such as the
    // antivirus phase.
    StatoLavori s = g.lavori();
    s.fase = m.fase().caso;
    s.tutto = m.tutto();
    s.rifinitura = m.rifinitura();
    s.rifSpazio = m.rifSpazio();
    s.attiva = m.attiva();
    s.ricontrollo = m.ricontrollo().has_value();
    g.impostaLavori(s);
}

DatiRiassunto riassuntoDi(const MotoreControlli& m, Sezione s) {
    DatiRiassunto d;
    d.fase = m.fase().caso;
    d.rifinitura = m.rifinitura();
    d.inCorso = m.attiva() == s;
    // The disk is read only for the space section; if the reading fails, both disk figures stay
    // unset.
    if (s == Sezione::spazio) {
        if (const auto disco = spazioDiscoAvvio()) {
            d.discoLibero = disco->libero;
            d.discoTotale = disco->totale;
        }
        d.byteSceltiSpazio = sommaByteVoci(m.vociScelteSpazio());
    }
    // Without a security result the row levels stay unset, which differs from a result with no
    // rows.
    if (const auto it = m.risultati().find(s); it != m.risultati().end() && s == Sezione::sicurezza) {
        std::vector<LivelloRiga> l;
        for (const auto& r : it->second) l.push_back(r.livello);
        d.righeSicurezza = std::move(l);
    }
    return d;
}

}  // namespace

void installaControlli() {
    Controlli& c = Controlli::condiviso();
    MotoreControlli& m = c.motore();
    // A copy is changed and put back whole, so the other services stay as they were.
    auto servizi = m.servizi();
    servizi.clienteDopo = [](bool registrato) {
        if (registrato) Monitor::condiviso().aggiungiCliente("dopo");
        else Monitor::condiviso().togliCliente("dopo");
    };
    m.impostaServizi(std::move(servizi));
    QObject::connect(&c, &Controlli::cambiato, &c, [&m] { riportaAlGuscio(m); });
    // The signal fires only on later changes, so the state at installation is reported by hand.
    riportaAlGuscio(m);

    StatoCondiviso& g = StatoCondiviso::condiviso();
    g.datiRiassunto = [&m](Sezione s) { return riassuntoDi(m, s); };
    g.azioni.chiudiSpazio = [&m] { m.chiudiSpazio(); };
    g.azioni.chiudiAntivirus = [&m] { m.chiudiAntivirus(); };
    g.azioni.tieniInizioArea = [&m](std::optional<Sezione> s) { m.tieniSoloInizio(s); };
    // The action already installed is moved out first and runs after the check's own step, so
    // neither replaces the other.
    auto apriPrima = std::move(g.azioni.apriPerPagina);
    g.azioni.apriPerPagina = [&m, apriPrima](VoceIndice v) {
        // The choice opens only when an analysis exists, the check isn't already in the space
        // phase, and the section isn't being held on its start page.
        if (v == VoceIndice::spazio && m.analisi() && m.fase().caso != FaseControllo::spazio &&
            !m.inizioArea().contains(Sezione::spazio))
            m.apriSceltaSpazio();
        if (apriPrima) apriPrima(v);
    };

    auto& pagine = FabbricaPagine::condivisa().pagine;
    for (Sezione s : tutteLeSezioni)
        pagine[paginaDellaSezione(s)] = [s](bool, bool) -> QWidget* { return new PaginaSezione(s, Controlli::condiviso()); };
}

}  // namespace velto
