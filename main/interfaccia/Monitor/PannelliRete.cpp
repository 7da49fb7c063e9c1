/*
 * Shows the internet speed with its test button, and the list of connected devices.
 * ContenutoInternet keeps its widgets and updates them in place, moving the dots with a spring and
 * placing the caption beside or above the button as the width allows. ElencoCollegati instead
 * throws its rows away and builds them again at each followed change. Both follow monitor fields
 * through seguiMonitor and send clicks back to the Monitor.
 */
#include "interfaccia/Monitor/PannelliRete.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Monitor/GrigliaAdattiva.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Puntini/ScaleFigure.h"

namespace velto {

namespace {

constexpr double misuraCifraRete = 20;
constexpr int durataMollaMs = 500;
constexpr double colonnaMinimaCollegati = 170;
constexpr int spazioColonneCollegati = 14;
constexpr int spazioTasto = 8, righeAccantoAlTasto = 2;

QString q(const std::string& s) { return testoQt(s); }

}  // namespace

ContenutoInternet::ContenutoInternet(Monitor& m, OpzioniInternet opzioni, QWidget* genitore)
    : QWidget(genitore), m_(m), o_(opzioni) {
    const Schema s = schemaDi(this);
    titolo_ = new Etichetta(q(titoloInternet(false)), qColore(bluVivo(s)), this);
    cifraGiu_ = new CifraRete(QStringLiteral("–"), QStringLiteral("download"), bluVivo(s), misuraCifraRete, this);
    cifraSu_ = new CifraRete(QStringLiteral("–"), QStringLiteral("upload"), bluProfondo(s), misuraCifraRete, this);
    file_ = new FileRete(FileReteDati{0, 0, o_.punti, {}, {}}, this);
    didascalia_ = nuovaDidascalia(q(didascaliaRete(false, std::nullopt)), o_.righeDidascalia, this);
    tasto_ = new TastoAzione(QStringLiteral("Misura"), QStringLiteral("Misurando"), QStringLiteral("Ferma"),
                             qColore(bluVivo(s)), o_.larghezzaTasto, this);
    // One button both starts and stops the test: tastoVelocita decides from whether a test is
    // running.
    connect(tasto_, &QAbstractButton::clicked, this, [this] { m_.tastoVelocita(); });

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(o_.spaziatura);
    colonna->addWidget(titolo_);
    auto* cifre = new QHBoxLayout;
    cifre->setSpacing(o_.spazioCifre);
    cifre->addWidget(cifraGiu_, 0, Qt::AlignBottom);
    cifre->addWidget(cifraSu_, 0, Qt::AlignBottom);
    cifre->addStretch(1);
    colonna->addLayout(cifre);
    colonna->addWidget(file_);
    // With the button beside the caption the two share a grid that disponiDidascalia can
    // rearrange; otherwise they are simply stacked, and the stretch below keeps them at the top.
    if (o_.tastoAccanto) {
        sotto_ = new QGridLayout;
        sotto_->setHorizontalSpacing(spazioTasto);
        sotto_->setVerticalSpacing(spazioTasto);
        sotto_->setColumnStretch(0, 1);
        sotto_->addWidget(didascalia_, 0, 0, Qt::AlignBottom);
        sotto_->addWidget(tasto_, 0, 1, Qt::AlignBottom);
        colonna->addLayout(sotto_);
    } else {
        colonna->addWidget(didascalia_);
        colonna->addWidget(tasto_, 0, Qt::AlignLeft);
    }
    if (!o_.tastoAccanto) colonna->addStretch(1);
    seguiMonitor(this, m_, {CampoMonitor::lettura, CampoMonitor::velocita, CampoMonitor::erroreVelocita},
        [this] { aggiorna(); });
    aggiorna();
}

void ContenutoInternet::impostaAcceso(double quota) {
    if (quota == acceso_) return;
    acceso_ = quota;
    aggiorna(false);   // the host's entrance is the movement
}

// The optional test reading tells whether a measurement is running, and everything else follows
// from it. With anima false the dots are placed at once, which the entrance needs because it calls
// this at each step.
void ContenutoInternet::aggiorna(bool anima) {
    const MotoreMonitor& m = m_.m();
    const Schema s = schemaDi(this);
    const bool misura = m.velocita().stato().lettura.has_value();
    const auto [giu, su] = velocitaMostrate(m.velocita().stato().lettura, m.velocita().stato().velocita);
    titolo_->impostaTesto(q(titoloInternet(misura)));
    titolo_->impostaColore(qColore(bluVivo(s)));
    cifraGiu_->impostaNumero(q(cifraVelocita(giu)));
    cifraSu_->impostaNumero(q(cifraVelocita(su)));
    cifraGiu_->impostaColore(bluVivo(s));
    cifraSu_->impostaColore(bluProfondo(s));
    const double puntiGiu = puntiVelocita(giu, o_.punti) * acceso_;
    const double puntiSu = puntiVelocita(su, o_.punti) * acceso_;
    FileReteDati d = file_->dati();
    // Compares the sum of the two new targets with the sum of the last ones. When the sum is
    // unchanged there is no spring, and the values are written directly.
    const bool muove = puntiGiu + puntiSu != giu_ + su_;
    std::tie(d.cursoreGiu, d.cursoreSu) = cursoriRete(m.velocita().stato().lettura, puntiGiu, puntiSu);
    d.totale = o_.punti;
    // These hold the targets, not the values in motion, so an update that arrives halfway through
    // a spring with the same speeds does not count as a new movement.
    giu_ = puntiGiu;
    su_ = puntiSu;
    // On screen the values move in a short spring; the rest lands at once.
    const bool molla = anima && muove && isVisible();
    // For a spring the data keep the old values as the starting point: going from 10 dots to 25,
    // 10 is written here and animaValori carries it to 25. Totals and cursors change at once in
    // either case.
    file_->impostaDati(FileReteDati{molla ? d.giu : puntiGiu, molla ? d.su : puntiSu, d.totale, d.cursoreGiu, d.cursoreSu});
    if (molla) file_->animaValori(puntiGiu, puntiSu, durataMollaMs);
    didascalia_->imposta(q(didascaliaRete(misura, m.velocita().stato().velocita, m.velocita().stato().erroreVelocita)), std::nullopt);
    tasto_->impostaColore(qColore(bluVivo(s)));
    tasto_->impostaLavoro(misura);
    // Comes last because the new caption may need a different number of lines.
    disponiDidascalia();
}

void ContenutoInternet::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    disponiDidascalia();
}

