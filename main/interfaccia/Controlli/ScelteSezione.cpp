/*
 * Shows the choices of one report section and keeps them in step with the engine. forma condenses
 * what decides the rows into a string; on each cambiato signal segui compares it with the stored
 * one and either rebuilds everything through costruisci or just moves the dots of the existing
 * rows. costruisci hands an empty column to the builder of its section. A tap changes the engine's
 * sets and not the row, whose dot moves when segui reads those sets back.
 */
#include "interfaccia/Controlli/ScelteSezione.h"

#include <QVBoxLayout>

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/ElencoRighe.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Controlli/TastoSemplice.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/Resoconto.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

// Asked again in forma and in the builder, so a change in the answer adds or removes the button at
// the next cambiato signal. Both hooks may be empty and are tested before each call.
std::function<bool()> ScelteSezione::claudeAperto;
std::function<void()> ScelteSezione::apriClaude;

namespace {

QString q(const std::string& s) { return testoQt(s); }

// The rows under the headline that counts them: the same items, none kept out or of a grade the page does not list.
std::vector<VoceSpazio> consigliate(const MotoreControlli& m) { return m.spazio().vociConsigliate(); }

// Returns a copy, and an empty list when the check has no results for the section, so callers need
// no test of their own.
std::vector<RigaRisultato> righeDi(const MotoreControlli& m, Sezione s) {
    const auto it = m.giro().risultati().find(s);
    return it == m.giro().risultati().end() ? std::vector<RigaRisultato>{} : it->second;
}

// A group counts as chosen only when all of its items are: two chosen out of three give false. An
// empty group gives true.
bool gruppoScelto(const MotoreControlli& m, const std::vector<VoceSpazio>& voci) {
    for (const VoceSpazio& v : voci)
        if (!m.spazio().scelteSpazio().contains(v.id)) return false;
    return true;
}

// The caption of the choices: grey, wrapping as far as the width asks, so a
// narrow window never cuts it.
constexpr double misuraDidascalia = 12;   // the kit's caption size

QWidget* didascalia(const QString& testo, QWidget* genitore) {
    return new TestoTinto(testo, carattere("Medium", misuraDidascalia), tintaGrigio, true, genitore);
}

QVBoxLayout* colonna(QVBoxLayout* l, int spazio) {
    auto* c = new QVBoxLayout;
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(spazio);
    l->addLayout(c);
    return c;
}

}  // namespace

ScelteSezione::ScelteSezione(Sezione sez, Controlli& c, QWidget* genitore) : QWidget(genitore), sez_(sez), c_(c) {
    setObjectName(QString("scelte|") + q(std::string(nomeSezione(sez))));
    // The layout must exist before costruisci runs, since that method adds the content through
    // layout().
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    costruisci();
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
}

// For the space section, items a and b of group G, two more items to choose and full access give
// "a|G|b|G|2+". Anything that makes a row, a caption or a button appear or vanish has to leave its
// mark here, or segui will keep the old widgets.
std::string ScelteSezione::forma() const {
    const MotoreControlli& m = c_.motore();
    std::string f;
    switch (sez_) {
        case Sezione::spazio:
            for (const VoceSpazio& v : consigliate(m)) f += v.id + "|" + v.gruppo + "|";
            f += std::to_string(vociDaScegliere(m.spazio().analisi()));
            // With no analysis neither sign is written, so the arrival of one changes the string
            // even if the rest stays equal.
            if (m.spazio().analisi()) f += m.spazio().analisi()->accessoCompleto ? "+" : "-";
            break;
        case Sezione::sicurezza:
            for (const RigaRisultato& r : righeDi(m, sez_)) f += r.id + "|";
            break;
        case Sezione::prestazioni:
            for (const Proposta& p : m.riordino().proposte()) f += p.id + "|";
            for (const RigaRisultato& r : righeDi(m, sez_)) f += r.id + "|";
            f += claudeAperto && claudeAperto() ? "claude" : "";
            break;
    }
    return f;
}

