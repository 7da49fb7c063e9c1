/*
 * Builds the disk, processor, memory and connected-devices cards of the panel and keeps their
 * figures, dots, captions and buttons in step with the monitor. Constructors make the widgets, and
 * the disk and resource cards name through seguiMonitor the fields they depend on; aggiorna then
 * reads the state afresh and writes it into the widgets. A click only asks the Monitor for a job,
 * and its effect comes back through those fields. DiscoPuntini and CartaRisorsa also carry a flag
 * from one update to the next, which tells them when a job has just ended and the keyboard should
 * move to its outcome.
 */
#include "interfaccia/Monitor/CartePannello.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "interfaccia/Puntini/PuntiniAntivirus.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Puntini/ScaleFigure.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

namespace {

constexpr double misuraCifra = 22;
constexpr int durataOccupatiMs = 1300;
constexpr double larghezzaTasto = 120;

QString q(const std::string& s) { return testoQt(s); }

// False when no job is running: the optional is tested before it is read, so callers need no check
// of their own.
bool lavoroE(const MotoreMonitor& m, std::initializer_list<Lavoro> quali) {
    return m.pannello().lavoro && std::find(quali.begin(), quali.end(), *m.pannello().lavoro) != quali.end();
}

// Label, a stretch, the figure: the header row of a card.
QHBoxLayout* testata(QWidget* carta, const QString& titolo, Cifra* cifra) {
    auto* riga = new QHBoxLayout;
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(new Etichetta(titolo, std::nullopt, carta), 0, Qt::AlignBottom);
    riga->addSpacing(6);
    riga->addStretch(1);
    riga->addWidget(cifra, 0, Qt::AlignBottom);
    return riga;
}

// The layout is installed on the widget at once, so the widget must not have one already. Margins
// are zeroed because Qt would otherwise apply the style's defaults.
QVBoxLayout* colonnaCarta(QWidget* carta, int spaziatura) {
    auto* l = new QVBoxLayout(carta);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spaziatura);
    return l;
}

}  // namespace

// Measures on the wall clock how long ago the start was, then goes back by that much from the
// monotonic now: a job begun 3 s ago gives the monotonic reading minus 3 s.
Orologio::Monotono inizioMonotono(Orologio::Istante inizio) {
    const auto passato = orologio().adesso() - inizio;
    return orologio().monotono() - std::chrono::duration_cast<Orologio::Monotono::duration>(passato);
}

// ---------------------------------------------------------------- disk body

DiscoPuntini::DiscoPuntini(Monitor& m, OpzioniDisco opzioni, QWidget* genitore)
    : QWidget(genitore), m_(m), o_(opzioni) {
    auto* colonna = colonnaCarta(this, 10);
    // The field comes first because ConTempo takes it in its constructor; the callback then passes
    // the running time on to it.
    campo_ = new CampoPuntini({}, nullptr);
    tempo_ = new ConTempo(campo_, [this](double t) { campo_->impostaTempo(t); }, this);
    tempo_->impostaAttivo(false);
    colonna->addWidget(tempo_, 0, Qt::AlignLeft);

    // The offer and the row below (sotto_) take turns in the same column: aggiorna shows one and
    // hides the other.
    offerta_ = new QWidget(this);
    auto* o = colonnaCarta(offerta_, 8);
    testoOfferta_ = nuovaDidascalia(QString(), 3, offerta_);
    o->addWidget(testoOfferta_);
    auto* tasti = new QHBoxLayout;
    tasti->setSpacing(8);
    annulla_ = new TastoPunti(QStringLiteral("Annulla"), {}, offerta_);
    OpzioniTastoPunti piena;
    piena.pieno = true;
    elimina_ = new TastoPunti(QStringLiteral("Elimina"), piena, offerta_);
    tasti->addWidget(annulla_);
    tasti->addWidget(elimina_);
    tasti->addStretch(1);
    o->addLayout(tasti);
    colonna->addWidget(offerta_);
    // «Elimina» deletes for ever: the offer opens on its way back, heard with what it would delete.
    viaDiRitorno(annulla_);
    domandaDellaConferma(testoOfferta_);
    connect(annulla_, &QAbstractButton::clicked, this, [this] { m_.annullaPulizia(); });
    connect(elimina_, &QAbstractButton::clicked, this, [this] { m_.pulisciSpazzatura(); });

    sotto_ = new QWidget(this);
    auto* s = new QHBoxLayout(sotto_);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(8);
    riga_ = nuovaDidascalia(QString(), 2, sotto_);
    fine_ = new ParoleConAnello(riga_, sotto_);
    fine_->impostaFine(false);
    pulisci_ = new TastoAzione(QStringLiteral("Pulisci"), QStringLiteral("Pulendo"), std::nullopt, QColor(),
                               larghezzaTasto, sotto_);
    s->addWidget(fine_, 1, Qt::AlignVCenter);
    s->addWidget(pulisci_, 0, Qt::AlignVCenter);
    colonna->addWidget(sotto_);
    connect(pulisci_, &QAbstractButton::clicked, this, [this] { m_.cercaSpazzatura(); });

    seguiMonitor(this, m_, {CampoMonitor::disco, CampoMonitor::lavoro, CampoMonitor::inizioLavoro,
        CampoMonitor::spazzatura, CampoMonitor::esitoDisco}, [this] { aggiorna(); });
    // The first fill comes last, since aggiorna writes to the widgets made above. The card is not
    // visible yet, so the dots are placed without animation.
    aggiorna();
}

