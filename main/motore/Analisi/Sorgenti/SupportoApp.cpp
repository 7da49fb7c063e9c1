/*
 * Searches the Application Support folder for space to free. guardaSupportoApp first handles
 * Adobe's media caches, then weighs the other folders in name order and passes the large ones to
 * giudica. There the owner decides: data of an app no longer installed, and very large folders of
 * unknown owner, are proposed for the trash, while for the rest only the web caches inside are
 * offered. Folders whose names lasciata recognises are passed over.
 */
#include "motore/Analisi/Sorgenti/SupportoApp.h"

#include <algorithm>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/PercorsoVivo.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/Sorgenti/TabelleCache.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// Built by position in guardaSupportoApp, so the order of the fields matters. The name is the
// folder's own, in its original case.
struct DatiApp {
    std::string nome;
    std::string percorso;
    std::int64_t byte = 0;
    std::optional<Momento> data;
};

// The common form of the items that move a whole folder to the trash; they carry grade 3, against
// the 2 of the cache items.
Ritrovamento nelCestino(const DatiApp& d, std::string gruppo, std::string titolo, std::string spiegazione,
                        std::string cosaPerdi) {
    Ritrovamento r;
    r.grado = 3;
    r.gruppo = std::move(gruppo);
    r.titolo = std::move(titolo);
    r.percorsi = {d.percorso};
    r.byte = d.byte;
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::cestino();
    r.data = d.data;
    return r;
}

// Two thresholds apply: each cache must reach the first to be counted, and the sum of those kept
// must reach the second. Smaller caches add neither path nor bytes to the item.
void cacheWebDi(VociDellaCorsa& voci, const DatiApp& d) {
    std::vector<std::string> tenute;
    std::int64_t somma = 0;
    for (const auto& c : trovaCacheWebInApp(d.percorso)) {
        const auto peso = pesaPercorso(c);
        if (!peso || peso->liberabile < limiti::sogliaCacheWebByte || !nomeTrasportabile(ultimoNome(c))) continue;
        tenute.push_back(c);
        somma += peso->liberabile;
    }
    if (somma < limiti::sogliaCacheWebTotaleByte) return;
    Ritrovamento r;
    r.grado = 2;
    r.gruppo = gruppoCacheDelleApp;
    r.titolo = titoloCacheInterneDi(d.nome);
    r.percorsi = std::move(tenute);
    r.byte = somma;
    r.spiegazione = spiegaCacheInterneDi(d.nome);
    r.cosaPerdi = perdiCacheInterne;
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    r.data = d.data;
    r.app = d.nome;
    r.appChiusa = true;
    voci.aggiungi(std::move(r));
}

void giudica(const AppDellaCorsa& installate, VociDellaCorsa& voci, const DatiApp& d) {
    const auto installata = appAncoraInstallata(installate, d.nome);
    // The answer has three states: an empty optional is not equal to false, so an unknown owner
    // goes on to the next branch and is not taken for a removed app.
    if (installata == false) {
        // A folder with a precious name or in live use is left whole; returning here also skips
        // the search for web caches.
        if (contieneUno(minuscolo(d.nome), datiPreziosi()) || percorsoVivo(d.percorso)) return;
        voci.aggiungi(nelCestino(d, gruppoRestiApp, titoloDatiAppSparita(d.nome), spiegaDatiAppSparita,
                                 perdiDatiAppSparita));
    } else if (!installata && d.byte >= limiti::sogliaCartellaSenzaAppByte) {
        if (percorsoVivo(d.percorso)) return;
        voci.aggiungi(nelCestino(d, gruppoDaVerificare, titoloCartellaSenzaApp(d.nome), spiegaCartellaSenzaApp,
                                 perdiCartellaSenzaApp));
    } else {
        // Reached by installed apps of whatever size and by folders of unknown owner under the
        // threshold.
        cacheWebDi(voci, d);
    }
}

// Expects a lowercased name, since the comparisons are exact.
bool lasciata(const std::string& basso) {
    return basso.starts_with(".") || basso.starts_with("com.apple.") ||
           basso == "claude" || basso.find("anthropic") != std::string::npos || basso == "velto";
}

