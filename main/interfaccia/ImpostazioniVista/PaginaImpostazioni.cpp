/*
 * Builds the settings page as one scrolled column of sections and keeps it in step with the
 * application's shared objects. Their change signals lead to ricostruisci, which compares a text
 * fingerprint made by forma with the last one. If they are equal, the existing rows are updated in
 * place, found by their titles; otherwise the column is built again, with scroll position and
 * keyboard focus carried over. A switch acts on the shared object or setting, not on its own row,
 * and the row changes when that change is reported back. Settings written by key arrive through an
 * observer that the destructor removes.
 */
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <set>

#include "interfaccia/ImpostazioniVista/AggiornaRegoleOra.h"
#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Condivisi/PannelloAvvisi.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/Condivisi/PostaAvvisi.h"
#include "interfaccia/ImpostazioniVista/SceltaAspetto.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/ImpostazioniVista/VolumePuntini.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

constexpr double larghezzaStato = 92;
// Shared by the notes, the update button and the volume line, so they all start at the same
// distance from the edge.
constexpr int rientro = 25;
constexpr int larghezzaMassima = 560;

QString q(const std::string& s) { return testoQt(s); }

// A widget's content moved 25 points in from the leading edge.
QWidget* rientrato(QWidget* w) {
    // The layout makes the wrapper the parent of the widget, so the caller places and names only
    // the wrapper.
    auto* fuori = new QWidget;
    auto* l = new QHBoxLayout(fuori);
    l->setContentsMargins(rientro, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(w, 1);
    return fuori;
}

QWidget* nota(const QString& testo, double punti = 12) {
    auto* t = new TestoTinto(testo, carattere("Medium", punti), tintaGrigio, true);
    return rientrato(t);
}

// What a switch row shows at one moment: ticked or not, its state word and that word's colour.
// With disponibile false the row is disabled and its word gets no fixed width.
struct StatoRiga {
    bool scelto;
    QString parola;
    Colore colore;
    bool disponibile = true;
};

StatoRiga acceso(bool si, const Inchiostri& k, const char* on = "acceso", const char* off = "spento") {
    return si ? StatoRiga{true, on, k.verde} : StatoRiga{false, off, k.segnale};
}

RigaPallino* riga(const QString& titolo, const StatoRiga& s, std::function<void()> azione,
                  std::function<void()> prova = {}) {
    auto* r = new RigaPallino(s.scelto, titolo, s.parola, std::move(azione), qColore(s.colore),
                              s.disponibile ? std::optional<double>(larghezzaStato) : std::nullopt, std::move(prova));
    // The title doubles as the key by which aggiornaInPosto finds the row's state again. A title
    // reworded here but not in statoDellaRiga would leave the row grey and unticked.
    r->setObjectName(titolo);
    r->setEnabled(s.disponibile);
    interruttore(r);
    return r;
}

// Returns the section's widget and, through corpo, the layout the caller goes on filling below the
// heading.
QWidget* sezione(const QString& titolo, QVBoxLayout** corpo) {
    QWidget* w = colonna(6, corpo);
    auto* e = new Etichetta(titolo);
    (*corpo)->addWidget(e);
    (*corpo)->addSpacing(4);
    return w;
}

StatoRiga statoAccesso(Sentinella::Accesso a, const Inchiostri& k) {
    switch (a) {
        case Sentinella::Accesso::si: return {true, "acceso", k.verde};
        case Sentinella::Accesso::no: return {false, "spento", k.segnale};
        case Sentinella::Accesso::daApprovare: return {false, "da approvare", k.segnale};
        case Sentinella::Accesso::nonInstallata: break;
    }
    // Reached when Velto is not installed: the row turns grey and cannot be pressed, since there
    // is nothing to switch.
    return {false, soloSeInstallata, k.grigio, false};
}

StatoRiga statoAiutante(AiutanteDiSistema::Stato s, const Inchiostri& k) {
    switch (s) {
        case AiutanteDiSistema::Stato::approvato: return {true, "approvato", k.verde};
        case AiutanteDiSistema::Stato::daApprovare: return {false, "da approvare", k.segnale};
        case AiutanteDiSistema::Stato::spento: return {false, "spento", k.segnale};
        // Nothing to press: only an administrator switches it on, and the note says so.
        case AiutanteDiSistema::Stato::soloAmministratori: return {false, statoSoloAmministratori, k.grigio, false};
        case AiutanteDiSistema::Stato::soloInApplicazioni: break;
    }
    return {false, soloSeInstallata, k.grigio, false};
}

// Used as the row's label and, in statoDellaRiga, to get back from the label to the kind of alert.
// Each title must therefore differ from the others and from those of the other switches.
QString titoloAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return "Memoria quasi finita";
        case TipoAvviso::caldo: return titoloAvvisoCaldo;
        case TipoAvviso::disco: return "Disco quasi pieno";
        case TipoAvviso::minaccia: return "File pericoloso trovato";
        case TipoAvviso::cestino: break;
    }
    // On Linux a program (an AppImage) leaves by the Trash: Velto tells what it left behind.
    return "Resti di un programma messo nel Cestino";
}

