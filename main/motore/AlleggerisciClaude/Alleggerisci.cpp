/*
 * Runs one lightening from start to finish and gathers its outcome in a single Esito. Chats are
 * signalled first and then waited for together, old history folders are deleted next, and packing
 * comes last, each step adding its counts and problems to the same object. A problem in one step
 * does not stop the next. The finished outcome is then read twice, as lines for the log and as a
 * verdict. Reading, signalling and waiting go through ServiziChiusura, so the closing logic itself
 * touches no process directly.
 */
#include "motore/AlleggerisciClaude/Alleggerisci.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AlleggerisciClaude/RigheClaude.h"
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/ProcessiFiniti.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Testo.h"

namespace velto::AlleggerisciClaude {
namespace {

constexpr double finestraChiusuraSecondi = 1;

}  // namespace

// The start time travels with the pid to the signal, so a number reused by another process after
// the reading does not match.
ServiziChiusura ServiziChiusura::predefiniti() {
    return {[] { return leggiStato(finestraChiusuraSecondi); },
            [](int pid, std::uint64_t avvio) { return segnalaSeAvviatoA(pid, avvio, SIGTERM); }, TabellaProcessi(),
            limitiClaude::attesaChiusuraSecondi};
}

namespace {

// One chosen chat on its way: the fresh reading of it once signalled, else why it was left.
struct Chiusura {
    std::string titolo;
    // A copy of the fresh reading, which later supplies the pid, start time and memory; while it
    // is empty, problema holds the reason.
    std::optional<ChatAccesa> segnalata;
    std::string problema;
};

// Waits until every signalled chat has ended or the time is over.
void aspettaLaFine(const std::vector<Chiusura>& chiusure, const ServiziChiusura& servizi) {
    std::vector<ProcessoAvviato> processi;
    for (const auto& c : chiusure)
        if (c.segnalata) processi.emplace_back(c.segnalata->pid, c.segnalata->avvio);
    // One deadline covers all the signalled chats, so ten slow ones wait no longer than one. The
    // steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto fine = std::chrono::steady_clock::now() + std::chrono::duration<double>(servizi.attesaSecondi);
    while (ancoraVivo(processi, servizi.tabella) && std::chrono::steady_clock::now() < fine)
        std::this_thread::sleep_for(std::chrono::duration<double>(limitiClaude::passoAttesaChiusuraSecondi));
}

}  // namespace

Esito chiudiChatFerme(const std::vector<ChatAccesa>& scelte, const ServiziChiusura& servizi) {
    const StatoClaude fresco = servizi.leggi();
    std::vector<Chiusura> chiusure;
    for (const ChatAccesa& scelta : scelte) {
        // The reference stays valid because the vector grows only here, once per turn, after the
        // previous turn has finished with its own.
        Chiusura& c = chiusure.emplace_back(Chiusura{scelta.titolo, std::nullopt, {}});
        const ChatAccesa* fresca = nullptr;
        for (const auto& f : fresco.chat)
            if (f.pid == scelta.pid && f.sessione == scelta.sessione) {
                fresca = &f;
                break;
            }
        // Another process under the same number is not the chat that was chosen.
        if (!fresca || fresca->avvio != scelta.avvio || !chatFerma(*fresca)) c.problema = chatRipresaALavorare;
        else if (!servizi.termina(fresca->pid, fresca->avvio)) c.problema = chatNonSiEChiusa;
        else c.segnalata = *fresca;
    }
    aspettaLaFine(chiusure, servizi);
    Esito esito;
    for (const Chiusura& c : chiusure) {
        // Each chat is checked again by itself, so one that refuses to end does not keep the
        // others from counting as closed.
        if (c.segnalata && !ancoraVivo({{c.segnalata->pid, c.segnalata->avvio}}, servizi.tabella)) {
            ++esito.chiuse;
            esito.memoriaLiberata += c.segnalata->memoria;
            continue;
        }
        esito.problemi.push_back(nomeSenzaEquivoci(c.titolo) + (c.segnalata ? chatNonSiEChiusa : c.problema));
    }
    return esito;
}

void togliStorico(const std::vector<std::string>& percorsi, Esito& esito) {
    // The final slash matters: without it a sibling such as "file-history-old" would pass the
    // prefix test.
    const std::string base = cartellaClaude() + "/file-history/";
    for (const auto& p : percorsi) {
        if (!p.starts_with(base)) continue;
        const std::string nome = p.substr(base.size());
        // Only a direct child is accepted: "abc" passes, "abc/def" and "abc/" are skipped, and
        // ".." would otherwise resolve to the Claude folder itself.
        if (nome.empty() || nome.find('/') != std::string::npos || nome == "." || nome == "..") continue;
        // Counted as it goes: what went of a folder that stayed in part is gone all the same.
        std::int64_t tolti = 0;
        const bool intero = rimuoviAlbero(p, tolti);
        esito.storicoTolto += tolti;
        if (!intero) esito.problemi.push_back(storicoNome + nomeSenzaEquivoci(nome) + storicoNonToltoDelTutto);
    }
}

Esito alleggerisci(const std::vector<ChatAccesa>& chiudere, const std::vector<std::string>& storico,
                   const std::vector<std::string>& impacchettare, const ServiziChiusura& servizi) {
    Esito esito = chiudiChatFerme(chiudere, servizi);
    togliStorico(storico, esito);
    impacchetta(impacchettare, esito);
    // Problems alone are enough to write a section; a run that did nothing and met no problem
    // leaves no trace in the log.
    if (const auto righe = righeEsito(esito); !righe.empty()) scriviNelRegistro(std::string(titoloRegistro), righe);
    return esito;
}

Verdetto verdettoDi(const Esito& esito) {
    // Works are counted, not items: two chats closed, no history removed, three chats packed and
    // one problem give verdetto(2, 0, 1).
    const std::size_t fatti = (esito.chiuse >= 1 ? 1U : 0U) + (esito.storicoTolto > 0 ? 1U : 0U) +
                              (esito.impacchettate > 0 ? 1U : 0U);
    return verdetto(fatti, 0, esito.problemi.size());
}

std::vector<std::string> righeEsito(const Esito& esito) {
    std::vector<std::string> righe;
    if (esito.chiuse >= 1)
        righe.push_back(registroChiuse(esito.chiuse, testoMemoria(esito.memoriaLiberata)));
    if (esito.storicoTolto > 0)
        righe.push_back(registroToltoStorico + testoByte(esito.storicoTolto));
    if (esito.impacchettate > 0)
        righe.push_back(registroImpacchettate(esito.impacchettate, esito.byteRisparmiati > 0 ? testoByte(esito.byteRisparmiati) : ""));
    for (const auto& p : esito.problemi) righe.push_back("SALTATA: " + p);
    return righe;
}

}  // namespace velto::AlleggerisciClaude
