#pragma once
// The app's alert centre: the one delivery that every alert goes through
// (switch, throttle, the pill: alerts stay inside the app and are never
// posted to the desktop's notification service), the settings'
// test alerts, and the triggers the shell raises itself: memory pressure and
// heat (read from the kernel every few seconds, since no event announces a
// change here) and a nearly full disk (30 s after the start, after every
// wake and every unlock). Main thread only; one shared instance for the
// process's life.
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "motore/Avvisi/RitmoAvvisi.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/StatoTermico.h"

class QTimer;

namespace velto {

class EventiSessione;

class Avvisi final : public QObject {
    Q_OBJECT
public:
    using Apri = std::function<void(std::optional<TipoAvviso>)>;

    // What the triggers read. Each has the system's reading unless a test
    // replaces it; `testoPesante` runs off the main thread.
    struct Letture {
        std::function<int()> pressione;                          // 1 normal, 2 warning, 4 critical
        std::function<std::optional<StatoTermico>()> caldo;      // nothing: no reading
        std::function<std::optional<SpazioDisco>()> spazio;      // the home's volume
        std::function<std::string(TipoAvviso)> testoPesante;     // memory or heat text naming the heaviest app
    };

    static Avvisi& condiviso();

    // Once per process: keeps `apri` for the pill's button and starts the
    // triggers. A second call changes nothing.
    void avvia(Apri apri);
    bool avviato() const { return avviato_; }

    // Delivers one alert (kind, title, text, own key, forced) to the pill alone.
    void manda(TipoAvviso tipo, const std::string& titolo, const std::string& testo,
               const std::string& chiavePropria = {}, bool forzato = false);
    // The settings page's test of a kind: shown even when switched off.
    static void mandaProva(TipoAvviso tipo);

    // The triggers' handlers.
    void controllaMemoria(int livello);
    void controllaCaldo(std::optional<StatoTermico> stato);
    void controllaDisco();

    void impostaLetture(Letture letture);
    // What the pill's button runs (the launch sets it through `avvia`).
    void apri(std::optional<TipoAvviso> tipo);

signals:
    void consegnato(const velto::AvvisoVisibile& avviso);

private:
    Avvisi();
    // Works out the text off the main thread, then runs `poi` with it here.
    void conTestoPesante(TipoAvviso tipo, std::function<void(std::string)> poi);
    void leggiPressioneECaldo();

    Letture letture_;
    // When this run of the app began: a threat told in an earlier run is told again once in this one.
    double inizioCorsa_ = 0;
    Apri apri_;
    bool avviato_ = false;
    QPointer<EventiSessione> sessione_;
    QTimer* periodico_ = nullptr;
    int ultimaPressione_ = 1;
    std::optional<StatoTermico> ultimoCaldo_;
};

}  // namespace velto
