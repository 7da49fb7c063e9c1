/*
 * Draws one section of the check as a panel that holds only that section's figure and its result
 * block. Controller changes, the listed monitor fields and resizes all lead to one refresh, which
 * reads everything again and hands fresh data to the parts. Clock ticks take a shorter path that
 * moves only the time, and the pace of the disk dots, in the figures already there. The two paths
 * share the last time seen, so a refresh in mid-animation draws the same moment as the tick before
 * it. In the security panel the figure takes the height the other parts leave, so the result rows
 * are set before it is measured.
 */
#include "interfaccia/Controlli/GiroPieno.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "interfaccia/Antivirus/ArriviDaGuardare.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/PagineAPassi/RigaEsito.h"
#include "interfaccia/Monitor/CartePannello.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ColonnaPuntini.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Controlli/GiroPieno.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/PezziGiro.h"
#include "motore/Puntini/ScaleFigure.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {

namespace {

// The first two values are used both to lay the panel out and to work out the height left in it,
// so layout and sums must go on reading the same constants.
constexpr int spazioPannello = 18, marginePannello = 6, spazioRigheEsiti = 8, larghezzaMinimaColonna = 10;
constexpr double misuraCifraGiro = 46;

// Sizes at scale 1: each refresh of the performance panel multiplies the dot sizes and the app
// rows' width by the scales worked out from the panel's size.
constexpr int puntiCore = 11, colonneMemoria = 4, larghezzaAppBase = 420;
constexpr double diametroCoreBase = 17, spazioCoreBase = 7, diametroMemoriaBase = 44, spazioMemoriaBase = 16;
// The memory figure's time runs this far ahead of the processor's: at 2.0 s the memory is drawn at
// 2.4 s. Ticks and refreshes must both add it, or the figure would jump at each refresh.
constexpr double ritardoMemoriaS = 0.4;
constexpr int spazioColonnePrestazioni = 24;

QString q(const std::string& s) { return testoQt(s); }

Andatura andaturaAdesso() {
    const PassoAnalisi a = passoAnalisiAdesso();
    return {a.p, a.luce};
}

// The layout is installed on the widget it is given, which then owns it, so callers keep the
// pointer only to add parts.
QVBoxLayout* colonna(QWidget* w, int spazio) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return l;
}

// Whether the screen around the section's block already has the button the
// keyboard waits on through the whole run (the general check's «Ferma»): the
// step's line, built anew at each section, is then no stop of its own, or a
// keyboard the person moved there would fall back to that button at the next
// section with no key pressed.
bool attesaIntornoAlGiro(const QWidget* blocco);

}  // namespace

// ---------------------------------------------------------------- result block

BloccoEsiti::BloccoEsiti(int colonne, int spazioColonne, QWidget* genitore)
    : QWidget(genitore), colonne_(std::max(colonne, 1)), spazio_(spazioColonne) {
    colonna(this, 0);
}

QString BloccoEsiti::testo() const { return riga_ ? riga_->text() : QString(); }

