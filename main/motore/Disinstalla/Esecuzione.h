#pragma once
// Carrying out a confirmed removal plan: services stopped, leftovers removed
// (the person's own data to the Trash, the rest for good), apps removed by
// their kind, favourites cleaned, the cleaning log written, and the lines the
// done screen shows. Root work goes to the helper when the app runs from its
// installed place, otherwise to one administrator script asked for once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Disinstalla/AiutiEsecutore.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/PacchettiDebian.h"

namespace velto::Disinstalla {

struct Esito {
    std::int64_t prima = 0;              // free bytes of the data volume before the run
    std::int64_t dopo = 0;               // and after
    std::vector<std::string> fatte;      // one line per operation done, in order
    std::vector<std::string> saltate;    // one line per operation skipped or failed, with its reason
    bool serveGestioneApp = false;       // the system refused an app for lack of a permission
    // Bytes removed for good, counted as they went (the walk's blocks, the
    // helper's and the root program's counts, the size of a package its
    // manager removed): the freed figure, whatever the disk did meanwhile.
    std::int64_t tolti = 0;
    std::int64_t nelCestino = 0;         // bytes of the person's data moved to the Trash
    std::vector<std::string> cestinati;  // paths in the Trash of what the person's own moves put there
    bool operator==(const Esito&) const = default;
};

// Everything the run reaches outside itself. Empty members take the real
// services; tests give fakes.
struct ContestoDisinstalla {
    std::function<std::int64_t()> spazioLibero;
    std::function<bool()> daInstallazione;        // the app runs from its installed place
    // May ask the person to approve the helper; on a no, `nessunoChiede` tells whether nobody could ask.
    std::function<bool(bool& nessunoChiede)> assicuraAiutante;
    std::function<ByteEMessaggio(const std::string&)> togliResto;
    std::function<ByteEMessaggio(const std::string&)> cestinaResto;
    std::function<std::optional<std::string>(const std::string&)> fermaServizio;
    std::function<std::optional<std::string>(const std::string&)> dimenticaPacchetto;
    // Runs the root program once with a verb and its arguments; how the asking
    // and the run ended, and its result lines.
    std::function<EsitoAmministratore(const std::string&, const std::vector<std::string>&, std::string*)> amministratore;
    std::function<void(const std::string&)> fermaUnitaUtente;   // switches a unit of the person's manager off
    // Runs a system tool as the person (flatpak, apt's simulation, dpkg-query).
    std::function<EsitoComando(const std::string&, const std::vector<std::string>&)> comando;
    ChiudiFinestre chiudiFinestre;
    std::function<int(const std::vector<std::string>&)> togliDalDock;   // desktop ids → entries removed
    // Writes the run's section of the cleaning log: a title and its lines.
    std::function<void(const std::string&, const std::vector<std::string>&)> registra;
};

// Blocking; never on the main thread (it waits for the helper and the script).
Esito esegui(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app,
             const ContestoDisinstalla& contesto = {});

// The packages apt's simulation ("Remv pkg [ver]" lines) would remove, in its order.
std::vector<std::string> rimozioniSimulate(const std::string& uscita);

using velto::nomePacchettoDebian;
// A Flatpak application id: at least three dot-separated parts of ASCII
// letters, digits, "_" and "-", none empty and none starting with "-".
bool idFlatpak(const std::string& id);

}  // namespace velto::Disinstalla