// Puts the caption beside the button while it fits in two lines there, and above it otherwise. The
// width is always worked out as if the two were side by side, whatever the present arrangement, so
// the choice cannot swing back and forth. For example, 300 wide with a button of 120 leaves 172
// for the caption.
void ContenutoInternet::disponiDidascalia() {
    if (!sotto_) return;
    const int accanto = width() - tasto_->sizeHint().width() - spazioTasto;
    const bool sopra = didascalia_->righeA(accanto).size() > righeAccantoAlTasto;
    // Nothing is moved when the choice is the same, so the frequent calls from readings and
    // resizes do not disturb the layout.
    if (sopra == sopra_) return;
    sopra_ = sopra;
    // Both leave their old cells before being placed again; removeWidget takes them out of the
    // layout without destroying them.
    sotto_->removeWidget(didascalia_);
    sotto_->removeWidget(tasto_);
    if (sopra) {
        sotto_->addWidget(didascalia_, 0, 0, 1, 2);
        sotto_->addWidget(tasto_, 1, 1, Qt::AlignRight);
    } else {
        sotto_->addWidget(didascalia_, 0, 0, Qt::AlignBottom);
        sotto_->addWidget(tasto_, 0, 1, Qt::AlignBottom);
    }
}

PannelloPuntiniInternet::PannelloPuntiniInternet(Monitor& m, QWidget* genitore)
    : ContenutoInternet(m, OpzioniInternet::pannello(), genitore) {}

ElencoCollegati::ElencoCollegati(Monitor& m, OpzioniCollegati opzioni, QWidget* genitore)
    : QWidget(genitore), m_(m), o_(opzioni) {
    // The card stacks its rows in one column, while the panel page spreads them over as many
    // columns as fit.
    if (o_.carta) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(9);
        disposizione_ = l;
    } else {
        disposizione_ = new GrigliaAdattiva(colonnaMinimaCollegati, spazioColonneCollegati, 8, this);
    }
    // The height depends on the width, since a wider grid has fewer rows; without this flag the
    // parent layout would not ask for it.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    seguiMonitor(this, m_, {CampoMonitor::dischi, CampoMonitor::usb, CampoMonitor::bluetooth,
        CampoMonitor::espellendo, CampoMonitor::avvisoDischi}, [this] { aggiorna(); });
    aggiorna();
}