// Ends in one of three ways: the step's text changes in place, nothing happens, or the whole
// content is replaced. Only the last touches the stored rows, so a caller may call this at every
// refresh.
void BloccoEsiti::imposta(const VersioneModello& versione, const StatoControllo& stato, std::vector<RigaRisultato> righe,
                          std::optional<int> larghezzaRiga) {
    using Caso = StatoControllo::Caso;
    // The version alone would not tell of a new width, so the one last seen is forgotten and the
    // test below can lead to a rebuild.
    if (larghezzaRiga != larghezzaRiga_) vista_.dimentica();
    // A new step of a running section is its line's text alone, and so are the
    // rows that come while it still runs (Sicurezza's protections before its
    // scan): they wait for the end, and the line the keyboard waits on stays.
    const bool soloIlPasso = riga_ && lavora_ && stato.caso == Caso::inCorso;
    if (!vista_.cambiata(versione) || soloIlPasso) {
        // The text is written even when the version has not moved, so the line follows the state
        // passed in at each call.
        if (riga_ && stato.caso == Caso::inCorso) riga_->setText(q(stato.passo + "…"));
        return;
    }
    // Stored only on a rebuild: a width that changes while just the step is being updated still
    // differs at the next call and is noticed again there.
    larghezzaRiga_ = larghezzaRiga;
    // Rows are kept only for a finished section, so righe() is empty at rest and during a run,
    // whatever the caller passed.
    if (stato.caso != Caso::fatto) righe.clear();
    righe_ = std::move(righe);
    // Deletion waits for the event loop, so the old content is hidden at once; otherwise it would
    // stay in view, and in the layout, beside the new one for a while.
    if (dentro_) {
        dentro_->hide();
        dentro_->deleteLater();
    }
    // Both pointers lead to the content just given up for deletion or to a child of it, so they
    // are cleared before anything can use them again.
    griglia_ = nullptr;
    riga_ = nullptr;
    lavora_ = false;
    dentro_ = new QWidget(this);
    if (stato.caso != Caso::fatto) {
        // A blank keeps the line's height at rest; the step runs in the signal colour.
        auto* l = colonna(dentro_, 0);
        const bool lavora = stato.caso == Caso::inCorso;
        lavora_ = lavora;
        riga_ = new TestoTinto(lavora ? q(stato.passo + "…") : QStringLiteral(" "), carattere("Semi", 16),
                               lavora ? TestoTinto::Tinta(tintaSegnale) : TestoTinto::Tinta(tintaInchiostro), false, dentro_);
        // While the section runs its step is where the keyboard waits: «Controlla» is off until the end.
        // At rest the line keeps the same room for the ring, so the page does not move when a run starts.
        riga_->rendiRaggiungibile();
        if (!lavora || attesaIntornoAlGiro(this)) riga_->setFocusPolicy(Qt::NoFocus);
        l->addWidget(riga_);
    } else {
        auto* g = new QGridLayout(dentro_);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(spazio_);
        g->setVerticalSpacing(spazioRigheEsiti);
        for (int c = 0; c < colonne_; ++c) {
            g->setColumnStretch(c, 1);
            g->setColumnMinimumWidth(c, larghezzaMinimaColonna);
        }
        for (std::size_t i = 0; i < righe_.size(); ++i) {
            auto* r = new RigaEsito(righe_[i], dentro_);
            // Equal columns whatever each row would like: the row takes the width it is given,
            // and the height that width asks for (its value under its text when both do not fit).
            QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Fixed);
            politica.setHeightForWidth(true);
            r->setSizePolicy(politica);
            if (larghezzaRiga) r->setMaximumWidth(*larghezzaRiga);
            // Rows fill the grid from left to right: with 3 columns, index 4 lands in row 1,
            // column 1. The constructor keeps the column count at 1 or more, which this division
            // relies on.
            g->addWidget(r, int(i) / colonne_, int(i) % colonne_, Qt::AlignLeft | Qt::AlignVCenter);
            // The minimum never exceeds the maximum set above: a width of 6 gives a minimum of 6,
            // not 10.
            if (larghezzaRiga) r->setMinimumWidth(std::min(*larghezzaRiga, larghezzaMinimaColonna));
        }
        griglia_ = dentro_;
    }
    layout()->addWidget(dentro_);
    dentro_->show();
}

// ---------------------------------------------------------------- the view

