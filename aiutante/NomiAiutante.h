#pragma once
// The helper's constants and the folder lists of its own rules. The lists
// addressed by index are part of the protocol (piattaforma/ListeAiutante.h),
// written as this system names its folders.
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "piattaforma/ListeAiutante.h"
#include "piattaforma/UnitaAiutante.h"

namespace velto {

struct NomiAiutante {
    static constexpr std::string_view servizio = "com.zelk.velto.aiutante";
    static constexpr std::string_view versione = "4";
    // The systemd units that stand for the launch daemon's property list (aiutante/systemd).
    static constexpr std::string_view unitaPresa = NomiServizioAiutante::presa;
    static constexpr std::string_view unitaServizio = NomiServizioAiutante::servizio;
    // Stand-ins of "/Library/Application Support/Velto/Quarantena" and
    // "/Library/Logs/Velto/aiutante.log", relative to the system root.
    static constexpr std::string_view cartellaQuarantena = "/var/lib/velto/Quarantena";
    static constexpr std::string_view fileRegistro = "/var/log/velto/aiutante.log";
    // Velto's own installation (Luoghi::installazione under the system root).
    static constexpr std::string_view installazione = "/opt/velto";
    static constexpr unsigned modoCartellaQuarantena = 0700;
    static constexpr unsigned modoCartellaRegistro = 0755;
    static constexpr unsigned modoFileRegistro = 0644;
    // The log keeps its newest lines: past this it moves to "aiutante.log.1".
    static constexpr std::size_t massimoByteRegistro = 1024 * 1024;
    // Beside the log, the history of what changed something, with its own rotation.
    static constexpr std::string_view fileAzioni = "azioni.log";
    static constexpr std::size_t massimoByteAzioni = 1024 * 1024;

    // Who may call: members of the administrators' group running the installed app.
    static constexpr std::string_view gruppoAmministratori = "sudo";
    // Where the users' homes are; a Trash is looked for only below it.
    static constexpr std::string_view radiceCase = "/home/";

    static constexpr std::chrono::seconds attesaChiusura{10};        // idle exit
    static constexpr std::chrono::seconds attesaRichiesta{10};       // a client's request must arrive within
    static constexpr std::chrono::seconds attesaInvioRisposta{30};   // a client must take its reply within
    static constexpr int connessioniMassime = 32;                    // calls served at the same time
    static constexpr std::chrono::seconds attesaPresaAccesa{2};      // for the socket after switching on
    // polkit answers a question that asks nobody at once; one that asks the
    // person for the password waits for them this long at most.
    static constexpr std::chrono::seconds attesaPolkit{25};
    static constexpr std::chrono::minutes attesaPassword{5};
    static constexpr std::size_t massimoByteOriginale = 4095;
    static constexpr int tentativiNomeNelCestino = 50;

    static constexpr auto radiciQuarantena = ListeAiutante::radiciQuarantena;
    static constexpr auto radiciResti = ListeAiutante::radiciResti;
};

}  // namespace velto