void DiscoPuntini::impostaAcceso(double quota) {
    // An unchanged share does no work, so the panel can send the same value repeatedly during its
    // entrance.
    if (quota == acceso_) return;
    acceso_ = quota;
    aggiorna();
}

// Rewrites the whole body from the monitor's state. The order matters near the end: the focus
// decision compares the flag left by the previous update with the state just read, so it must be
// taken before the flag is replaced.
void DiscoPuntini::aggiorna() {
    const MotoreMonitor& m = m_.m();
    const Inchiostri k = inchiostriDi(this);
    // Without a disk reading the body is empty and the clock stops. occupatiMostrati_ and
    // pulivaPrima_ keep their values, so the next reading continues from them.
    if (!m.letture().disco) {
        tempo_->hide();
        offerta_->hide();
        sotto_->hide();
        tempo_->impostaAttivo(false);
        return;
    }
    // Searching and cleaning both count as work; waiting for the answer to the offer does not, so
    // the wave rests while the question is open.
    const bool lavora = lavoroE(m, {Lavoro::cercoSpazzatura, Lavoro::pulisco});
    const PuntiDisco p = puntiDisco(m.letture().disco->totale, m.letture().disco->libero, o_.massimo);
    // Starts from the field's present data, so that whatever is not set below, including the
    // filled dots when they are about to animate, stays as it is.
    CampoPuntiniDati d = campo_->dati();
    d.totale = p.totale;
    d.colonne = o_.colonne;
    d.diametro = o_.diametro;
    d.spazio = o_.spazio;
    d.effetto = lavora ? Effetto::onda : Effetto::nessuno;
    d.coloreEffetto = lavora ? k.verde : k.segnale;
    // The entrance scales the taken dots: 20 taken at a share of 0.5 light 10. The total is not
    // scaled, so the grid keeps its size.
    const double pieni = p.occupati * acceso_;
    // The taken dots move in a slow ease-out when a reading changes them on screen.
    const bool anima = isVisible() && occupatiMostrati_ >= 0 && p.occupati != occupatiMostrati_ && acceso_ == 1;
    // When animating, the old fill is left in the data as the point the movement starts from;
    // writing the new one here would make the dots jump to the end first.
    if (!anima) d.pieni = pieni;
    campo_->impostaDati(d);
    if (anima) campo_->animaRiempimento(pieni, 0, durataOccupatiMs);
    // Remembered only at full light. During the first entrance the value stays -1, so the steps
    // from 0 to 1 are drawn directly and do not start an ease-out each.
    if (acceso_ == 1) occupatiMostrati_ = p.occupati;
    tempo_->impostaInizio(inizioMonotono(m.pannello().inizioLavoro));
    tempo_->impostaAttivo(lavora);
    tempo_->show();

    const bool offerta = m.pannello().lavoro == Lavoro::confermaPulizia;
    offerta_->setVisible(offerta);
    sotto_->setVisible(!offerta);
    if (offerta) {
        // With no list stored, an empty one is used, so the sentence and the button title are
        // still written.
        const std::vector<VocePulizia> voci = m.pulizia().stato().spazzatura.value_or(std::vector<VocePulizia>{});
        testoOfferta_->imposta(q(offertaPulizia(voci)), qColore(k.inchiostro));
        elimina_->impostaTitolo(q(tastoEliminaPulizia(voci)));
        // The row below is hidden now, so its text and button are left alone. pulivaPrima_ also
        // keeps the value set during the search, which carries the job across the question.
        return;
    }
    // An outcome counts as an end only when no job at all is running on the monitor, not just none
    // of the disk's.
    const bool fine = !m.pannello().lavoro && m.pulizia().stato().esitoDisco.has_value();
    // The running job comes before an older outcome, which may still be stored, and the outcome
    // before the plain usage line.
    if (m.pannello().lavoro == Lavoro::cercoSpazzatura)
        riga_->imposta(QStringLiteral("Cerco la spazzatura sicura…"), qColore(k.segnale));
    else if (m.pannello().lavoro == Lavoro::pulisco)
        riga_->imposta(QStringLiteral("Pulisco…"), qColore(k.verde));
    else if (const auto& esito = m.pulizia().stato().esitoDisco) {
        // A clean's end takes the colour of how it went, as every run's end does.
        const auto& v = m.pulizia().stato().verdettoDisco;
        // An outcome without a verdict is written in the ordinary ink.
        riga_->imposta(q(*esito), qColore(v ? coloreVerdetto(*v, k) : k.inchiostro));
    }
    else
        riga_->imposta(q(rigaUsoDisco(m.letture().disco->totale, m.letture().disco->libero, o_.massimo)), std::nullopt);
    pulisci_->impostaColore(qColore(k.segnale));
    pulisci_->impostaLavoro(lavora);
    // Disabled while another job, such as freeing memory, holds the monitor; enabled during its
    // own job and when nothing runs.
    pulisci_->setEnabled(lavora || !m.pannello().lavoro);
    // At work the button keeps the keyboard that pressed it, as the clean's progress.
    pulisci_->setProperty("velto.avanzamento", lavora);
    fine_->impostaFine(fine);
    // True for one update only. Cleaning sets the flag; an update with neither job nor outcome
    // keeps it; when the outcome arrives this is true, and the flag is then cleared, so later
    // readings do not pull the keyboard back.
    const bool finita = pulivaPrima_ && fine;
    // The job is given back before its outcome is written: the clean still counts as running until then.
    pulivaPrima_ = lavora || offerta || (pulivaPrima_ && !m.pannello().lavoro && !fine);
    // The clean just ended with the keyboard on its button or in this card (or
    // lost from the offer's buttons, and not given back yet): its words are read first.
    const QWidget* f = QApplication::focusWidget();
    // The focus moves only if it was in this card or is still owed to it, so a clean that ends
    // while the user works elsewhere does not take the keyboard away.
    if (finita && ((f && isAncestorOf(f)) || fuocoAncoraDovutoA(this))) fine_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- processor and memory

CartaRisorsa::CartaRisorsa(Monitor& m, Forma forma, QWidget* genitore) : QWidget(genitore), m_(m), forma_(forma) {
    const bool processore = forma == Forma::processore;
    auto* colonna = colonnaCarta(this, 8);
    cifra_ = processore ? new Cifra(QStringLiteral("–"), QStringLiteral("%"), misuraCifra, this)
                        : new Cifra(QString(), QString(), misuraCifra, this);
    colonna->addLayout(testata(this, processore ? QStringLiteral("Processore") : QStringLiteral("Memoria"), cifra_));
    // Just one of core_ and campo_ is made; the other stays null, so code that uses either must
    // first look at the shape.
    if (processore) {
        core_ = new CoreInFila({}, nullptr);
        tempo_ = new ConTempo(core_, [this](double t) { core_->impostaTempo(t); }, this);
    } else {
        campo_ = new CampoElastico({}, nullptr);
        tempo_ = new ConTempo(campo_, [this](double t) { campo_->impostaTempo(t); }, this);
    }
    tempo_->impostaAttivo(false);
    // The cores keep their own width; the memory's field takes the card's.
    colonna->addWidget(tempo_, 0, processore ? Qt::AlignLeft : Qt::Alignment());
    // A job's answer ("Niente da alleggerire: …") takes up to three lines of the narrow card.
    didascalia_ = nuovaDidascalia(QString(), 3, this);
    fine_ = new ParoleConAnello(didascalia_, this);
    fine_->impostaFine(false);
    colonna->addWidget(fine_);
    colonna->addStretch(1);
    tasto_ = processore ? new TastoAzione(QStringLiteral("Alleggerisci"), QStringLiteral("Alleggerendo"), std::nullopt,
                                          QColor(), larghezzaTasto, this)
                        : new TastoAzione(QStringLiteral("Libera"), QStringLiteral("Liberando"), std::nullopt, QColor(),
                                          larghezzaTasto, this);
    colonna->addWidget(tasto_, 0, Qt::AlignRight);
    connect(tasto_, &QAbstractButton::clicked, this, [this] {
        if (forma_ == Forma::processore) m_.alleggerisci();
        else m_.liberaMemoria();
    });
    // Each shape follows its own reading and outcome. Both follow the job, because a job started
    // from another card must disable this button too.
    if (processore)
        seguiMonitor(this, m_,
                     {CampoMonitor::cpu, CampoMonitor::cpuPronta, CampoMonitor::core, CampoMonitor::primeApp,
                      CampoMonitor::lavoro, CampoMonitor::inizioLavoro, CampoMonitor::esitoCPU},
                     [this] { aggiorna(); });
    else
        seguiMonitor(this, m_,
                     {CampoMonitor::memoria, CampoMonitor::lavoro, CampoMonitor::inizioLavoro, CampoMonitor::esitoMemoria},
                     [this] { aggiorna(); });
    aggiorna();
}

// Works as in the disk body: the share is stored and applied to the dots when aggiorna computes
// them again.
void CartaRisorsa::impostaAcceso(double quota) {
    if (quota == acceso_) return;
    acceso_ = quota;
    aggiorna();
}

// Common to both shapes: the figure and dots are left to mostraProcessore or mostraMemoria, then
// the clock, caption, button and focus are handled the same way, with the job and outcome chosen
// by shape.
void CartaRisorsa::aggiorna() {
    const MotoreMonitor& m = m_.m();
    const Inchiostri k = inchiostriDi(this);
    const bool processore = forma_ == Forma::processore;
    // Comparing the optional with a value is false when no job runs, so an idle monitor needs no
    // separate case.
    const bool lavora = m.pannello().lavoro == (processore ? Lavoro::alleggerisco : Lavoro::libero);
    if (processore) mostraProcessore(lavora);
    else mostraMemoria(lavora);
    tempo_->impostaInizio(inizioMonotono(m.pannello().inizioLavoro));
    tempo_->impostaAttivo(lavora);
    const auto& esito = processore ? m.pannello().esitoCPU : m.pannello().esitoMemoria;
    // The running job hides an earlier answer; with neither, the caption falls back to the
    // reading.
    if (lavora)
        didascalia_->imposta(processore ? QStringLiteral("Metto a riposo le app pesanti…")
                                        : QStringLiteral("Chiudo le app rimaste aperte senza finestre…"),
                             qColore(k.verde));
    else if (esito) didascalia_->imposta(q(*esito), qColore(k.inchiostro));
    else if (processore)
        didascalia_->imposta(nomeQt(didascaliaProcessore(m.letture().primeApp, m.letture().core.size())), std::nullopt);
    else
        didascalia_->imposta(q(didascaliaMemoria(m.letture().memoria.usata, m.letture().memoria.totale)), std::nullopt);
    tasto_->impostaColore(qColore(k.verde));
    tasto_->impostaLavoro(lavora);
    // No app the button could rest (only root's, another user's, or none busy): no offer.
    if (processore) tasto_->setVisible(lavora || m.haAppDaAlleggerire());
    // Another job of the monitor holds the button; its own job keeps it pressable.
    tasto_->setEnabled(!(m.pannello().lavoro && !lavora));
    // At work the button keeps the keyboard that pressed it, as the job's progress.
    tasto_->setProperty("velto.avanzamento", lavora);
    // Unlike the disk's, this asks only that the card's own job is not running: the processor's
    // answer remains a stop while memory is being freed.
    const bool fine = !lavora && esito.has_value();
    fine_->impostaFine(fine);
    // Read before the flag below is replaced. If the job ends in one update and its answer comes
    // in the next, the flag survives the first and this is true in the second; if another job
    // starts in between, the flag is dropped and the focus stays where it is.
    const bool finita = lavoravaPrima_ && fine;
    // The job is given back before its answer is written: it still counts as running until then.
    lavoravaPrima_ = lavora || (lavoravaPrima_ && !m.pannello().lavoro && !fine);
    // The job just ended with the keyboard in this card: its answer is read first, the button one Tab away.
    const QWidget* f = QApplication::focusWidget();
    if (finita && f && isAncestorOf(f)) fine_->setFocus(Qt::OtherFocusReason);
}

void CartaRisorsa::mostraProcessore(bool lavora) {
    const MotoreMonitor& m = m_.m();
    cifra_->imposta(q(cifraProcessore(m.letture().cpu, m.letture().cpuPronta)), QStringLiteral("%"));
    DatiCoreInFila d;
    // Before the first reading of the cores, eight unlit ones are shown, two groups of four, so
    // the row is not empty.
    d.valori = m.letture().core.empty() ? std::vector<double>(8, 0.0) : m.letture().core;
    // The finite test comes first because std::clamp would pass a NaN through. Clamping precedes
    // the entrance share: a load of 1.2 at a share of 0.5 becomes 1 and then 0.5, not 0.6.
    for (double& v : d.valori) v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) * acceso_ : 0;
    d.per = 4;
    d.diametro = 7;
    d.spazio = 3.2;
    d.accesi = acceso_ > 0;
    d.effetto = lavora ? Effetto::onda : Effetto::nessuno;
    d.coloreEffetto = inchiostriDi(this).verde;
    core_->impostaDati(d);
}

