#include "motore/Analisi/TestiSorgentiSviluppo.h"

#include <algorithm>

#include "piattaforma/Testo.h"

namespace velto {

namespace {
std::string s(std::string_view v) { return std::string(v); }
}  // namespace

std::string titoloCompilazione(std::string_view etichetta, std::string_view progetto) {
    return s(etichetta) + " di " + s(progetto);
}

std::string titoloCompilazioneEsclusa(std::string_view titolo) { return s(titolo) + " — in uso, esclusa"; }

std::string spiegaCompilazione(std::string_view cartella, std::int64_t giorni) {
    return "File generati dalla compilazione (" + nomeSenzaEquivoci(cartella) + "). Il progetto è fermo da " + std::to_string(giorni) +
           " giorni.";
}

std::string spiegaCompilazioneXcode(std::int64_t giorni) {
    return "File generati da Xcode. Il progetto è fermo da " + std::to_string(giorni) + " giorni.";
}

std::string titoloSimboliDebug(std::string_view dispositivo, std::string_view nome) {
    return "Simboli per il debug di " + s(dispositivo) + " " + nomeSenzaEquivoci(nome);
}

std::string titoloSimulatoreInutile(std::string_view chi) {
    return "Simulatore " + s(chi) + " che Xcode non può più usare";
}

std::string titoloSimulatore(std::string_view chi, std::string_view sistema) {
    return "Simulatore " + s(chi) + " (" + s(sistema) + "): app di prova e dati";
}

std::string testoUtentiRuntime(const std::vector<std::string>& nomi, std::size_t nominati) {
    if (nomi.empty()) return ", nessun simulatore lo usa.";
    std::string t =
        " da " + (nomi.size() == 1 ? std::string("1 simulatore") : std::to_string(nomi.size()) + " simulatori");
    t += " (";
    for (std::size_t i = 0; i < std::min(nomi.size(), nominati); ++i) t += (i ? ", " : "") + nomi[i];
    return t + ").";
}

std::string titoloRuntime(std::string_view nome, bool usato) {
    return "Sistema " + nomeSenzaEquivoci(nome) + " per i simulatori" + (usato ? "" : ", mai usato");
}

std::string spiegaRuntime(std::string_view nome, const std::optional<std::string>& ultimoUso, std::string_view utenti) {
    return "Il sistema che Xcode usa per far girare i simulatori di " + nomeSenzaEquivoci(nome) + ". " +
           (ultimoUso ? *ultimoUso : "Mai usato") + s(utenti);
}

std::string perdiRuntime(std::string_view nome, std::string_view byte, bool conSimulatori) {
    return "Per provare le app su " + nomeSenzaEquivoci(nome) + " Xcode lo riscarica (circa " + s(byte) + "). " +
           (conSimulatori ? "I simulatori che lo usano restano, ma si accendono solo dopo averlo riscaricato."
                  : "Nessun simulatore lo usa.");
}

std::string testoUsatoIl(std::string_view giorno) { return "Usato l'ultima volta il " + s(giorno); }

std::string titoloMacchinaClaude(std::int64_t giorni) {
    return "Macchina virtuale di Claude, non usata da " + std::to_string(giorni) + " giorni";
}

std::string titoloChatClaude(std::string_view nome) { return "Cartella di una vecchia chat di Claude (" + nomeSenzaEquivoci(nome) + ")"; }

std::string spiegaChatClaude(std::int64_t giorni, std::string_view contenuto) {
    return "Cartella temporanea di una chat senza progetto, ferma da " + std::to_string(giorni) + " giorni. Dentro: " +
           s(contenuto) + ".";
}

}  // namespace velto