GiroPieno::GiroPieno(Sezione sez, Controlli& c, Monitor* m, QWidget* genitore) : QWidget(genitore), sez_(sez), c_(c), m_(m) {
    setObjectName(QString("giroPieno|") + QString::fromUtf8(nomeSezione(sez).data()));
    auto* fuori = colonna(this, 0);
    fuori->setContentsMargins(0, marginePannello, 0, 0);
    auto* corpo = new QWidget;
    auto* l = colonna(corpo, spazioPannello);
    // The clock must exist before the section is built, because the security panel installs its
    // event filter on the clock's content. It starts switched off, and the refresh that ends the
    // constructor turns it on if the section is already running.
    tempo_ = new ConTempo(corpo, [this](double t) { suTempo(t); }, this);
    tempo_->impostaAttivo(false);
    fuori->addWidget(tempo_);
    fuori->addStretch(1);
    // Just one builder runs, so the pointers of the other two panels stay null; shared code such
    // as suTempo has to test them before use.
    if (sez_ == Sezione::spazio) spazio(l);
    else if (sez_ == Sezione::sicurezza) sicurezza(l);
    else prestazioni(l);
    l->addStretch(1);
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    if (m_)
        seguiMonitor(this, *m_, {CampoMonitor::disco, CampoMonitor::cpu, CampoMonitor::cpuPronta, CampoMonitor::core,
            CampoMonitor::memoria, CampoMonitor::primeApp}, [this] { aggiorna(); });
    aggiorna();
}

bool GiroPieno::viva() const { return c_.motore().giro().attiva() == sez_; }

BloccoEsiti* GiroPieno::esiti() const {
    // isHidden tells whether the block itself was hidden, not whether it is on screen, so the
    // answer also holds while the window is closed. The space and security panels have no second
    // block and give the first.
    return grigliaPrestazioni_ && !grigliaPrestazioni_->isHidden() ? grigliaPrestazioni_ : esiti_;
}

bool GiroPieno::rigaDiscoMostrata() const { return rigaDisco_ && !rigaDisco_->isHidden(); }

const MotoreMonitor* GiroPieno::letture() const { return m_ ? &m_->m() : nullptr; }

std::vector<RigaRisultato> GiroPieno::righeSezione() const {
    const auto& r = c_.motore().giro().risultati();
    const auto it = r.find(sez_);
    // A section with no results yet reads as an empty list, so callers need no separate case for
    // it.
    return it == r.end() ? std::vector<RigaRisultato>{} : it->second;
}

void GiroPieno::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Dot pitch, figure height and row widths all come from the panel's size, so each resize works
    // them out again.
    aggiorna();
}

void GiroPieno::spazio(QVBoxLayout* l) {
    l->addWidget(new Etichetta("Spazio", std::nullopt, this));
    cifra_ = new Cifra("–", "", misuraCifraGiro, this);
    l->addWidget(cifra_);
    campo_ = new CampoElastico({}, this);
    l->addWidget(campo_);
    esiti_ = new BloccoEsiti(2, 28, this);
    l->addWidget(esiti_);
    rigaDisco_ = new QWidget(this);
    auto* r = new QHBoxLayout(rigaDisco_);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(12);
    testoDisco_ = new TestoTinto("", carattere("Medium", 12.5), tintaGrigio, true, rigaDisco_);
    r->addWidget(testoDisco_, 1, Qt::AlignTop);
    auto* mappa = new TastoDiscreto("Apri la mappa ›", rigaDisco_);
    mappa->setObjectName("Apri la mappa ›");
    connect(mappa, &QAbstractButton::clicked, this, [this] { apriMappaDelControllo(c_.motore()); });
    r->addWidget(mappa, 0, Qt::AlignTop);
    l->addWidget(rigaDisco_);
    scalaDisco_ = new TestoTinto("", carattere("Medium", 13), tintaGrigio, false, this);
    scalaDisco_->setContentsMargins(0, 0, 0, 4);
    l->addWidget(scalaDisco_);
}

