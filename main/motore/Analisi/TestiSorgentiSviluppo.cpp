/*
 * Puts together the titles and explanations of build folders, chat folders and the virtual machine
 * that carry a name or a number of days. titoloCompilazioneEsclusa works on a title already made,
 * such as the one titoloCompilazione returns, and adds its note at the end.
 */
#include "motore/Analisi/TestiSorgentiSviluppo.h"

#include "piattaforma/Testo.h"

namespace velto {

namespace {
std::string s(std::string_view v) { return std::string(v); }
}  // namespace

std::string titoloCompilazione(std::string_view etichetta, std::string_view progetto) {
    // "compilazione Rust" and "mulino" give "compilazione Rust di mulino".
    return s(etichetta) + " di " + s(progetto);
}

std::string titoloCompilazioneEsclusa(std::string_view titolo) { return s(titolo) + " — in uso, esclusa"; }

std::string spiegaCompilazione(std::string_view cartella, std::int64_t giorni) {
    return "File generati dalla compilazione (" + nomeSenzaEquivoci(cartella) + "). Il progetto è fermo da " + std::to_string(giorni) +
           " giorni.";
}

std::string titoloMacchinaClaude(std::int64_t giorni) {
    return "Macchina virtuale di Claude, non usata da " + std::to_string(giorni) + " giorni";
}

std::string titoloChatClaude(std::string_view nome) { return "Cartella di una vecchia chat di Claude (" + nomeSenzaEquivoci(nome) + ")"; }

std::string spiegaChatClaude(std::int64_t giorni, std::string_view contenuto) {
    return "Cartella temporanea di una chat senza progetto, ferma da " + std::to_string(giorni) + " giorni. Dentro: " +
           s(contenuto) + ".";
}

}  // namespace velto