// Writes the opposite of the value in effect, so valoreSeManca must match the default used where
// the key is read. For example, a missing regole.aggiorna counts as true and the first press
// writes false; with false as the default it would write true and the switch would not move.
void alternaChiave(const std::string& chiave, bool valoreSeManca) {
    Impostazioni& imp = Impostazioni::condivise();
    imp.scrivi(chiave, ValoreImpostazione{!imp.booleano(chiave).value_or(valoreSeManca)});
}

bool suoniSpenti() { return Impostazioni::condivise().booleano("suoni.spenti").value_or(false); }

Colore tintaVolume(const Inchiostri& i) {
    Colore x = i.inchiostro;
    // The ink's alpha is scaled, not replaced: with the sounds off, 1.0 becomes 0.55 and 0.8
    // becomes 0.44.
    x.a *= suoniSpenti() ? 0.55 : 1.0;
    return x;
}

// The state of the moment of the switch titled `titolo`: the page is built
// from it, and its switches follow it in place.
std::optional<StatoRiga> statoDellaRiga(const QString& titolo, const Inchiostri& k) {
    Sentinella& s = SentinellaOsservata::condivisa().motore();
    const Impostazioni& imp = Impostazioni::condivise();
    if (titolo == rigaAvvioAllAccesso) return statoAccesso(s.accesso(), k);
    if (titolo == "Guarda i file che arrivano") return acceso(s.accesa(), k);
    if (titolo == "Controlla le impronte con Team Cymru") return acceso(s.rete(), k);
    if (titolo == "Aggiorna le regole ogni giorno") return acceso(imp.booleano("regole.aggiorna").value_or(true), k);
    if (titolo == "Riavvio silenzioso per restare leggera")
        return acceso(!imp.booleano("riavvio.spento").value_or(false), k);
    if (titolo == rigaAiutanteDiSistema) return statoAiutante(AiutanteOsservato::condiviso().stato(), k);
    if (titolo == "Suoni di Velto") return acceso(!suoniSpenti(), k, "accesi", "spenti");
    const auto& accesi = PannelloAvvisi::condiviso().accesi();
    for (TipoAvviso t : tuttiGliAvvisi)
        if (titolo == titoloAvviso(t)) {
            const auto it = accesi.find(t);
            // A kind of alert with no entry in the map counts as switched on.
            return acceso(it == accesi.end() || it->second, k);
        }
    // No match is not an error: an update in place skips such a row, and a new row falls back to
    // an unticked grey one.
    return std::nullopt;
}

