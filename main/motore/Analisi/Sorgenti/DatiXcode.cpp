/*
 * Turns what Xcode keeps under ~/Library/Developer into items, each given its texts and date first
 * and added only if aggiungiMisurata can weigh its path. Project builds are judged by recent
 * changes and running programs, debug symbols by age, and the remaining places get a fixed
 * verdict. Without the Developer folder nothing is looked at, and the simulators are handed on
 * last.
 */
#include "motore/Analisi/Sorgenti/DatiXcode.h"

#include <array>
#include <set>
#include <string_view>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/Sorgenti/Simulatori.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiSviluppo.h"

namespace velto {
namespace {

constexpr std::string_view gruppoCache = gruppoCacheStrumenti;

struct SimboliDispositivo {
    std::string_view cartella;
    std::string_view etichetta;
};
// The first name is joined to the Xcode path exactly as written; the second only goes into the
// title.
constexpr std::array<SimboliDispositivo, 3> simboliDispositivi{{{"iOS DeviceSupport", "iPhone"},
                                                                {"watchOS DeviceSupport", "Apple Watch"},
                                                                {"macOS DeviceSupport", "Mac"}}};

// One measured place, one item; nothing when it cannot be measured.
void aggiungiMisurata(VociDellaCorsa& voci, const std::string& percorso, Ritrovamento r) {
    const auto peso = pesaPercorso(percorso);
    if (!peso) return;
    r.percorsi = {percorso};
    r.byte = peso->liberabile;
    voci.aggiungi(std::move(r));
}

bool lavoroDentro(const std::set<std::string>& cartelleDiLavoro, const std::string& percorso) {
    for (const auto& c : cartelleDiLavoro)
        if (c.starts_with(percorso)) return true;
    return false;
}

void compilazioniProgetti(const std::string& derivati, VociDellaCorsa& voci) {
    // Read once before the loop, so every project is judged against the same set of working
    // folders.
    const auto cartelleDiLavoro = cartelleDiLavoroAttive();
    for (const auto& nome : elencaCartella(derivati)) {
        // Names ending in .noindex are not projects; the module cache, which is one of them, gets
        // its own item in guardaXcode.
        if (nome.starts_with(".") || nome.ends_with(".noindex")) continue;
        const std::string percorso = derivati + "/" + nome;
        if (!haTipoFile(percorso, TipoFile::cartella)) continue;
        // Cuts at the last dash, so "mio-gioco-abc" gives "mio-gioco" and dashes in the project
        // name survive.
        const auto trattino = nome.rfind('-');
        const std::string progetto = trattino == std::string::npos ? nome : nome.substr(0, trattino);
        const auto data = ultimaModifica(percorso, limiti::profonditaDataProgetto);
        // An unknown date is taken as 0 days old, the cautious side, since the project then looks
        // freshly changed.
        const std::int64_t eta = giorniDa(data).value_or(0);
        const bool inUso = eta <= limiti::progettoInUsoGiorni || lavoroDentro(cartelleDiLavoro, percorso);
        Ritrovamento r;
        r.grado = 2;
        r.gruppo = gruppoCompilazioniProgetti;
        r.titolo = titoloCompilazione(etichettaCompilazioneXcode, progetto);
        r.azione = VoceSpazio::Azione::elimina();
        r.data = data;
        // A project in use stays in the list, but excluded and blocked, with a suffix on its
        // title.
        if (inUso) {
            r.titolo += suffissoInUsoPiuTardi;
            r.spiegazione = spiegaCompilazioneXcodeInUso;
            r.cosaPerdi = perdiNienteDaDire;
            r.esclusa = true;
            r.bloccata = bloccataInUso;
        } else {
            r.spiegazione = spiegaCompilazioneXcode(eta);
            r.cosaPerdi = perdiCompilazioneXcode;
            r.consigliato = true;
        }
        aggiungiMisurata(voci, percorso, std::move(r));
    }
}

// Fills the fields shared by the simpler items, with deletion as the default action. The caller
// still sets the date, and aggiungiMisurata the path and bytes.
Ritrovamento semplice(std::int64_t grado, std::string_view gruppo, std::string titolo, std::string spiegazione,
                      std::string cosaPerdi, bool consigliato) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = gruppo;
    r.titolo = std::move(titolo);
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = consigliato;
    return r;
}

void simboliPerIlDebug(const std::string& xcode, VociDellaCorsa& voci) {
    for (const auto& d : simboliDispositivi) {
        const std::string cartella = xcode + "/" + std::string(d.cartella);
        for (const auto& nome : elencaCartella(cartella)) {
            if (nome.starts_with(".")) continue;
            const std::string percorso = cartella + "/" + nome;
            const auto data = ultimaModifica(percorso, 0);
            const auto giorni = giorniDa(data);
            // Here an unknown age means not recommended: only symbols with a known age at or over
            // the limit are preselected.
            auto r = semplice(2, "Xcode", titoloSimboliDebug(d.etichetta, nome), spiegaSimboliDebug, perdiSimboliDebug,
                              giorni && *giorni >= limiti::simboliVecchiGiorni);
            r.data = data;
            aggiungiMisurata(voci, percorso, std::move(r));
        }
    }
}

}  // namespace

void guardaXcode(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string sviluppo = corsa.casa + "/Library/Developer";
    if (!haTipoFile(sviluppo, TipoFile::cartella)) return;
    const std::string xcode = sviluppo + "/Xcode";
    compilazioniProgetti(xcode + "/DerivedData", voci);

    const std::string moduli = xcode + "/DerivedData/ModuleCache.noindex";
    // The variable is reused for the later items; each call to semplice assigns a whole new value
    // after the move, so nothing carries over.
    auto r = semplice(1, gruppoCache, titoloModuliXcode, spiegaModuliXcode, perdiModuliXcode, true);
    r.data = ultimaModifica(moduli, 0);
    aggiungiMisurata(voci, moduli, std::move(r));

    simboliPerIlDebug(xcode, voci);

    const std::string archivi = xcode + "/Archives";
    r = semplice(3, "Xcode", titoloArchiviXcode, spiegaArchiviXcode, perdiArchiviXcode, false);
    // Archives replace the default deletion with the trash and are never recommended, so removing
    // them is left to the user's choice.
    r.azione = VoceSpazio::Azione::cestino();
    r.data = ultimaModifica(archivi, 1);
    aggiungiMisurata(voci, archivi, std::move(r));

    const std::string cacheSimulatori = sviluppo + "/CoreSimulator/Caches";
    r = semplice(1, gruppoCache, titoloCacheSimulatori, spiegaCacheSimulatori, perdiSiRicreano, true);
    // Depth 1 here and for the archives, against 0 for the module cache.
    r.data = ultimaModifica(cacheSimulatori, 1);
    aggiungiMisurata(voci, cacheSimulatori, std::move(r));

    guardaSimulatori(sviluppo + "/CoreSimulator/Devices", voci);
}

}  // namespace velto
