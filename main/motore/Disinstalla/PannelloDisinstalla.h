#pragma once
// The model behind the uninstaller window, without Qt: the installed apps,
// what the user ticked, the step shown, the plan and its outcome, and the
// apps the watchdog saw land in the Trash. Every call runs on the interface's
// thread; the readings and the removal run through `sfondo` and come back
// through `principale` before they touch a field.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/CestinoInArrivo.h"
#include "motore/Disinstalla/ElencoDaTogliere.h"
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/PassiDisinstalla.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Disinstalla/SceltaResti.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Suoni/Suono.h"

namespace velto {

// What the panel needs of the rest of the program; tests replace any of it.
struct ServiziPannelloDisinstalla {
    using Orologio = std::chrono::steady_clock;
    std::function<void(std::function<void()>)> sfondo;       // runs off the interface's thread
    std::function<void(std::function<void()>)> principale;   // hands back to the interface's thread
    // Runs `f` on the interface's thread after the wait.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> dopo;
    std::function<Orologio::time_point()> adesso;
    // Blocks the calling background thread (the removal's minimum length).
    std::function<void(std::chrono::milliseconds)> attendi;
    std::function<std::vector<AppDaTogliere>()> leggiApp;
    // Draws the icons of the apps at the side in points into the shared cache (off the interface's thread).
    std::function<void(const std::vector<AppDaTogliere>&, double)> disegnaIcone;
    std::function<void()> svuotaIcone;
    std::function<std::vector<Disinstalla::Pretendente>()> installate;
    std::function<Disinstallazione(const AppDaTogliere&, const std::vector<Disinstalla::Pretendente>&)> cercaResti;
    std::function<std::optional<Disinstallazione>(const std::string&)> leggiAppCestinata;
    std::function<bool(const std::string&)> appAperta;   // an app of that display name runs now
    // The general check's close-apps step: `poi` runs when the user goes on from it.
    std::function<void(std::vector<std::string>, std::function<void()>)> chiediChiusura;
    std::function<std::optional<bool>()> permesso;
    std::function<Disinstalla::Prova(const std::vector<Disinstallazione>&, const std::set<std::string>&,
                                     const std::set<std::string>&)>
        preparaProva;
    std::function<Disinstalla::Esito(const std::vector<Disinstalla::ElementoProva>&, const std::vector<AppDaTogliere>&)>
        esegui;
    std::function<void(const std::string& titolo, const std::string& testo, const std::string& chiave)> annuncia;
    std::function<void(const Suono&)> suona;

    // The engine's own services (readings, search, plan, executor); the
    // thread hand-offs, sounds, icons, alerts and the close request stay for the caller.
    static ServiziPannelloDisinstalla predefiniti();
};

// The owner of the uninstaller's state: it reads the apps, runs the search,
// builds the plan and carries it out through its services, and hands each
// part of the state to the window by reference.
class PannelloDisinstalla {
public:
    enum class Scheda { togli, aggiornamenti };
    using Passo = PassiDisinstalla::Passo;

    explicit PannelloDisinstalla(ServiziPannelloDisinstalla servizi);
    ~PannelloDisinstalla();
    PannelloDisinstalla(const PannelloDisinstalla&) = delete;
    PannelloDisinstalla& operator=(const PannelloDisinstalla&) = delete;

    // Called after every notified write of any part; the token stops it.
    int osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }
    void smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

    Scheda scheda() const { return scheda_; }
    bool aperto() const { return aperto_; }
    bool leggendo() const { return leggendo_; }
    // Move on with the opening, and with the tab and the reading notice.
    const VersioneModello& versioneAperto() const { return versioneAperto_; }
    const VersioneModello& versione() const { return versione_; }
    void impostaScheda(Scheda s);

    ElencoDaTogliere& elenco() { return elenco_; }
    const ElencoDaTogliere& elenco() const { return elenco_; }
    SceltaResti& scelta() { return scelta_; }
    const SceltaResti& scelta() const { return scelta_; }
    PassiDisinstalla& passi() { return passi_; }
    const PassiDisinstalla& passi() const { return passi_; }
    CestinoInArrivo& cestino() { return cestino_; }
    const CestinoInArrivo& cestino() const { return cestino_; }

    // Opens on the apps waiting in the Trash when there are some, else on a fresh app list.
    void apri();
    // The Trash alert's "Togli i resti": the apps tab, on the leftovers of the
    // apps waiting in the Trash, even when the page is open on another tab;
    // a removal under way is left alone.
    void apriDalCestino();
    void leggi(bool conSuono);
    void chiudi();
    // From any thread: reads an app bundle moved to the Trash and queues it when it qualifies.
    void aggiungiDalCestino(const std::string& percorso);

    // The steps: the leftovers of the ticked apps, the close request, the plan, the removal.
    void trovaResti();
    void prosegui();
    void vaiAllaConferma();
    void disinstalla();

private:
    void avvisa() const;
    // Hands a change back to the interface's thread, where it runs only while the panel lives.
    using Ritorno = std::function<void(std::function<void(PannelloDisinstalla&)>)>;
    Ritorno ritorno() const;
    void inSfondo(std::function<void()> lavoro) const;
    double secondiDa(ServiziPannelloDisinstalla::Orologio::time_point inizio) const;
    void suonaFattoSeLento(ServiziPannelloDisinstalla::Orologio::time_point inizio) const;

    ServiziPannelloDisinstalla servizi_;
    Osservatori osservatori_;
    const AvvisaCampo avvisa_ = [this] { avvisa(); };
    // Held weakly by every hand-back, so that a late result finds the panel gone and does nothing.
    std::shared_ptr<PannelloDisinstalla*> vivo_;

    VersioneModello versioneAperto_;
    VersioneModello versione_;
    Scheda scheda_ = Scheda::togli;
    bool aperto_ = false;
    bool leggendo_ = false;
    ElencoDaTogliere elenco_;
    SceltaResti scelta_;
    PassiDisinstalla passi_;
    CestinoInArrivo cestino_;
    // The apps this panel's own removals moved to the Trash, by identifier: no
    // leftover alert for them when the Trash's watch sees them land.
    std::set<std::string> spostateDaNoi_;
};

}  // namespace velto