// The executable named by an app bundle's Info.plist, when it is a plain file name.
std::optional<std::string> eseguibileDelPacchetto(const std::string& pacchetto) {
    // A missing or unreadable plist, one whose root is not a dictionary, and a key that is not a
    // string all end in no answer.
    const auto plist = leggiPlist(pacchetto + "/Contents/Info.plist");
    const auto* mappa = plist ? std::get_if<MappaImpostazioni>(&plist->valore) : nullptr;
    if (!mappa) return std::nullopt;
    const auto it = mappa->find("CFBundleExecutable");
    const auto* nome = it == mappa->end() ? nullptr : std::get_if<std::string>(&it->second.valore);
    if (!nome || !nomeTrasportabile(*nome)) return std::nullopt;
    return *nome;
}

// Looks for bundles directly in Applications and one level down, as in "Name/Name.app". The outer
// entry must contain one of the programs' names in the same letter case; the bundles inside such a
// folder are taken whatever they are called.
std::vector<std::string> eseguibiliAdobe() {
    const std::string applicazioni = luoghi().diSistema("/Applications").string();
    std::vector<std::string> pacchetti;
    for (const auto& voce : elencaCartella(applicazioni)) {
        const auto& programmi = programmiAdobe();
        if (std::none_of(programmi.begin(), programmi.end(),
                         [&](const std::string& p) { return voce.find(p) != std::string::npos; }))
            continue;
        const std::string p = applicazioni + "/" + voce;
        if (voce.ends_with(".app")) {
            pacchetti.push_back(p);
            continue;
        }
        for (const auto& dentro : elencaCartella(p))
            if (dentro.ends_with(".app")) pacchetti.push_back(p + "/" + dentro);
    }
    std::vector<std::string> eseguibili;
    for (const auto& p : pacchetti)
        if (auto e = eseguibileDelPacchetto(p)) eseguibili.push_back(std::move(*e));
    return eseguibili;
}

}  // namespace

void guardaCacheAdobe(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string base = corsa.casa + "/Library/Application Support/Adobe/Common";
    std::vector<std::string> cartelle;
    for (const auto& nome : cartelleMediaAdobe())
        if (haTipoFile(base + "/" + nome, TipoFile::cartella)) cartelle.push_back(base + "/" + nome);
    // Ends here before the Applications folder is read and the processes are checked, which only
    // an existing cache makes worthwhile.
    if (cartelle.empty()) return;
    const auto eseguibili = eseguibiliAdobe();
    // One running program is enough to block the item, because the media caches are treated as
    // common to them all.
    const bool inUso = primoProgrammaAttivo(eseguibili).has_value();
    std::vector<Momento> date;
    for (const auto& c : cartelle)
        if (const auto d = ultimaModifica(c, limiti::profonditaDataCache)) date.push_back(*d);

    Ritrovamento r;
    r.grado = 2;
    r.gruppo = gruppoCacheDelleApp;
    r.titolo = titoloMediaCacheAdobe(inUso);
    r.percorsi = cartelle;
    r.byte = pesaPercorsi(cartelle);
    r.spiegazione = spiegaMediaCacheAdobe;
    r.cosaPerdi = perdiMediaCacheAdobe;
    r.azione = VoceSpazio::Azione::svuota();
    r.data = dataPiuRecente(date);
    // While a program runs the item is still listed, but excluded and with the reason for the
    // block.
    r.esclusa = inUso;
    if (inUso) r.bloccata = bloccataInUso;
    r.inUsoDa = eseguibili;
    voci.aggiungi(std::move(r));
}

void guardaSupportoApp(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    const std::string cartella = corsa.casa + "/Library/Application Support";
    // This check also guards the Adobe caches, which lie under the same folder.
    if (!cartellaDaGuardare(cartella)) return;
    guardaCacheAdobe(corsa, voci);
    auto nomi = elencaCartella(cartella);
    // Sorting makes the order of the items independent of the order in which the disk lists the
    // folders.
    std::sort(nomi.begin(), nomi.end());
    for (const auto& nome : nomi) {
        const std::string percorso = cartella + "/" + nome;
        if (!nomeTrasportabile(nome) || !haTipoFile(percorso, TipoFile::cartella)) continue;
        // Tested before weighing, so that no time goes into measuring folders that would be passed
        // over anyway.
        if (lasciata(minuscolo(nome))) continue;
        const auto peso = pesaPercorso(percorso);
        if (!peso || peso->liberabile < limiti::sogliaDatiAppByte) continue;
        giudica(installate, voci, {nome, percorso, peso->liberabile, ultimaModifica(percorso, limiti::profonditaDataDatiApp)});
    }
}

}  // namespace velto
