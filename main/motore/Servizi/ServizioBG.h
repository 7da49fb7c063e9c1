#pragma once
// One background service of the machine as the services page shows it, and
// the words that describe it: a role guessed from its label, a readable name,
// a one-line description and the grouping by vendor. The words are pure
// functions of the record.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Formato/ElencaConE.h"

namespace velto {

struct ServizioBG {
    std::string label;                    // the unit's name ("foo.service"), or launchd's Label
    std::string plist;                    // the file that defines it
    std::string programma;                // the program it starts; may be empty
    std::string marca;                    // the vendor group it is shown under
    std::optional<std::string> app;       // the installed app that carries it
    bool sistema = false;                 // the system's manager runs it, as root
    bool dentroApp = false;               // found inside an installed app
    bool tuo = false;                     // one of the owner's own tools
    bool orfano = false;                  // its program is gone
    std::optional<std::int32_t> pid;      // its main process, while it runs
    bool spento = false;                  // switched off
    bool aRichiesta = false;              // a socket, path, timer or D-Bus name can start it even when switched off
    std::optional<std::string> sospetto;  // why the start-up check finds it suspicious
    std::optional<std::string> nonLetto;  // why its file was not read (then its program is unknown)

    // "system/<label>", or "gui/<uid>/<label>" for the user's own manager.
    std::string id() const;
    void applicaStato(const std::map<std::string, std::int32_t>& pid, const std::set<std::string>& spenti);
    std::string nomeLeggibile() const;
    std::string descrivi() const;
    bool operator==(const ServizioBG&) const = default;
};

// The domain of the user's own manager: "gui/" and this process's user id.
std::string dominioUtente();

// The role phrase for a label; "servizio" for a label without keywords only
// when `servizioSeIgnoto`, else the empty text.
std::string ruoloDelServizio(const std::string& nome, bool servizioSeIgnoto);

// Vendor → its services, each list in the order of the input.
std::map<std::string, std::vector<ServizioBG>> raggruppaPerMarca(const std::vector<ServizioBG>& servizi);

}  // namespace velto
