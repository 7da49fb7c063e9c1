#pragma once
// The interactive process's delegate: its launch handler is the whole start-up
// of the menu-bar application after the process entry (appearance, hand-over
// from a previous copy or the single-instance rule, the status item, the big
// window when opened by hand); it owns the status item and its floating panel
// and maps the alerts' buttons to the page they open.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QSystemTrayIcon>

#include "interfaccia/App/Comparsa.h"
#include "interfaccia/App/FinestraSospesa.h"
#include "motore/Avvisi/TipoAvviso.h"

class QSocketNotifier;
class QTimer;
class QMenuBar;

namespace velto {

class FinestraGrande;
class GuardiaProcesso;

class Delegato : public QObject {
    Q_OBJECT
public:
    Delegato();
    ~Delegato() override;

    // The launch handler. Returns an exit status when this process must leave
    // at once (another copy runs), nothing when the launch went on or was
    // deferred until a previous copy exits.
    std::optional<int> avvia();

    // Status item and panel.
    void clic();
    void apriPannello();
    void chiudiPannello();
    bool pannelloAperto() const { return finestra_ != nullptr; }
    FinestraSospesa* finestraPannello() const { return finestra_; }
    QSystemTrayIcon* voce() const { return voce_; }

    void apriImpostazioni();
    void apriDaAvviso(std::optional<TipoAvviso> tipo);
    void richiestaFinestra();
    void applicaAspetto();

    FinestraGrande& grande() { return *grande_; }

    // The two launch steps of the hand-over and the single-instance rule.
    bool aspettaLaVecchia(std::function<void()> continua);
    bool unaSolaIstanza();

    // The file-system event number handed over by a relaunch, when one was.
    static std::optional<std::uint64_t> eventoConsegnato();
    // Removes the status item (the quiet relaunch calls it before quitting).
    void togliIcona();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void creaVoce();
    void ascoltaRichieste();
    void quandoVecchiaEsce();
    bool fuoriDallIcona() const;

    QPointer<QSystemTrayIcon> voce_;
    QPointer<FinestraSospesa> finestra_;
    QPointer<Comparsa> comparsa_;
    std::optional<std::chrono::steady_clock::time_point> chiusoAlle_;
    std::unique_ptr<FinestraGrande> grande_;
    std::unique_ptr<QMenuBar> menu_;

    std::unique_ptr<GuardiaProcesso> guardiaVecchia_;
    QPointer<QSocketNotifier> notificaVecchia_;
    QPointer<QTimer> scadenzaVecchia_;
    std::function<void()> continua_;
    int ascolto_ = -1;
    int osservatoreAspetto_ = 0;
    bool seguePalette_ = false;
};

// The status icon: the brand's four dots in black on a transparent square of
// side + 2, drawn as a mask so the desktop tints it.
class QIcon iconaBarra(double lato);

// The main menu, built once: "Velto", "Modifica", "Finestra".
QMenuBar* menuPrincipale(QObject* bersaglio, std::function<void()> impostazioni);

}  // namespace velto
