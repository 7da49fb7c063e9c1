#pragma once
// The interactive process's delegate: its launch handler is the whole start-up
// of the menu-bar application after the process entry (appearance, hand-over
// from a previous copy or the single-instance rule, the status item, the big
// window when opened by hand), and it maps the alerts' buttons to the page
// they open. Each of those concerns is its own class; the delegate puts them
// in order.
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/OpzioniRiavvio.h"
#include "app/PannelloBarra.h"
#include "app/VoceBarra.h"
#include "motore/Avvisi/TipoAvviso.h"
#include "motore/Pulizia/Registro.h"

class QMenuBar;

namespace velto {

class AttesaVecchia;
class AvvisiDiAvvio;
class FinestraGrande;
class IstanzaUnica;
class Riavvio;

class Delegato : public QObject {
    Q_OBJECT
public:
    explicit Delegato(OpzioniRiavvio opzioniRiavvio = {});
    ~Delegato() override;

    // The process's delegate while it lives (the self-tests send it the reopen request).
    static Delegato* attivo();

    // The launch handler. Returns an exit status when this process must leave
    // at once (another copy runs), nothing when the launch went on or waits
    // until a previous copy exits (it then goes on, or leaves, by itself).
    std::optional<int> avvia();

    // Status item and panel.
    void clic() { pannello_->clic(); }
    void apriPannello() { pannello_->apri(); }
    void chiudiPannello() { pannello_->chiudi(); }
    bool pannelloAperto() const { return pannello_->aperto(); }
    FinestraSospesa* finestraPannello() const { return pannello_->finestra(); }
    QSystemTrayIcon* voce() const { return voce_->icona(); }
    // Removes the status item (the quiet relaunch calls it before quitting).
    void togliIcona() { voce_->togli(); }

    void apriImpostazioni();
    void apriDaAvviso(std::optional<TipoAvviso> tipo);
    void richiestaFinestra();
    void applicaAspetto();

    FinestraGrande& grande() { return *grande_; }
    Riavvio& riavvio() { return *riavvio_; }

    // The file-system event number handed over by a relaunch, when one was.
    std::optional<std::uint64_t> eventoConsegnato() const { return evento_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void seguiAspetto();
    void usaFinestreDelDesktop();
    // The launch after the hand-over: the single-instance rule, then the
    // status item, the menu and the window. An exit status when this copy leaves.
    std::optional<int> prosegui();
    void creaMenu();
    // The alerts' centre, with the pill's dot on this status item.
    void avviaAvvisi();
    // What this start tells once: a settings file set aside, a cleaning cut short.
    void mostraAvvisiDiAvvio(const std::vector<PuliziaInterrotta>& interrotte);
    // The window comes up first, so the notice attaches to it.
    static constexpr int attesaAvvisiDiAvvioMs = 1200;

    std::unique_ptr<FinestraGrande> grande_;
    std::unique_ptr<VoceBarra> voce_;
    std::unique_ptr<PannelloBarra> pannello_;
    std::unique_ptr<AttesaVecchia> attesa_;
    std::unique_ptr<IstanzaUnica> istanza_;
    std::unique_ptr<Riavvio> riavvio_;
    std::unique_ptr<QMenuBar> menu_;
    std::unique_ptr<AvvisiDiAvvio> avvisiDiAvvio_;
    std::optional<std::uint64_t> evento_;
    int osservatoreAspetto_ = 0;
    bool seguePalette_ = false;
};

}  // namespace velto