// Takes the first state from the same function that later updates the row, so a new row and an
// updated one cannot disagree.
RigaPallino* riga(const QString& titolo, const Inchiostri& k, std::function<void()> azione, std::function<void()> prova = {}) {
    return riga(titolo, statoDellaRiga(titolo, k).value_or(StatoRiga{false, {}, k.grigio}), std::move(azione),
                std::move(prova));
}

}  // namespace

PaginaImpostazioni::PaginaImpostazioni(QWidget* genitore) : QWidget(genitore) {
    setObjectName("impostazioni");
    setAttribute(Qt::WA_TranslucentBackground);
    // The start-at-login row reads what the watchdog last learned; ask afresh,
    // since the watchdog may not have started in this process.
    SentinellaOsservata::condivisa().motore().aggiornaAccesso();
    colonna_ = new QVBoxLayout(this);
    colonna_->setContentsMargins(0, 0, 0, 0);
    colonna_->setSpacing(0);
    colonna_->addWidget(new Etichetta("Impostazioni", std::nullopt, this));
    colonna_->addSpacing(12);
    auto* testa = new QHBoxLayout;
    testa->setSpacing(12);
    auto* titolo = new TitoloStretto("Come lavora Velto.", carattere("Bold", 34), tintaInchiostro, 0.7, this);
    // Opened, the page starts at its top: its title, the first switch one Tab away.
    titolo->rendiIngresso();
    testa->addWidget(titolo, 1,
                     Qt::AlignVCenter);
    colonna_->addLayout(testa);
    colonna_->addSpacing(24);

    auto rifai = [this] { ricostruisci(); };
    connect(&PannelloAvvisi::condiviso(), &PannelloAvvisi::cambiato, this, rifai);
    connect(&SentinellaOsservata::condivisa(), &SentinellaOsservata::cambiato, this, rifai);
    connect(&AiutanteOsservato::condiviso(), &AiutanteOsservato::cambiato, this, rifai);
    connect(&AggiornaRegoleOra::condiviso(), &AggiornaRegoleOra::lavoraCambiato, this, rifai);
    connect(&AggiornaRegoleOra::condiviso(), &AggiornaRegoleOra::ultimeCambiate, this, rifai);
    ricostruisciAlCambioDiAspetto(this, rifai);
    QPointer<PaginaImpostazioni> io(this);
    // The volume only moves its percentage: rebuilding would take the dots away mid-drag.
    osservatore_ = Impostazioni::condivise().osserva([io](const std::string& chiave) {
        static const std::set<std::string> righe{"suoni.spenti", "riavvio.spento", "regole.aggiorna",
                                                 "sentinella.accesa", "sentinella.rete"};
        const bool volume = chiave == "suoni.volume";
        // A change that did not reach the disk is told here, where it was made.
        const bool nonSalvata = !Impostazioni::condivise().ultimaScritturaRiuscita();
        // Other keys do not touch the page unless the last write failed; then a change of any key
        // has to bring up the warning.
        if (!volume && !righe.contains(chiave) && !nonSalvata) return;
        // Queued, so the write that caused the change finishes before any row is replaced. The
        // page may be closed in the meantime, which is why the pointer is checked again inside.
        QMetaObject::invokeMethod(qApp, [io, volume, nonSalvata] {
            if (!io) return;
            // A volume change that could not be saved takes the rebuild instead, because updating
            // the percentage alone would not show the warning.
            if (volume && !nonSalvata) io->aggiornaPercentuale();
            else io->ricostruisci();
        }, Qt::QueuedConnection);
    });
    ricostruisci();
    // Asked for after the connections and the first build, so whatever these two calls report
    // finds a page ready to be refreshed.
    PannelloAvvisi::condiviso().carica();
    AiutanteOsservato::condiviso().aggiornaStato();
}

// The shared settings hold the callback, so it is taken off when the page goes.
PaginaImpostazioni::~PaginaImpostazioni() { Impostazioni::condivise().smettiDiOsservare(osservatore_); }