void GiroPieno::sicurezza(QVBoxLayout* l) {
    tempo_->contenuto()->installEventFilter(this);
    l->addWidget(new Etichetta("Sicurezza · protezioni e antivirus", std::nullopt, this));
    cifra_ = new Cifra("–", q(unitaProtezioni(std::nullopt)), misuraCifraGiro, this);
    l->addWidget(cifra_);
    figura_ = new QWidget(this);
    auto* f = new QVBoxLayout(figura_);
    f->setContentsMargins(0, 0, 0, 0);
    protezioni_ = new StrisciaProtezioni(56, figura_);
    f->addWidget(protezioni_, 0, Qt::AlignVCenter);
    l->addWidget(figura_);
    l->addWidget(new AntivirusNelGiro(c_, StatoAntivirusOsservato::condiviso(), this));
    l->addWidget(new ArriviDaGuardare(c_, StatoAntivirusOsservato::condiviso(), SentinellaOsservata::condivisa(), this),
                 0, Qt::AlignLeft);
    esiti_ = new BloccoEsiti(3, 28, this);
    l->addWidget(esiti_);
}

void GiroPieno::prestazioni(QVBoxLayout* l) {
    l->addWidget(new Etichetta("Prestazioni · processore e memoria", std::nullopt, this));
    cifra_ = new Cifra("–", "% di processore", misuraCifraGiro, this);
    l->addWidget(cifra_);
    auto* tre = new QWidget(this);
    auto* colonne = new ColonneUguali(spazioColonnePrestazioni, tre);
    auto* c1 = new QWidget(tre);
    auto* l1 = colonna(c1, 10);
    core_ = new Core({}, c1);
    l1->addWidget(core_);
    testoCore_ = new Etichetta("", std::nullopt, c1);
    l1->addWidget(testoCore_);
    colonne->addWidget(c1);
    auto* c2 = new QWidget(tre);
    auto* l2 = colonna(c2, 10);
    memoria_ = new CampoPuntini({}, c2);
    l2->addWidget(memoria_);
    testoMemoria_ = new Etichetta("", std::nullopt, c2);
    l2->addWidget(testoMemoria_);
    scalaMemoria_ = new Etichetta("", std::nullopt, c2);
    l2->addWidget(scalaMemoria_);
    colonne->addWidget(c2);
    auto* c3 = new QWidget(tre);
    auto* l3 = colonna(c3, 12);
    l3->addWidget(new Etichetta("Lavorano di più", std::nullopt, c3));
    // The app rows have a layout of their own below the heading, so emptying it to rebuild the
    // rows leaves the heading in place.
    app_ = new QVBoxLayout;
    app_->setSpacing(12);
    l3->addLayout(app_);
    colonne->addWidget(c3);
    l->addWidget(tre);
    esiti_ = new BloccoEsiti(3, 28, this);
    l->addWidget(esiti_);
    // The finished rows get their own block because its columns use the same gap as the three
    // figures above, while the first block, with a gap of 28, carries the line at rest and during
    // the run. A refresh shows one of the two at a time.
    grigliaPrestazioni_ = new BloccoEsiti(3, spazioColonnePrestazioni, this);
    l->addWidget(grigliaPrestazioni_);
}

void GiroPieno::aggiorna() {
    const MotoreControlli& m = c_.motore();
    const bool vivo = viva();
    const double w = width();
    // Stops at zero for a panel shorter than its top margin: a height of 4 gives 0, not -2.
    const double h = std::max(height() - marginePannello, 0);
    // The clock is touched only when the section starts or stops being live, so the refreshes in
    // between do not restart the animation. The start is set before switching on, and comes from
    // the section's recorded start when there is one, so a panel made halfway through a run does
    // not begin from zero.
    if (vivo != tempo_->attivo()) {
        tempo_->impostaInizio(m.giro().inizioAttiva() ? inizioMonotono(*m.giro().inizioAttiva()) : velto::orologio().monotono());
        tempo_->impostaAttivo(vivo);
    }
    if (sez_ == Sezione::spazio) aggiornaSpazio(w, h);
    else if (sez_ == Sezione::sicurezza) aggiornaSicurezza(h);
    else aggiornaPrestazioni(w, h);
}

