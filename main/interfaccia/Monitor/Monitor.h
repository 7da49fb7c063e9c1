#pragma once
// The performance monitor as the views see it: the one engine monitor of the
// process, driven on the GUI thread, each change told once through
// `cambiato`; the engine's version of each field says which ones moved on. The panel ("pannello") and the big
// window ("finestra") register while they are open and say when they are
// seen; readings run only while some registered client is visible.
#include <QObject>
#include <QString>
#include <optional>
#include <set>
#include <string>

#include "motore/Finestra/StatoLavori.h"
#include "motore/Monitor/MotoreMonitor.h"

namespace velto {

class Monitor : public QObject {
    Q_OBJECT
public:
    // Wraps the engine's shared monitor; made on first use, never released.
    static Monitor& condiviso();
    // Wraps a monitor the caller keeps alive (tests, still pictures).
    explicit Monitor(MotoreMonitor& motore, QObject* genitore = nullptr);
    ~Monitor() override;

    // The fields, read on the GUI thread.
    const MotoreMonitor& m() const { return motore_; }
    MotoreMonitor& motore() { return motore_; }

    void aggiungiCliente(const std::string& nome);
    void togliCliente(const std::string& nome);
    void clienteVisibile(const std::string& nome, bool visibile);

    const std::set<std::string>& clienti() const { return motore_.ciclo().clienti; }
    bool letturaAttiva() const { return motore_.timerAttivo(); }

    // The panel's buttons: the busy background apps put to rest, the
    // windowless apps asked to close (each one press; the engine's job).
    void liberaMemoria() { motore_.liberaMemoria(); }
    void alleggerisci() { motore_.alleggerisci(); }
    // The choice of one app to close (the memory alert's button).
    void scegliDaChiudere();
    void apriAzione(Azione a);
    // The memory alert's action: opened over the menu-bar panel only, so the
    // big window keeps its page instead of showing the same list as a modal.
    void apriNelPannello(Azione a);
    void annullaAzione() { motore_.annullaAzione(); }
    void scegli(std::optional<AppDaChiudere> app) { motore_.scegli(std::move(app)); }
    void chiudiApp(const AppDaChiudere& app) { motore_.chiudiApp(app); }
    void cercaSpazzatura() { motore_.pulizia().cerca(); }
    void pulisciSpazzatura() { motore_.pulizia().pulisci(); }
    void annullaPulizia() { motore_.pulizia().annulla(); }
    void espelli(const DiscoEsterno& d) { motore_.espulsione().espelli(d); }
    // The speed-test button: starts a test, or stops the running one.
    void tastoVelocita();
    // At quit: no client is left, the readings stop and their threads end, a running speed test ends.
    void allUscita();

signals:
    void cambiato();
    void clientiCambiati();
    // The panel or the big window registered: the alert pill's dot goes.
    void puntinoDaTogliere();

private:
    void riportaAlGuscio();

    MotoreMonitor& motore_;
    int gettone_ = 0;
    std::optional<Lavoro> lavoroRiportato_;
    // The open action belongs to the panel alone (see `apriNelPannello`).
    bool soloNelPannello_ = false;
    bool parlaAlGuscio_ = false;   // the shared monitor only
};

}  // namespace velto
