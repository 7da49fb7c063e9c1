#pragma once
// The password's way: the helper's own executable run once as root by pkexec,
// `velto-aiutante <verbo> <argomenti…>`, one request a run. Velto's polkit
// action for each verb names that program, so the password dialog says what
// it is for. The program first writes "IN CORSO", then answers with one line
// per item of the request:
//   FATTO <indice> <byte> [<testo>]
//   FALLITO <indice> <byte> <motivo>
// where `byte` is what root read back from the disk, `testo` (a quarantine's
// identifier and the digest root read back, a put-back's restored place) and
// `motivo` run to the end of the line, line breaks shown as "⏎".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct ProgrammaRadice {
    // Where the installed program is, relative to the system root.
    static constexpr std::string_view percorso = "/opt/velto/libexec/velto/velto-aiutante";

    // One verb for each kind of request, each with an action of its own.
    static constexpr std::string_view quarantena = "quarantena";   // (<percorso> <impronta>)…
    static constexpr std::string_view rimetti = "rimetti";         // <identificativo> <posto>
    static constexpr std::string_view pulisci = "pulisci";         // (<passo> cache|residui <k> | <passo> rapporto <k> <nome>)…
    static constexpr std::string_view disinstalla = "disinstalla"; // (togli <percorso> | cestina <percorso> | apt <pacchetto>)…
    // Switching the helper on and switching it off are two requests, each
    // approved under its own action: the dialog names only the one asked.
    static constexpr std::string_view accendi = "accendi";         // (nessun argomento)
    static constexpr std::string_view spegni = "spegni";           // (nessun argomento)
    static constexpr std::string_view rimedio = "rimedio";         // dns | indice

    // An argument or an answer word that stands for "none" (no digest known,
    // no identifier kept).
    static constexpr std::string_view nessuno = "-";

    // The program's first line, written as soon as it runs as root, before
    // anything is done: from then on the request is root's to finish, and a
    // cancel can only wait for its answer.
    static constexpr std::string_view inCorso = "IN CORSO";

    // Root's answer to a put-back by place that finds no entry of that user
    // from that place: nothing of the person's is in root's quarantine.
    static constexpr std::string_view nienteDaRimettere =
        "l'aiutante di sistema non tiene niente che venga da quel posto per questo utente";
    // The helper's answer to a put-back of an entry whose record names no one
    // (kept from before records named who asked): only the password's way,
    // an administrator's password for that very request, puts it back.
    static constexpr std::string_view senzaRichiedente = "la scheda dell'aiutante non dice chi l'aveva spostato";

    static constexpr std::string_view fatto = "FATTO";
    static constexpr std::string_view fallito = "FALLITO";
};

struct RigaRadice {
    bool fatto = false;
    std::int64_t indice = 0;
    std::int64_t byte = 0;
    std::string testo;
    bool operator==(const RigaRadice&) const = default;
};

// A whole number written in at most `cifre` decimal digits and nothing else
// (no sign, no blank): the only numbers a request or an answer carries.
std::optional<std::int64_t> numeroRadice(std::string_view testo, std::size_t cifre);

// A result line as the program writes it.
std::string scriviRigaRadice(const RigaRadice& riga);
// The result lines of the program's output, in order; lines of another shape
// are ignored.
std::vector<RigaRadice> leggiRigheRadice(std::string_view uscita);

}  // namespace velto