void GiroPieno::suTempo(double t) {
    // Kept for the next refresh, which builds its figure data from scratch and would otherwise
    // send the animation back to an older time.
    tempo0_ = t;
    if (campo_) {
        // The data are copied, changed and put back whole, so the dots, sizes and colours chosen
        // by the last refresh survive the tick.
        CampoElasticoDati d = campo_->dati();
        d.tempo = t;
        // The dots follow the pace of the analysis while it runs.
        if (viva()) d.andatura = andaturaAdesso();
        campo_->impostaDati(d);
    }
    if (core_) core_->impostaTempo(t);
    if (memoria_) memoria_->impostaTempo(t + ritardoMemoriaS);
}

void GiroPieno::aggiornaSpazio(double w, double h) {
    const MotoreControlli& m = c_.motore();
    const MotoreMonitor* mon = letture();
    const std::optional<StatoDisco> disco = mon ? mon->letture().disco : std::nullopt;
    const PuntiniDisco p = puntiniDisco(disco);
    const bool vivo = viva();
    // The line on where the disk space goes needs a finished analysis and a section at rest;
    // during a run it is left out even if an earlier analysis exists.
    const std::optional<std::string> rigaDisco = !vivo && m.spazio().analisi() ? m.spazio().analisi()->rigaDoveVaIlDisco() : std::nullopt;
    // The pitch is told whether the disk line will be shown, since that line takes height from the
    // dots. Diameter and gap below are both shares of this one pitch, so they grow and shrink
    // together.
    passo_ = passoPuntiniDisco(w, h, p.totale, rigaDisco.has_value());
    const CifraGiro cifra = cifraDisco(disco);
    cifra_->imposta(q(cifra.numero), q(cifra.unita));
    CampoElasticoDati d;
    d.pieni = p.pieni;
    d.totale = p.totale;
    d.diametro = quotaDiametroDisco * passo_;
    d.spazio = quotaSpazioDisco * passo_;
    d.centrato = true;
    d.effetto = vivo ? Effetto::grana : Effetto::nessuno;
    d.tempo = tempo0_;
    d.coloreEffetto = inchiostriDi(this).segnale;
    if (vivo) d.andatura = andaturaAdesso();
    campo_->impostaDati(d);
    esiti_->imposta(m.versioneSezione(sez_), m.giro().statoSezione(sez_), righeSezione());
    rigaDisco_->setVisible(rigaDisco.has_value());
    testoDisco_->setText(q(rigaDisco.value_or("")));
    scalaDisco_->setText(q("Un puntino, " + scriviGigabyte(p.gigabytePerPunto)));
}

double GiroPieno::altezzaAltriSicurezza() const {
    // The parts are created as children of the panel, but adding them to the layout moves them to
    // the clock's content, so the siblings to measure are found through the figure's parent.
    const QWidget* corpo = figura_->parentWidget();
    const QLayout* l = corpo->layout();
    double altri = 0;
    int mostrati = 0;
    for (int i = 0; i < l->count(); ++i) {
        const QWidget* w = l->itemAt(i)->widget();
        // Skips the closing stretch, which has no widget, and hidden parts, which take neither
        // height nor spacing.
        if (!w || w->isHidden()) continue;
        ++mostrati;
        // The figure counts towards the gaps but not the heights: its height is the result of this
        // sum, and adding it in would make each refresh build on the one before.
        if (w == figura_) continue;
        // A part whose text wraps is asked for its height at the content's present width, since
        // its size hint may assume another one.
        altri += w->hasHeightForWidth() ? w->heightForWidth(corpo->width()) : w->sizeHint().height();
    }
    // Gaps lie between the shown parts, so five of them have four gaps, 4 × 18 = 72. With nothing
    // shown the count stops at zero.
    return altri + spazioPannello * std::max(mostrati - 1, 0);
}

