#pragma once
// The antivirus page: on the left the header and four cards (the rules, the
// watchdog, the last check, the quarantine), on the right the content of the
// model's phase: the start with the arrivals, the scan's steps, the result,
// the move into quarantine, the quarantine list. The page keeps only view
// state (what is unfolded, the two questions); everything else is read from
// the shared antivirus model and the watchdog, and changes through them. Each
// column rebuilds when a version of the parts it shows moves on; the scan's
// progress updates its steps in place.
#include <QWidget>

#include <functional>
#include <set>
#include <string>

#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "motore/Antivirus/DomandaConferma.h"
#include "motore/Sistema/VersioneModello.h"

class QBoxLayout;

namespace velto {

class AvanzamentoScansione;
class Controlli;
class ScorreConSfumatura;
class SentinellaOsservata;
class StatoAntivirusOsservato;

class VistaAntivirus final : public QWidget {
    Q_OBJECT
public:
    VistaAntivirus(Controlli& c, StatoAntivirusOsservato& s, SentinellaOsservata& sentinella,
                   QWidget* genitore = nullptr);

    const std::set<std::string>& aperti() const { return aperti_; }
    const DomandaConferma& domandaArrivo() const { return arrivo_; }
    const DomandaConferma& domandaRimetti() const { return rimetti_; }
    // What the right column shows now: the phase's name.
    const std::string& contenuto() const { return nomeDestra_; }
    AvanzamentoScansione* avanzamento() const { return avanzamento_; }

    // What "Mostra nella cartella" calls (the desktop's file manager by default).
    static std::function<void(const std::string&)> mostraFile;
    // What "Spegnilo" calls: the background-services window, on the tab that lists the entry.
    static std::function<void(PannelloServizi::Scheda)> apriServiziInSfondo;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aggiorna();
    void aggiornaSinistra();
    void aggiornaDestra();
    // Whether the versions the right column's screen `nome` reads moved on.
    bool destraCambiata(const std::string& nome);
    QWidget* costruisciSinistra();
    QWidget* costruisciDestra(const std::string& nome);
    void sostituisci(QWidget*& attuale, QWidget* nuovo, QBoxLayout* dove);

    Controlli& c_;
    StatoAntivirusOsservato& s_;
    SentinellaOsservata& sentinella_;
    std::set<std::string> aperti_;
    VersioneModello versioneAperti_;
    DomandaConferma& rimetti_;
    DomandaConferma& arrivo_;

    QBoxLayout* colonnaSinistra_ = nullptr;
    QBoxLayout* colonnaDestra_ = nullptr;
    QWidget* sinistra_ = nullptr;
    QWidget* destra_ = nullptr;
    VersioniLette letteSinistra_, letteDestra_;
    // The arrivals to look at that the left column's number counts, as last built.
    std::size_t arriviNellaCifra_ = 0;
    std::size_t arriviDaGuardare() const;
    std::string nomeDestra_;
    bool mossaFinita_ = false;   // the right column shows a move's outcome already
    AvanzamentoScansione* avanzamento_ = nullptr;
    // The entry whose put-back runs; the place of the file the list just put
    // back, and whether its line is yet to be told.
    std::string rimettendoId_, rimettendoOriginale_;
    std::string rimesso_;
    bool daAnnunciare_ = false;
};

}  // namespace velto
