#include "motore/AlleggerisciClaude/Alleggerisci.h"

#include <csignal>

#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AlleggerisciClaude/RigheClaude.h"
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Testo.h"

namespace velto::AlleggerisciClaude {
namespace {

constexpr double finestraChiusuraSecondi = 1;

}  // namespace

ServiziChiusura ServiziChiusura::predefiniti() {
    return {[] { return leggiStato(finestraChiusuraSecondi); },
            [](int pid, std::uint64_t avvio) { return segnalaSeAvviatoA(pid, avvio, SIGTERM); }};
}

Esito chiudiChatFerme(const std::vector<ChatAccesa>& scelte, const ServiziChiusura& servizi) {
    Esito esito;
    const StatoClaude fresco = servizi.leggi();
    for (const ChatAccesa& scelta : scelte) {
        const ChatAccesa* fresca = nullptr;
        for (const auto& c : fresco.chat)
            if (c.pid == scelta.pid && c.sessione == scelta.sessione) {
                fresca = &c;
                break;
            }
        // Another process under the same number is not the chat that was chosen.
        if (!fresca || fresca->avvio != scelta.avvio || !chatFerma(*fresca)) {
            esito.problemi.push_back(nomeSenzaEquivoci(scelta.titolo) + chatRipresaALavorare);
            continue;
        }
        if (!servizi.termina(fresca->pid, fresca->avvio)) {
            esito.problemi.push_back(nomeSenzaEquivoci(scelta.titolo) + chatNonSiEChiusa);
            continue;
        }
        ++esito.chiuse;
        esito.memoriaLiberata += fresca->memoria;
    }
    return esito;
}

void togliStorico(const std::vector<std::string>& percorsi, Esito& esito) {
    const std::string base = cartellaClaude() + "/file-history/";
    for (const auto& p : percorsi) {
        if (!p.starts_with(base)) continue;
        const std::string nome = p.substr(base.size());
        if (nome.empty() || nome.find('/') != std::string::npos || nome == "." || nome == "..") continue;
        const auto peso = pesaPercorso(p);
        const std::int64_t byte = peso ? peso->liberabile : 0;
        if (rimuoviAlbero(p)) esito.storicoTolto += byte;
        else esito.problemi.push_back(storicoNome + nomeSenzaEquivoci(nome) + storicoNonToltoDelTutto);
    }
}

Esito alleggerisci(const std::vector<ChatAccesa>& chiudere, const std::vector<std::string>& storico,
                   const std::vector<std::string>& impacchettare, const ServiziChiusura& servizi) {
    Esito esito = chiudiChatFerme(chiudere, servizi);
    togliStorico(storico, esito);
    impacchetta(impacchettare, esito);
    if (const auto righe = righeEsito(esito); !righe.empty()) scriviNelRegistro(std::string(titoloRegistro), righe);
    return esito;
}

Verdetto verdettoDi(const Esito& esito) {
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
        righe.push_back(registroImpacchettate(esito.impacchettate, testoByte(esito.byteRisparmiati)));
    for (const auto& p : esito.problemi) righe.push_back("SALTATA: " + p);
    return righe;
}

}  // namespace velto::AlleggerisciClaude