// Gathers state that an update in place cannot show, such as the theme, the warnings, which rows
// can be pressed, the wording of notes and a running rules update. Plain on and off states are
// left out, so pressing a switch does not rebuild the page. A section that starts to depend on
// another value needs that value here too, or a change of it alone would not reach the screen.
QString PaginaImpostazioni::forma() const {
    const Impostazioni& imp = Impostazioni::condivise();
    std::vector<std::string> ultime;
    for (const QString& r : AggiornaRegoleOra::condiviso().ultime()) ultime.push_back(r.toStdString());
    const auto messo = imp.fileMessoDaParte();
    // Three cases: no value gives an empty field, while false and true give 0 and 1, so a move
    // between any two of them changes the result.
    const std::optional<bool> resta = AiutanteOsservato::condiviso().passwordResta();
    // The rows' states are compared with the unavailable cases only. Going from on to off can be
    // followed in place, while becoming available also changes whether the row is enabled and how
    // wide its word is.
    return QStringList{QString::number(static_cast<int>(schemaDi(this))),
                       QString::number(imp.ultimaScritturaRiuscita()),
                       messo ? q(messo->string()) : QString(),
                       QString::number(SentinellaOsservata::condivisa().motore().accesso() ==
                                       Sentinella::Accesso::nonInstallata),
                       QString::number(AiutanteOsservato::condiviso().stato() ==
                                       AiutanteDiSistema::Stato::soloInApplicazioni),
                       QString::number(AiutanteOsservato::condiviso().stato() ==
                                       AiutanteDiSistema::Stato::soloAmministratori),
                       // The note words what polkit said of the last password.
                       resta ? QString::number(*resta) : QString(),
                       q(AiutanteOsservato::condiviso().rifiutoDellAiutante().value_or("")),
                       q(velto::testoRegole(RegoleAggiornate::leggiStato(), ultime)),
                       QString::number(AggiornaRegoleOra::condiviso().lavora())}
        .join(u'\n');
}

// Needs scorre_ to exist, which ricostruisci checks before coming here.
void PaginaImpostazioni::aggiornaInPosto() {
    const Inchiostri k = inchiostriDi(this);
    // Changes only the tick, the word and its colour. Enabling and width stay as they were built,
    // so a change in those has to go through a rebuild.
    for (RigaPallino* r : scorre_->findChildren<RigaPallino*>())
        if (const auto s = statoDellaRiga(r->objectName(), k)) r->impostaStato(s->scelto, s->parola, qColore(s->colore));
    // The volume follows the sounds' switch.
    const bool spenti = suoniSpenti();
    // True only while the line still disagrees with the switch: sounds just turned off (spenti
    // true) and the line still enabled, or the reverse. When they already agree the effect is left
    // alone.
    if (auto* linea = scorre_->findChild<QWidget*>("lineaVolume"); linea && linea->isEnabled() == spenti) {
        linea->setEnabled(!spenti);
        // Passing null removes the dimming effect, and Qt deletes it.
        if (spenti) attenua(linea, 0.5);
        else linea->setGraphicsEffect(nullptr);
        for (auto* t : linea->findChildren<TestoTinto*>()) t->impostaColore(tintaVolume);
    }
}

