/*
 * Builds the Italian titles and explanations whose wording depends on a value: a name, a count, a
 * number of days. The functions hold no state and do not call one another; the caller picks the
 * one for its finding and gets back a string of its own, so the views passed in need to live only
 * for the call. Nothing is checked here: what a sentence claims, such as which file is kept, holds
 * only if the caller passed the matching value.
 */
#include "motore/Analisi/TestiSorgentiFile.h"

#include "motore/Formato/Conteggio.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {
// In C++20 the + operator does not join a std::string and a std::string_view, so a view is copied
// into a string first.
std::string s(std::string_view v) { return std::string(v); }
}  // namespace

std::string titoloCestinoDisco(std::string_view disco) { return "Svuota il Cestino del disco «" + nomeSenzaEquivoci(disco) + "» "; }

std::string titoloVersioniVecchie(std::size_t versioni, std::string_view cartella) {
    return conteggio(static_cast<std::int64_t>(versioni), "versione vecchia", "versioni vecchie") + " in " + s(cartella);
}

std::string spiegaVersioniVecchie(std::string_view tenuto) {
    return "Pacchetti di installazione di versioni superate. Tengo il più recente: " + s(tenuto) + ".";
}

std::string spiegaFileInDownload(std::string_view tipo, std::int64_t giorni) {
    // Days below 1, a negative count included, read as touched today: 0 gives "toccato oggi", 1
    // "fermo da un giorno", 12 "fermo da 12 giorni".
    const std::string fermo = giorni < 1    ? std::string("toccato oggi")
                              : giorni == 1 ? std::string("fermo da un giorno")
                                            : "fermo da " + std::to_string(giorni) + " giorni";
    return "File in Download (" + s(tipo) + "), " + fermo + ".";
}

std::string titoloDownloadPiccoli(std::string_view tipo, std::size_t file) {
    return "Download piccoli: " + s(tipo) + " (" + std::to_string(file) + ")";
}

std::string spiegaDownloadPiccoli(std::string_view tipo) {
    // The 100 MB is fixed wording, not a parameter, so it has to change together with the rule
    // that selects these files.
    return "File sotto i 100 MB in Download, tipo «" + s(tipo) + "».";
}

std::string spiegaFileNonAperto(const std::optional<std::string>& dalGiorno, std::string_view cartella) {
    // The day text brings its own leading space, as the fallback does: " dal 3 marzo" gives "non
    // apri dal 3 marzo".
    return "File grande che non apri" + (dalGiorno ? *dalGiorno : " da più di un anno") + ". Sta in " + nomeSenzaEquivoci(cartella) +
           ".";
}

std::string titoloFotoSimili(std::size_t foto, std::string_view cartella) {
    return std::to_string(foto) + " foto quasi uguali in " + s(cartella);
}

std::string spiegaFotoSimili(std::string_view tenuta) {
    return "Foto quasi identiche, come gli scatti in serie o le esportazioni doppie. Tengo la più grande: " + s(tenuta) +
           ".";
}

std::string testoFotoSimiliGuardate(std::size_t foto, bool fermato) {
    return (foto == 1 ? std::string("Foto simili: ho guardato la foto più recente")
                      : "Foto simili: ho guardato le " + std::to_string(foto) + " foto più recenti") +
           (fermato ? ", poi mi sono fermata dopo un minuto" : "") + ".";
}

std::string testoCartelleNonLette(const std::vector<std::string>& cartelle) {
    constexpr std::size_t nominate = 3;
    std::string elenco;
    for (std::size_t i = 0; i < cartelle.size() && i < nominate; ++i)
        elenco += (i ? ", ~/" : "~/") + nomeSenzaEquivoci(cartelle[i]);
    // Five folders give three names and then "e altre 2", while the opening still counts 5. An
    // empty list still makes a sentence, with 0 and no names.
    if (cartelle.size() > nominate) elenco += " e altre " + std::to_string(cartelle.size() - nominate);
    return (cartelle.size() == 1 ? std::string("Una cartella non si legge, non è contata: ")
                                 : "Non si sono potute leggere " + std::to_string(cartelle.size()) +
                                       " cartelle, non sono contate: ") +
           elenco + ".";
}

std::string titoloFotogrammi(std::string_view cartella) { return "Fotogrammi intermedi in " + nomeSenzaEquivoci(cartella); }

std::string spiegaFotogrammi(std::size_t immagini, std::size_t cartelle, std::int64_t giorni) {
    return std::to_string(immagini) + " immagini numerate in " + conteggio(static_cast<std::int64_t>(cartelle), "cartella", "cartelle") +
           ": sequenze estratte dai video o passaggi di lavorazione. I video, gli script e le "
           "note restano. Ultima modifica " +
           conteggio(giorni, "giorno", "giorni") + " fa.";
}

std::string titoloDoppione(std::string_view tenuto, std::size_t copie) {
    // `copie` counts the copies beyond the kept one: three identical files are 2, "(2 copie in
    // più)".
    return "Doppione di " + s(tenuto) + " (" + (copie == 1 ? std::string("1 copia") : std::to_string(copie) + " copie") +
           " in più)";
}

std::string spiegaDoppioni(bool intera, std::string_view tenuto) {
    return std::string("File identici byte per byte") + (intera ? "" : " (controllo parziale)") + ". Tengo: " +
           s(tenuto) + ".";
}

// Completes a title that ends with an open bracket: "Log di sistema archiviati (" and 12 give "Log
// di sistema archiviati (12 file)".
std::string testoContaFile(std::size_t file) { return std::to_string(file) + " file)"; }

std::string testoUsataIntornoAl(std::string_view giorno) { return "usata l'ultima volta intorno al " + s(giorno); }

std::string spiegaAppPocoUsata(const std::optional<std::string>& ultimoUso) {
    return "App " + (ultimoUso ? *ultimoUso : std::string("nessuna traccia di uso")) + ".";
}

}  // namespace velto