// Takes the layout's preferred width and, where the height depends on it, asks for the height at
// that width.
QSize ElencoCollegati::sizeHint() const {
    const QSize s = disposizione_->sizeHint();
    return {s.width(), disposizione_->hasHeightForWidth() ? disposizione_->heightForWidth(s.width()) : s.height()};
}

// takeAt hands over the layout item, which must be deleted here, while its widget goes to
// togliVista. The card's closing stretch is an item too, with a null widget.
void ElencoCollegati::svuota() {
    while (QLayoutItem* e = disposizione_->takeAt(0)) {
        togliVista(e->widget());
        delete e;
    }
    righe_ = 0;
}

// Empties the list and builds it from the current readings: external disks and the eject notice in
// the card only, then USB and Bluetooth devices in both forms. righe_ counts what aggiungi adds,
// messages included, but not the stretch.
void ElencoCollegati::aggiorna() {
    const MotoreMonitor& m = m_.m();
    svuota();
    const double misura = o_.carta ? 15 : 16;
    const int spaziatura = o_.carta ? 8 : 6;
    auto aggiungi = [&](QWidget* w) {
        disposizione_->addWidget(w);
        ++righe_;
    };
    if (o_.carta) {
        for (const DiscoEsterno& d : m.letture().dischi) {
            auto* riga = new RigaDispositivo(GenereDispositivo::disco, nomeDistintoQt(d.nome), misura, spaziatura, this);
            auto* espelli = new TastoTesto(m.espulsione().stato().espellendo == d.id ? QStringLiteral("…") : QStringLiteral("Espelli"),
                                           carattere(QStringLiteral("Semi"), 12), tintaInchiostro);
            espelli->setAccessibleName(nomeDiAzioneSu(QStringLiteral("Espelli"), nomeDistintoQt(d.nome)));   // also while it shows "…"
            // The disk is captured by value, because the reading it comes from may be replaced
            // before the click.
            connect(espelli, &QAbstractButton::clicked, this, [this, d] { m_.espelli(d); });
            riga->aggiungiInCoda(espelli, 4);
            aggiungi(riga);
        }
        if (m.espulsione().stato().avvisoDischi) aggiungi(nuovaDidascalia(q(*m.espulsione().stato().avvisoDischi), 2, this));
    }
    for (const DispositivoUSB& u : m.letture().usb)
        aggiungi(new RigaDispositivo(genereUsb(u.nome), nomeDistintoQt(u.nome), misura, spaziatura, this));
    for (const DispositivoBT& b : m.letture().bluetooth) {
        auto* riga = new RigaDispositivo(genereBluetooth(b.simbolo), nomeDistintoQt(togliProprietario(b.nome)), misura, spaziatura, this);
        // Devices that report no battery get no dots, rather than an empty gauge.
        if (b.batteria) riga->aggiungiInCoda(new BatteriaPuntini(*b.batteria), o_.carta ? 4 : spaziatura, !o_.carta);
        aggiungi(riga);
    }
    // The eject notice is not considered here, so it can appear together with the line for an
    // empty list.
    const bool vuoto = m.letture().dischi.empty() && m.letture().usb.empty() && m.letture().bluetooth.empty();
    if (o_.carta && vuoto) aggiungi(nuovaDidascalia(QStringLiteral("Niente collegato"), 1, this));
    // Only the card's column takes a stretch, which keeps its rows at the top; for the grid the
    // cast gives null.
    if (auto* colonna = qobject_cast<QVBoxLayout*>(disposizione_)) colonna->addStretch(1);
    // The number of rows may have changed, so the parent layout must ask for the size again.
    updateGeometry();
}

// The list follows the monitor by itself, so this panel only adds the title and needs no update of
// its own.
PannelloPuntiniCollegati::PannelloPuntiniCollegati(Monitor& m, QWidget* genitore) : QWidget(genitore) {
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(8);
    colonna->addWidget(new Etichetta(QStringLiteral("Collegati"), std::nullopt, this));
    elenco_ = new ElencoCollegati(m, OpzioniCollegati::pannello(), this);
    colonna->addWidget(elenco_);
    colonna->addStretch(1);
}

}  // namespace velto