void CartaRisorsa::mostraMemoria(bool lavora) {
    const MotoreMonitor& m = m_.m();
    const auto [numero, unita] = scriviMemoriaUsata(m.letture().memoria.usata, m.letture().memoria.totale);
    cifra_->imposta(q(numero), q(unita));
    // The scale depends on the total memory alone. Used and cached memory are both divided by its
    // gigabytePerPunto, so their dots can be compared.
    const ScalaMemoria scala = calcolaScalaMemoria(m.letture().memoria.totale);
    CampoElasticoDati d = campo_->dati();
    d.pieni = puntiMemoria(m.letture().memoria.usata, scala.gigabytePerPunto) * acceso_;
    d.mezzi = puntiMemoria(m.letture().memoria.cache, scala.gigabytePerPunto) * acceso_;
    // Not multiplied by the entrance share: the field has its full number of points from the start
    // and only their lighting grows.
    d.totale = scala.punti;
    d.diametro = 7;
    d.spazio = 3.2;
    d.effetto = lavora ? Effetto::onda : Effetto::nessuno;
    d.coloreEffetto = inchiostriDi(this).verde;
    campo_->impostaDati(d);
}

// ---------------------------------------------------------------- disk card

ContenutoDisco::ContenutoDisco(Monitor& m, QWidget* genitore) : QWidget(genitore), m_(m) {
    auto* colonna = colonnaCarta(this, 10);
    cifra_ = new Cifra(QString(), QString(), misuraCifra, this);
    colonna->addLayout(testata(this, QStringLiteral("Disco"), cifra_));
    disco_ = new DiscoPuntini(m, OpzioniDisco{}, this);
    colonna->addWidget(disco_);
    // This subscription serves the header figure alone; DiscoPuntini has its own and needs no call
    // from here.
    seguiMonitor(this, m_, {CampoMonitor::disco}, [this] { aggiorna(); });
    aggiorna();
}