bool GiroPieno::eventFilter(QObject* o, QEvent* e) {
    // Setting the figure's height can itself ask for a new layout and lead back here; it settles
    // because the same height set twice changes nothing. The figure is tested because the filter
    // is installed before it is built. The event is then passed on, so the layout still does its
    // own work.
    if (e->type() == QEvent::LayoutRequest && figura_ && o == tempo_->contenuto()) aggiorna();
    return QWidget::eventFilter(o, e);
}

void GiroPieno::aggiornaSicurezza(double h) {
    const MotoreControlli& m = c_.motore();
    const auto righe = righeSezione();
    const StatoControllo stato = m.giro().statoSezione(sez_);
    const std::optional<int> attive = protezioniAttive(righe, stato.caso == StatoControllo::Caso::inCorso);
    cifra_->imposta(attive ? QString::number(*attive) : QStringLiteral("–"), q(unitaProtezioni(attive)));
    // The rows first: the figure takes what they and the other parts leave.
    esiti_->imposta(m.versioneSezione(sez_), stato, righe);
    const FiguraProtezioni f = figuraProtezioni(h, altezzaAltriSicurezza());
    figura_->setFixedHeight(int(std::round(f.altezza)));
    protezioni_->impostaDiametro(f.cerchio);
    // The protections are taken from the head of the section's rows, so the order of those rows
    // matters here. While fewer have arrived, the smaller count keeps the copy within the list.
    std::vector<RigaRisultato> protezioni(
        righe.begin(), righe.begin() + std::ptrdiff_t(std::min<std::size_t>(righe.size(), quanteProtezioni)));
    protezioni_->imposta(protezioni, protezioneInControllo(stato, viva(), righe.empty()));
}

