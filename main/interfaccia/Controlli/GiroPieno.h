#pragma once
// The full view of one section of the general check while it runs and once
// it is done: the section's large figure (the disk in dots, the
// protections with the antivirus, the processor and the memory), the step
// text while it works and the grid of its result rows at the end. It holds
// no logic of the check: everything is read from the controller and the
// monitor when they change, and only a live section animates.
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Sistema/VersioneModello.h"

class QGridLayout;
class QVBoxLayout;

namespace velto {

class CampoElastico;
class CampoPuntini;
class Cifra;
class ConTempo;
class Controlli;
class Core;
class Etichetta;
class Monitor;
class StrisciaProtezioni;
class TestoTinto;

// The result block under a figure: a blank line at rest, the step text while
// the section runs, the grid of its rows once it is done. It is made again
// only when the section's version moved on or the rows' width changed; a new
// step of a running section changes its line in place.
class BloccoEsiti final : public QWidget {
    Q_OBJECT
public:
    BloccoEsiti(int colonne, int spazioColonne, QWidget* genitore = nullptr);
    // `versione` is the section's (`MotoreControlli::versioneSezione`);
    // `larghezzaRiga` frames each row to a width (the performance grid).
    void imposta(const VersioneModello& versione, const StatoControllo& stato, std::vector<RigaRisultato> righe,
                 std::optional<int> larghezzaRiga = std::nullopt);
    bool griglia() const { return griglia_ != nullptr; }
    const std::vector<RigaRisultato>& righe() const { return righe_; }
    QString testo() const;

private:
    int colonne_;
    int spazio_;
    VersioneVista vista_;
    std::optional<int> larghezzaRiga_;
    std::vector<RigaRisultato> righe_;
    QWidget* dentro_ = nullptr;
    QWidget* griglia_ = nullptr;
    TestoTinto* riga_ = nullptr;
    bool lavora_ = false;   // riga_ tells a running section's step
};

class GiroPieno final : public QWidget {
    Q_OBJECT
public:
    // Without a monitor the figures read as before the first reading.
    GiroPieno(Sezione sez, Controlli& c, Monitor* m, QWidget* genitore = nullptr);

    Sezione sezione() const { return sez_; }
    // The section is the one being checked now: its figure moves.
    bool viva() const;
    Cifra* cifra() const { return cifra_; }
    // The result block in view (a finished performance section regroups its rows).
    BloccoEsiti* esiti() const;
    StrisciaProtezioni* protezioni() const { return protezioni_; }
    ConTempo* orologio() const { return tempo_; }
    // The space panel's dot pitch at the present size.
    double passoDisco() const { return passo_; }
    // The disk line and its map button are shown.
    bool rigaDiscoMostrata() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // A part of the security panel that changes its height (the antivirus
    // block, the arrivals, the rows) gives the figure what it leaves again.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aggiorna();
    // What the security panel's parts other than the figure take, spacing included.
    double altezzaAltriSicurezza() const;
    void suTempo(double t);
    void spazio(QVBoxLayout* l);
    void sicurezza(QVBoxLayout* l);
    void prestazioni(QVBoxLayout* l);
    void aggiornaSpazio(double w, double h);
    void aggiornaSicurezza(double h);
    void aggiornaPrestazioni(double w, double h);
    std::vector<RigaRisultato> righeSezione() const;
    const MotoreMonitor* letture() const;

    Sezione sez_;
    Controlli& c_;
    Monitor* m_;
    double tempo0_ = 0;
    double passo_ = 0;
    ConTempo* tempo_ = nullptr;
    Cifra* cifra_ = nullptr;
    BloccoEsiti* esiti_ = nullptr;
    // Space.
    CampoElastico* campo_ = nullptr;
    QWidget* rigaDisco_ = nullptr;
    TestoTinto* testoDisco_ = nullptr;
    TestoTinto* scalaDisco_ = nullptr;
    // Security.
    StrisciaProtezioni* protezioni_ = nullptr;
    QWidget* figura_ = nullptr;
    // Performance.
    Core* core_ = nullptr;
    Etichetta* testoCore_ = nullptr;
    CampoPuntini* memoria_ = nullptr;
    Etichetta* testoMemoria_ = nullptr;
    Etichetta* scalaMemoria_ = nullptr;
    QVBoxLayout* app_ = nullptr;
    // Which apps the busy rows show, in order, and their width: the rows are
    // made again only when one of these changes, and otherwise follow each
    // reading in place.
    std::vector<std::string> appMostrate_;
    int largoApp_ = 0;
    BloccoEsiti* grigliaPrestazioni_ = nullptr;
};

}  // namespace velto
