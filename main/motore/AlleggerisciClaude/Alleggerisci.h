#pragma once
// Lightening the Claude desktop app: closing the idle chats the user chose,
// removing old file history, and the outcome told as lines for the window and
// the cleaning log. Packing the long-idle chats adds to the same outcome.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/AlleggerisciClaude/LimitiClaude.h"
#include "motore/Puntini/Verdetto.h"
#include "motore/SpazzaturaAI/StatoClaude.h"
#include "piattaforma/Processi.h"

namespace velto::AlleggerisciClaude {

// The title of the lightening's and the restores' sections in the cleaning log.
inline constexpr std::string_view titoloRegistro = "Alleggerisci Claude";

struct Esito {
    int chiuse = 0;
    std::uint64_t memoriaLiberata = 0;
    std::int64_t storicoTolto = 0;
    int impacchettate = 0;
    std::int64_t byteRisparmiati = 0;
    std::vector<std::string> problemi;
    bool operator==(const Esito&) const = default;
};

// What closing needs of the rest of the program; tests replace it.
struct ServiziChiusura {
    std::function<StatoClaude()> leggi;                                  // a fresh reading (1 s window)
    std::function<bool(int pid, std::uint64_t avvio)> termina;          // the termination signal, to that process only
    TabellaProcessi tabella;                                             // where a signalled chat is seen to end
    double attesaSecondi = limitiClaude::attesaChiusuraSecondi;          // how long the signalled chats are given
    static ServiziChiusura predefiniti();
};

// Signals each chosen chat that a fresh reading still finds idle, as the same
// process (pid, start and session); the others are left alone with a problem line.
// A chat counts as closed, and its memory as freed, once it has ended; one
// still running when the wait is over did not close.
Esito chiudiChatFerme(const std::vector<ChatAccesa>& scelte,
                      const ServiziChiusura& servizi = ServiziChiusura::predefiniti());
// Removes the folders directly inside ~/.claude/file-history; any other path is skipped.
void togliStorico(const std::vector<std::string>& percorsi, Esito& esito);
// A whole lightening, in this order: close the chats, remove the history, pack
// the transcripts; the outcome lines go to the cleaning log when there are any.
Esito alleggerisci(const std::vector<ChatAccesa>& chiudere, const std::vector<std::string>& storico,
                   const std::vector<std::string>& impacchettare,
                   const ServiziChiusura& servizi = ServiziChiusura::predefiniti());
// "Chiuse …", "Tolto lo storico …", "Impacchettate …", then "SALTATA: " + each problem.
std::vector<std::string> righeEsito(const Esito& esito);
// How the run went: each of its three works done counts once, each problem as a failure.
Verdetto verdettoDi(const Esito& esito);

}  // namespace velto::AlleggerisciClaude