void PaginaImpostazioni::ricostruisci() {
    // Only the switches moved (a tick pressed): the rows stay the same objects
    // and follow in place, so the pressed switch keeps the keyboard and its change is told.
    if (QString f = forma(); scorre_ && f == forma_) return aggiornaInPosto();
    else forma_ = std::move(f);
    int valoreScorrimento = 0;
    QWidget* vecchio = nullptr;
    if (scorre_) {
        // Read before the old content is discarded, because the new scroll area starts from the
        // top.
        valoreScorrimento = scorre_->area()->verticalScrollBar()->value();
        QWidget* scartato = scorre_;
        // The old content's pointer is kept, since conservaCaselle needs both old and new once the
        // new page stands.
        vecchio = scartaContenuto(scartato);
        scorre_ = nullptr;
    }
    QVBoxLayout* sezioni = nullptr;
    QWidget* corpo = colonna(28, &sezioni);
    if (const Impostazioni& imp = Impostazioni::condivise(); !imp.ultimaScritturaRiuscita()) {
        const std::string cartella = nomeSenzaEquivoci(percorsoConCasa(imp.file().parent_path().string()));
        auto* avviso = new TestoTinto(q(testoImpostazioniNonSalvate(cartella)),
                                      carattere("Semi", 13), tintaSegnale, true);
        avviso->setObjectName("impostazioniNonSalvate");
        sezioni->addWidget(avviso);
    }
    if (const auto messo = Impostazioni::condivise().fileMessoDaParte()) {
        const std::string dove = nomeSenzaEquivoci(percorsoConCasa(messo->string()));
        auto* nota = new TestoTinto(q(testoImpostazioniMesseDaParte(dove)),
                                    carattere("Semi", 13), tintaSegnale, true);
        nota->setObjectName("impostazioniMesseDaParte");
        sezioni->addWidget(nota);
    }
    sezioni->addWidget(sezioneSentinella());
    sezioni->addWidget(sezioneSistema());
    sezioni->addWidget(sezioneAvvisi());
    sezioni->addWidget(sezioneAspetto());
    sezioni->addWidget(sezioneEsci());
    sezioni->addStretch(1);
    corpo->setMaximumWidth(larghezzaMassima);
    // The wrapper takes the full width so that the column can stop at its maximum and stay at the
    // leading edge. In a width of 900 the column gets 560 and the stretch takes the rest.
    auto* largo = new QWidget;
    auto* l = new QHBoxLayout(largo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(corpo, 1);
    l->addStretch(0);
    scorre_ = new ScorreConSfumatura(largo, this);
    colonna_->addWidget(scorre_, 1);
    // The new page at the old one's height (laid out first, or the value would
    // find nothing to scroll), and the keyboard back on the control that had
    // it (the appearance's choice after an arrow), not on the first switch.
    largo->adjustSize();
    scorre_->area()->verticalScrollBar()->setValue(valoreScorrimento);
    conservaCaselle(vecchio, scorre_);
    scorriTenendoIlFuoco(scorre_->area(), valoreScorrimento);
}

QWidget* PaginaImpostazioni::sezioneSentinella() {
    const Inchiostri k = inchiostriDi(this);
    AggiornaRegoleOra& regole = AggiornaRegoleOra::condiviso();
    QVBoxLayout* c = nullptr;
    QWidget* w = sezione("Sentinella", &c);
    c->addWidget(riga(rigaAvvioAllAccesso, k,
                      [] { SentinellaOsservata::condivisa().motore().cambiaAvvioAllAccesso(); }));
    c->addWidget(nota("Serve alla sentinella: guarda i file che arrivano anche quando non apri Velto. Consuma 0% "
                      "finché non arriva niente."));
    // The state is read at the moment of the press, not captured when the row is built: the same
    // row survives updates in place, and a captured value would be out of date after the first
    // press.
    c->addWidget(riga("Guarda i file che arrivano", k,
                      [] { SentinellaOsservata::condivisa().motore().impostaAccesa(!SentinellaOsservata::condivisa().motore().accesa()); }));
    c->addWidget(riga("Controlla le impronte con Team Cymru", k,
                      [] { SentinellaOsservata::condivisa().motore().impostaRete(!SentinellaOsservata::condivisa().motore().rete()); }));
    c->addWidget(nota("Parte solo l'impronta del file, mai il file."));
    // The rules' switch, their state and the button that updates them now are
    // one row of the page's list: Right on the switch reaches the button.
    QVBoxLayout* bloccoRegole = nullptr;
    QWidget* rigaRegole = colonna(6, &bloccoRegole);
    bloccoRegole->addWidget(riga("Aggiorna le regole ogni giorno", k,
                                 [] { alternaChiave("regole.aggiorna", true); }));
    std::vector<std::string> ultime;
    for (const QString& r : regole.ultime()) ultime.push_back(r.toStdString());
    // Made from the same inputs as the text in forma, so a new wording changes the fingerprint and
    // brings a rebuild.
    auto* testoRegole = nota(q(velto::testoRegole(RegoleAggiornate::leggiStato(), ultime)));
    // The name lands on the indenting wrapper that nota returns, not on the text inside it.
    testoRegole->setObjectName("notaRegole");
    bloccoRegole->addWidget(testoRegole);
    // The label and the enabled state are set only here. They follow the update because lavora()
    // is part of the fingerprint, so its start and its end both rebuild the page.
    auto* aggiorna = new TastoDiscreto(regole.lavora() ? "Aggiorno…" : "Aggiorna adesso ›");
    aggiorna->setObjectName("aggiornaAdesso");
    aggiorna->setEnabled(!regole.lavora());
    connect(aggiorna, &QAbstractButton::clicked, this, [] { AggiornaRegoleOra::condiviso().avvia(); });
    auto* tasto = new QWidget;
    auto* lt = new QHBoxLayout(tasto);
    lt->setContentsMargins(rientro, 0, 0, 0);
    lt->addWidget(aggiorna);
    lt->addStretch(1);
    bloccoRegole->addWidget(tasto);
    c->addWidget(rigaRegole);
    // The press flips the reversed key: writing true to riavvio.spento turns this row off.
    c->addWidget(riga("Riavvio silenzioso per restare leggera", k,
                      [] { alternaChiave("riavvio.spento", false); }));
    // The figures are the memory only Velto holds (what the relaunch measures), not
    // the shared libraries a process monitor adds to its resident size.
    c->addWidget(nota("Dopo 10 minuti chiusa, se la memoria solo sua (senza le librerie condivise) supera 25 MB, "
                      "Velto si riavvia da sola in 1/20 di secondo e torna sotto i 15 MB."));
    return w;
}

QWidget* PaginaImpostazioni::sezioneSistema() {
    QVBoxLayout* c = nullptr;
    QWidget* w = sezione("Parti di sistema", &c);
    c->addWidget(riga(rigaAiutanteDiSistema, inchiostriDi(this),
                      [] { AiutanteDiSistema::condiviso().alterna(); }));
    // The order of the choice matters: the administrator-only case wins, then a reason why the
    // helper cannot start here, and only then the usual note, worded by what is known of the
    // password.
    const AiutanteOsservato& aiutante = AiutanteOsservato::condiviso();
    // Where the helper cannot start here, what the note says it does would
    // not happen: the note says why, and what takes its place.
    c->addWidget(nota(aiutante.stato() == AiutanteDiSistema::Stato::soloAmministratori ? QString::fromUtf8(notaAiutanteSoloAmministratori)
                      : aiutante.nonSiAccendeQui() ? q(notaImpostazioniAiutanteNonQui(*aiutante.nonSiAccendeQui()))
                                                   : q(notaImpostazioniAiutante(aiutante.passwordResta()))));
    // A refusal adds a second note below the first. It is part of the fingerprint, so the note
    // comes and goes with it.
    if (const auto& rifiuto = AiutanteOsservato::condiviso().rifiutoDellAiutante())
        c->addWidget(nota(QString::fromUtf8(notaAiutanteRifiuta) + q(*rifiuto) + "."));
    return w;
}

QWidget* PaginaImpostazioni::sezioneAvvisi() {
    const Inchiostri k = inchiostriDi(this);
    QVBoxLayout* c = nullptr;
    QWidget* w = sezione("Avvisi", &c);
    for (TipoAvviso t : tuttiGliAvvisi) {
        QVBoxLayout* blocco = nullptr;
        QWidget* b = colonna(0, &blocco);
        // Each row captures its own kind of alert by value. The test function is looked up at the
        // press, and if none has been set the press does nothing.
        blocco->addWidget(riga(titoloAvviso(t), k,
                               [t] { PannelloAvvisi::condiviso().alterna(t); },
                               [t] { if (const auto& prova = PostaAvvisi::condivisa().prova) prova(t); }));
        blocco->addWidget(nota(q(spiegazioneAvviso(t)), 11.5));
        c->addWidget(b);
    }
    return w;
}

// The quit section closes the page: the last stop of its Tab chain, never the
// first a Tab from the sidebar meets, nor one the keyboard is handed to.
QWidget* PaginaImpostazioni::sezioneEsci() {
    QVBoxLayout* c = nullptr;
    QWidget* w = sezione("Esci da Velto", &c);
    OpzioniTastoPunti o;
    // Chosen once for the current theme; a theme change rebuilds the page and chooses again.
    o.coloreSopra = qColore(rossoEsci(schemaDi(this)));
    auto* esci = new TastoPunti("Esci", o, w);
    esci->setObjectName("Esci");
    soloDaScegliere(esci);
    esci->setFixedWidth(96);
    esci->setToolTip(suggerimentoEsci);
    // Queued, so the button finishes handling its click before the application leaves its event
    // loop.
    connect(esci, &QAbstractButton::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);
    c->addWidget(esci, 0, Qt::AlignLeft);
    return w;
}

QWidget* PaginaImpostazioni::sezioneAspetto() {
    const Inchiostri k = inchiostriDi(this);
    const bool spenti = suoniSpenti();
    QVBoxLayout* c = nullptr;
    QWidget* w = sezione("Aspetto e suoni", &c);
    c->addWidget(new TestoTinto("Aspetto", carattere("Medium", 13.5), tintaInchiostro));
    c->addSpacing(2);
    c->addWidget(new SceltaAspetto);
    c->addSpacing(10);
    c->addWidget(riga("Suoni di Velto", k,
                      [] { alternaChiave("suoni.spenti", false); }));
    auto* linea = new QWidget;
    // aggiornaInPosto finds the line by this name to enable or dim it when the sounds are
    // switched.
    linea->setObjectName("lineaVolume");
    auto* l = new QHBoxLayout(linea);
    l->setContentsMargins(rientro, 0, 0, 0);
    l->setSpacing(12);
    auto* etichetta = new TestoTinto("Volume", carattere("Medium", 13.5), tintaVolume);
    l->addWidget(etichetta, 0, Qt::AlignVCenter);
    l->addWidget(new VolumePuntini, 1, Qt::AlignVCenter);
    // Every rebuild makes a new label and points percentuale_ at it, so the percentage is always
    // written on the page in view.
    percentuale_ = new TestoTinto("", carattere("Semi", 13), tintaGrigio);
    percentuale_->setObjectName("percentuale");
    percentuale_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the dots beside it from changing size as the text grows from 5% to 100%.
    percentuale_->setFixedWidth(92);
    l->addWidget(percentuale_, 0, Qt::AlignVCenter);
    aggiornaPercentuale();
    // The same look that aggiornaInPosto gives when the sounds go off. The two must stay alike, or
    // the line would differ after a rebuild.
    if (spenti) {
        linea->setEnabled(false);
        attenua(linea, 0.5);
    }
    c->addWidget(linea);
    return w;
}

void PaginaImpostazioni::aggiornaPercentuale() {
    // Takes the value from VolumePuntini itself, so the figure matches the dots, and does nothing
    // while there is no label.
    if (percentuale_) percentuale_->setText(QString::number(percentoVolume(VolumePuntini::volume())) + "%");
}

// Has to run before the settings page is first asked for. The factory ignores its flag and returns
// a page without a parent, which the caller must place or delete.
void registraPaginaImpostazioni() {
    FabbricaPagine::condivisa().pagine[VoceIndice::impostazioni] = [](bool) -> QWidget* {
        return new PaginaImpostazioni;
    };
}

}  // namespace velto
