#pragma once
// What the general check needs from the rest of the program, and the sounds
// it asks for. The product fills it with the real analysis, the platform's
// readings and the stored settings; tests and the harness give stand-ins.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/Riordino.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

// The sounds the check asks for; the interface plays them (none without it).
enum class SuonoControllo {
    inizioControllo, sezioneFatta, controlloFinito, minaccia, strumentoLavora, strumentoFatto,
    strumentoPulisce, strumentoPulito, inizioPulizia, puliziaFinita
};

// What the check needs from the rest of the program. Every member may be
// empty: the check then does without it (no sound, no scan, no performance
// section), never pretends it ran.
struct ServiziControlli {
    // Runs work off the main thread (a thread of its own unless replaced).
    std::function<void(std::function<void()>)> sfondo;
    // Starts a space analysis; progress and the end may come from any thread.
    // Returns what stops it (the run then ends with the empty analysis).
    using FineAnalisi = std::function<void(AnalisiSpazio)>;
    std::function<std::function<void()>(GradoControllo, Avanzamento, FineAnalisi)> analizzaSpazio;
    // The readings of the security section (run off the main thread).
    std::function<LetturaProtezione()> protezioneSistema, cifraturaDisco, firewall;
    // The installed rules as the antivirus counts them (no engine loaded them
    // yet: the check's own scan tells that); read off the main thread.
    std::function<ContoRegole()> regoleMalware;
    // The antivirus of the check, once it exists.
    std::shared_ptr<FonteAntivirus> antivirus;
    // Arrivals the watchdog found that still need the user.
    std::function<int()> daGuardare;
    // The performance section's probes; without them the section does not run.
    std::shared_ptr<const SondePrestazioni> sondePrestazioni;
    // Rows of the performance section handed in whole, in place of its steps
    // (the sample states); through the callback, on the main thread.
    using FineSezione = std::function<void(std::vector<RigaRisultato>)>;
    std::function<void(GradoControllo, FineSezione)> prestazioni;
    std::function<std::vector<Proposta>()> proponiAzioni;
    // Sounds, the progress of a whole check for the sound player, its breathing loop.
    std::function<void(SuonoControllo, int indice)> suona;
    std::function<void(std::optional<double> passo, double totale)> segnaAvanzamento;
    std::function<void(bool acceso)> anello;
    // The stored "controllo.grado".
    std::function<std::optional<std::string>()> gradoSalvato;
    // The measurement: physical and used memory, free bytes, the monitor's apps
    // (path and processor share), and the monitor's client "dopo".
    std::function<std::pair<std::uint64_t, std::uint64_t>()> memoria;
    std::function<std::optional<std::int64_t>()> libero;
    std::function<std::vector<std::pair<std::optional<std::string>, double>>()> appDelMonitor;
    std::function<void(bool registrato)> clienteDopo;
    // The space cleaning: the dry run over the chosen items and the lowercased
    // names of the running apps, those names, the apps the items need closed,
    // the run itself (blocking: called through `sfondo`), the startup disk.
    std::function<std::vector<PassoPulizia>(const std::vector<VoceSpazio>&, const std::set<std::string>&)> preparaPassi;
    std::function<std::set<std::string>()> nomiAppAperte;
    std::function<std::vector<std::string>(const std::vector<VoceSpazio>&)> appAncoraAperte;
    std::function<EsitoSpazio(const std::vector<PassoPulizia>&, const std::string& origine, const EventoPulizia&,
                              double ritmoSecondi)>
        eseguiPulizia;
    std::function<std::optional<SpazioDisco>()> discoAvvio;
    // Asks the apps of the names to quit, politely: `chiusa` for each name
    // whose apps all ended, then `fine` with the names still running, in the
    // given order. Both may be called from any thread.
    using FineChiusura = std::function<void(std::vector<std::string> ancoraAperte)>;
    std::function<void(std::vector<std::string> nomi, std::function<void(std::string)> chiusa, FineChiusura fine)> chiudiApp;
    // The performance monitor as the tidy-up and the space removal use it:
    // its job slot, the apps it closes or puts to rest. Its cleaning members
    // are taken from the ones above when left empty.
    ServiziRiordino monitor;
    // The step list the runs fill; none: the shared one.
    PassiVelto* passiVelto = nullptr;
    // A whole space analysis in this process at the middle grade, blocking
    // (the sample states); absent when none could be made.
    std::function<std::optional<AnalisiSpazio>()> analisiInProcesso;

    // The product's: real analysis, platform readings, stored settings.
    static ServiziControlli predefiniti();
};

}  // namespace velto