void GiroPieno::aggiornaPrestazioni(double w, double h) {
    const MotoreControlli& m = c_.motore();
    const MotoreMonitor* mon = letture();
    const std::vector<double> core = mon ? mon->letture().core : std::vector<double>{};
    const bool vivo = viva();
    const Inchiostri k = inchiostriDi(this);
    const ScalePrestazioni s = scalePrestazioni(w, h, core);
    // A ready reading of 37.6 shows as 38; without a monitor, or before the processor reading is
    // ready, a dash stands in for the number.
    cifra_->imposta(mon && mon->letture().cpuPronta ? QString::number(std::llround(mon->letture().cpu)) : QStringLiteral("–"),
                    QStringLiteral("% di processore"));
    CoreDati dc;
    dc.valori = coreMostrati(core);
    dc.punti = puntiCore;
    dc.diametro = diametroCoreBase * s.core;
    dc.spazio = spazioCoreBase * s.core;
    dc.accesi = true;
    dc.effetto = vivo ? Effetto::raggio : Effetto::nessuno;
    dc.tempo = tempo0_;
    dc.coloreEffetto = k.segnale;
    // The caption under the figure is given this same 16 together with the full number of cores,
    // so the two values have to change together.
    dc.massimo = 16;
    core_->impostaDati(dc);
    testoCore_->impostaTesto(q(scriviCore(int(core.size()), 16)));
    const StatoMemoria memoria = mon ? mon->letture().memoria : StatoMemoria{};
    const PuntiniMemoria pm = puntiniMemoria(memoria);
    CampoPuntiniDati dm;
    dm.pieni = pm.pieni;
    dm.mezzi = pm.mezzi;
    dm.totale = pm.totale;
    dm.colonne = colonneMemoria;
    dm.diametro = diametroMemoriaBase * s.memoria;
    dm.spazio = spazioMemoriaBase * s.memoria;
    dm.effetto = dc.effetto;
    dm.tempo = tempo0_ + ritardoMemoriaS;
    dm.coloreEffetto = k.segnale;
    memoria_->impostaDati(dm);
    testoMemoria_->impostaTesto(q(didascaliaTotaleMemoria(memoria.totale)));
    // The caption on the dots' scale appears only when one dot stands for more than a gigabyte.
    scalaMemoria_->setVisible(pm.gigabytePerPunto > 1);
    scalaMemoria_->impostaTesto(q(scriviScalaPuntino(pm.gigabytePerPunto)));
    // The narrower of the scaled base width and the column wins: at scale 0.5 the base gives 210,
    // but a column of 180 keeps the row at 180.
    const int largoRiga = int(std::min(larghezzaAppBase * s.scala, s.colonna));
    const auto app = mon ? appNelGiro(mon->letture().primeApp, mon->letture().gruppoDelPid(pidDiQuestoProcesso())) : std::vector<VoceApp>{};
    std::vector<std::string> mostrate;
    for (const VoceApp& a : app) mostrate.push_back(a.id);
    // In a narrow column the dots go onto a second line; the column's layout
    // would give the row one line's height and cut the second line and the
    // foot of the name (an underscore, a "p").
    const auto tieniAltezza = [largoRiga](RigaAppOccupata* r) {
        // The height is asked at the width the row will really get, its own hint up to the limit:
        // a hint of 300 under a limit of 210 is measured at 210. It must be set again after each
        // reading, as new figures can change the hint.
        r->setMinimumHeight(r->heightForWidth(std::min(r->sizeHint().width(), std::max(largoRiga, 0))));
    };
    // The ids are compared in order, so two apps trading places also rebuild the rows. A new width
    // matters only when there are rows to fit to it.
    if (mostrate != appMostrate_ || (!app.empty() && largoRiga != largoApp_)) {
        appMostrate_ = std::move(mostrate);
        largoApp_ = largoRiga;
        // takeAt hands the item over and the item does not own its widget, so both are deleted
        // here.
        while (QLayoutItem* i = app_->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        for (const VoceApp& a : app) {
            auto* r = new RigaAppOccupata(a, app_->parentWidget());
            r->setMaximumWidth(std::max(largoRiga, 0));
            tieniAltezza(r);
            app_->addWidget(r, 0, Qt::AlignLeft);
        }
    } else {
        // The ids matched those on show, so row and app with the same index belong together, and
        // each row can take its new reading without being made again.
        for (int i = 0; i < app_->count() && i < int(app.size()); ++i) {
            auto* r = qobject_cast<RigaAppOccupata*>(app_->itemAt(i)->widget());
            if (!r) continue;
            r->aggiorna(app[std::size_t(i)]);
            tieniAltezza(r);
        }
    }
    const StatoControllo stato = m.giro().statoSezione(sez_);
    const bool fatto = stato.caso == StatoControllo::Caso::fatto;
    // Only the block being shown is updated below. The first one is never given a finished state
    // here, so it holds just the line and never a grid.
    esiti_->setVisible(!fatto);
    grigliaPrestazioni_->setVisible(fatto);
    // The result rows take their whole column: framed to the app rows' width they
    // cut their labels with room to spare beside them.
    if (fatto) grigliaPrestazioni_->imposta(m.versioneSezione(sez_), stato, righePrestazioniInGriglia(righeSezione()));
    else esiti_->imposta(m.versioneSezione(sez_), stato, {});
}

namespace {

// Climbs from the block to the panel that holds it, then searches all the buttons under that
// panel's parent, at any depth, leaving out those inside the panel itself. A block outside any
// panel, or a panel with no parent yet, answers false, so the step's line keeps its focus. The
// answer is taken when the line is built and is not looked at again until the next rebuild.
bool attesaIntornoAlGiro(const QWidget* blocco) {
    const QWidget* giro = blocco;
    while (giro && !qobject_cast<const GiroPieno*>(giro)) giro = giro->parentWidget();
    const QWidget* schermo = giro ? giro->parentWidget() : nullptr;
    if (!schermo) return false;
    const auto tasti = schermo->findChildren<QAbstractButton*>();
    return std::any_of(tasti.begin(), tasti.end(),
                       [giro](const QAbstractButton* b) { return diceComeVaUnCompito(b) && !giro->isAncestorOf(b); });
}

}  // namespace

}  // namespace velto