void ScelteSezione::segui() {
    if (forma() != forma_) return costruisci();
    // Only the choices moved: the rows' dots follow them in place.
    const MotoreControlli& m = c_.motore();
    // The object name is the key that the builders gave each row: the proposal's id for
    // performance, the group's name for space. Renaming rows there without changing this lookup
    // would leave their dots still.
    for (RigaPallino* r : contenuto_->findChildren<RigaPallino*>()) {
        const std::string chiave = r->objectName().toStdString();
        if (sez_ == Sezione::prestazioni) {
            r->impostaScelto(m.riordino().scelteApp().contains(chiave));
        } else {
            // The groups are made again with the same call that built the rows, so the names match
            // and the items in each group are the current ones.
            for (const GruppoPesato& g : gruppiPerPeso(consigliate(m), true))
                if (g.nome == chiave) r->impostaScelto(gruppoScelto(m, g.voci));
        }
    }
}

// Serves both the first build, when contenuto_ is null, and later ones. The old content is set
// aside before the new is made but is still needed at the end, where conservaCaselle compares the
// two.
void ScelteSezione::costruisci() {
    forma_ = forma();
    QWidget* vecchio = scartaContenuto(contenuto_);   // a row may be the one whose tap got us here
    // Widgets made below with this as parent, or with none, pass to contenuto_ as soon as they
    // enter its layout. That is what lets segui find the rows there and lets the next rebuild
    // discard them together.
    contenuto_ = new QWidget;
    auto* l = new QVBoxLayout(contenuto_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    if (sez_ == Sezione::spazio) spazio(l);
    else if (sez_ == Sezione::sicurezza) sicurezza(l);
    else prestazioni(l);
    layout()->addWidget(contenuto_);
    // In the Tab chain where the report shows it, the keyboard on the same row when it had one.
    conservaCaselle(vecchio, contenuto_);
}

void ScelteSezione::spazio(QVBoxLayout* l) {
    const MotoreControlli& m = c_.motore();
    const auto gruppi = gruppiPerPeso(consigliate(m), true);
    if (!gruppi.empty()) {
        QVBoxLayout* righe = colonna(l, 2);
        // The groups' figures add up, as printed, to the headline's.
        std::vector<std::int64_t> parti;
        for (const GruppoPesato& g : gruppi) parti.push_back(g.byte);
        const auto cifre = testiDelleParti(m.spazio().byteConsigliati(), parti);
        for (std::size_t i = 0; i < gruppi.size(); ++i) {
            const GruppoPesato& g = gruppi[i];
            // The ids are copied into the tap's closure because the groups are local to this
            // method and are gone by the time someone taps.
            std::vector<std::string> ids;
            for (const VoceSpazio& v : g.voci) ids.push_back(v.id);
            auto* r = new RigaPallino(gruppoScelto(m, g.voci), q(g.nome), q(cifre[i]), [this, ids] {
                MotoreControlli& mc = c_.motore();
                // The state is read from the engine at the tap, not from the dot. If two of three
                // items are chosen, the tap chooses all three; the next tap, finding them all
                // chosen, clears them.
                bool tutte = true;
                for (const auto& id : ids) tutte = tutte && mc.spazio().scelteSpazio().contains(id);
                mc.spazio().scegliVoci(ids, !tutte);
            });
            r->setObjectName(q(g.nome));
            segnaRiga(r, listaConsigliati, g.byte);
            segnaCifraRiga(r, q(cifre[i]));
            righe->addWidget(r);
        }
        l->addWidget(didascalia(q(fraseDoveVannoLeRighe(gruppi)), this));
    } else {
        l->addWidget(didascalia("Niente da togliere senza chiederti: il resto lo scegli tu.", this));
    }
    if (const int altre = vociDaScegliere(m.spazio().analisi()); altre >= 1) {
        auto* t = new TastoSemplice(q(testoVediTutto(altre)), this);
        connect(t, &QAbstractButton::clicked, this, [this] { c_.motore().spazio().apriSceltaSpazio(); });
        l->addWidget(t, 0, Qt::AlignLeft);
    }
    // Shown only when an analysis exists and ran without full access; while there is no analysis
    // there is no figure to give.
    if (m.spazio().analisi() && !m.spazio().analisi()->accessoCompleto) {
        auto* r = new ElencoRighe(this);
        r->impostaRighe({RigaRisultato::nuova("Non vedo senza accesso", testoByte(byteNonVisti(*m.spazio().analisi())),
                                              LivelloRiga::attenzione)});
        l->addWidget(r);
    }
}

void ScelteSezione::sicurezza(QVBoxLayout* l) {
    // One copy of the rows feeds both the list and the note below it, so the two cannot disagree
    // within a build.
    const auto righe = righeDi(c_.motore(), sez_);
    auto* elenco = new ElencoRighe(this);
    elenco->impostaRighe(righe);
    l->addWidget(elenco);
    // The threats the scan found, each one a choice of its own (nothing without findings).
    l->addWidget(new MinacceNelResoconto(c_, StatoAntivirusOsservato::condiviso(), this));
    switch (notaSicurezza(righe)) {
        case NotaSicurezza::firewall: {
            auto* nota = new QWidget(this);
            auto* n = new QVBoxLayout(nota);
            n->setContentsMargins(0, 4, 0, 0);
            n->setSpacing(8);
            // No settings pane of the system is offered here: the firewall is the
            // administrator's to switch on, and the note says so.
            n->addWidget(didascalia(testoNotaFirewallPerQuestoUtente(), nota));
            l->addWidget(nota);
            break;
        }
        case NotaSicurezza::protezioniAPosto:
            l->addWidget(didascalia("Niente da fare: le protezioni sono a posto.", this));
            break;
        case NotaSicurezza::nessuna: break;
    }
}

void ScelteSezione::prestazioni(QVBoxLayout* l) {
    const MotoreControlli& m = c_.motore();
    if (!m.riordino().proposte().empty()) {
        QVBoxLayout* righe = colonna(l, 2);
        for (const Proposta& p : m.riordino().proposte()) {
            auto* r = new RigaPallino(m.riordino().scelteApp().contains(p.id), q(titoloProposta(p)), q(p.dettaglio), [this, id = p.id] {
                MotoreControlli& mc = c_.motore();
                // Flips the choice as the engine holds it at the tap. The id is captured by value,
                // since the proposal it came from may be replaced before then.
                mc.riordino().sceltaApp(id, !mc.riordino().scelteApp().contains(id));
            });
            r->setObjectName(q(p.id));
            righe->addWidget(r);
        }
    } else {
        l->addWidget(didascalia("Niente da alleggerire: nessuna app in secondo piano pesa.", this));
    }
    // Of the results only the rows that ask for attention are listed; if there are none, the list
    // is not created at all, so it leaves no gap.
    std::vector<RigaRisultato> attenzione;
    for (const RigaRisultato& r : righeDi(m, sez_))
        if (r.livello == LivelloRiga::attenzione) attenzione.push_back(r);
    if (!attenzione.empty()) {
        auto* elenco = new ElencoRighe(this);
        elenco->impostaRighe(attenzione);
        l->addWidget(elenco);
    }
    // The same condition as in forma: the two must change together, or the button would not appear
    // or go away on a signal.
    if (claudeAperto && claudeAperto()) {
        auto* t = new TastoSemplice("Alleggerisci Claude ›", this);
        t->setContentsMargins(0, 2, 0, 0);
        connect(t, &QAbstractButton::clicked, this, [] {
            if (apriClaude) apriClaude();
        });
        l->addWidget(t, 0, Qt::AlignLeft);
    }
}

}  // namespace velto
