#pragma once
// The helper's constants and its fixed folder lists. The lists addressed by
// index are part of the protocol: the app holds the same rows in the same order.
// Folders are written as the Mac names them; `NomiAiutante::suQuestoSistema`
// turns one into the place that stands for it here.
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace velto {

struct NomiAiutante {
    static constexpr std::string_view servizio = "com.zelk.velto.aiutante";
    static constexpr std::string_view versione = "4";
    // Stand-ins of "/Library/Application Support/Velto/Quarantena" and
    // "/Library/Logs/Velto/aiutante.log", relative to the system root.
    static constexpr std::string_view cartellaQuarantena = "/var/lib/velto/Quarantena";
    static constexpr std::string_view fileRegistro = "/var/log/velto/aiutante.log";
    static constexpr unsigned modoCartellaQuarantena = 0700;
    static constexpr unsigned modoCartellaRegistro = 0755;
    static constexpr unsigned modoFileRegistro = 0644;

    // Who may call: members of the administrators' group running the installed app.
    static constexpr std::string_view gruppoAmministratori = "sudo";
    // Where the users' homes are; a Trash is looked for only below it.
    static constexpr std::string_view radiceCase = "/home/";

    static constexpr std::chrono::seconds attesaChiusura{10};        // idle exit
    static constexpr std::chrono::seconds attesaRichiesta{10};       // a client's request must arrive within
    static constexpr std::chrono::seconds attesaInvioRisposta{30};   // a client must take its reply within
    static constexpr int connessioniMassime = 32;                    // calls served at the same time
    static constexpr long long etaResiduiSecondi = 604800;           // 7 days
    static constexpr std::size_t massimoByteOriginale = 4095;
    static constexpr std::size_t massimoByteInfoPlist = 1024 * 1024;
    static constexpr int tentativiNomeNelCestino = 50;

    static const std::array<std::string_view, 3> cacheDiSistema;
    static const std::map<int, std::string_view> processiDelleCache;
    static const std::array<std::string_view, 2> cartelleRapporti;
    static const std::array<std::string_view, 3> residuiInstallazione;
    static const std::array<std::string_view, 1> versioniDocumenti;
    static const std::array<std::string_view, 7> cartelleDaPesare;
    static const std::array<std::string_view, 10> radiciQuarantena;
    static const std::array<std::string_view, 26> radiciResti;

    // The place that stands here for a Mac folder ("/private/var/log" is
    // "/var/log", "/System/Volumes/Data/x" is "/x"), still relative to the root.
    static std::string suQuestoSistema(std::string_view percorsoMac);
};

}  // namespace velto