void ContenutoDisco::aggiorna() {
    const auto& d = m_.m().letture().disco;
    // Without a reading the figure is hidden rather than left with the last value, as the body
    // below hides its parts.
    cifra_->setVisible(d.has_value());
    if (d) {
        const FiguraDisco libero = figuraDisco(d->libero);
        cifra_->imposta(q(libero.numero), q(libero.unita + " liberi"));
    }
}

// ---------------------------------------------------------------- devices card

CartaCollegati::CartaCollegati(Monitor& m, QWidget* genitore) : QWidget(genitore) {
    auto* colonna = colonnaCarta(this, 9);
    auto* titolo = new Etichetta(QStringLiteral("Collegati"), std::nullopt, this);
    auto* testa = new QHBoxLayout;
    testa->setContentsMargins(16, 14, 14, 0);
    testa->addWidget(titolo);
    testa->addStretch(1);
    colonna->addLayout(testa);
    auto* imbottito = new QWidget;
    auto* l = new QVBoxLayout(imbottito);
    // The side margins equal those of the title row, so the list lines up with its heading.
    l->setContentsMargins(16, 0, 14, 12);
    elenco_ = new ElencoCollegati(m, OpzioniCollegati::dellaCarta(), imbottito);
    l->addWidget(elenco_);
    // In a still picture the list cannot scroll: what does not fit fades out at the bottom.
    colonna->addWidget(new ScorreConSfumatura(imbottito, this), 1);
    setFixedWidth(static_cast<int>(Pannello::larghezzaCartaCollegati));
    // A starting height, valid until impostaAltezzaRete is called with the height of the
    // neighbouring card.
    impostaAltezzaRete(static_cast<int>(Pannello::altezzaReteIniziale));
}

void CartaCollegati::impostaAltezzaRete(int altezza) {
    // The minimum wins over a shorter neighbour: with a minimum of 80, a request for 60 gives 80
    // and one for 140 gives 140.
    setFixedHeight(std::max(altezza, static_cast<int>(Pannello::altezzaMinimaCollegati)));
}

// The card paints its own rounded ground, and the colour is looked up at each paint, so nothing
// has to be refreshed when the palette changes except the drawing itself.
void CartaCollegati::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(rettangoloContinuo(QRectF(rect()), Pannello::raggioCarta), qColore(inchiostriDi(this).fondo));
}

}  // namespace velto
