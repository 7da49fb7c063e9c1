#pragma once
// The shared tables of one analysis run (kept together in TabelleCorsa.h),
// each with its writers and readers named, so that a source says in its
// signature what it reads and what it adds:
//  - ContestoCorsa: the level and the home; set by the
//    driver, read by all; the walk of the home adds the weights it took.
//  - AppDellaCorsa: the installed apps, the running programs and the ids of
//    the open apps; filled by the driver before any source runs, read by the sources.
//  - CacheViste: the caches the cache scans file (user caches, containers,
//    compiler caches); read once and emptied by the service-cache source.
//  - VociDellaCorsa: the items and warnings; every source adds, the final phase reads.
//  - TabelleGiro (GiroFileUtente.h): the one walk of the home's findings;
//    written by the walk, taken whole by the tour of the user's files.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/Momento.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {

struct ContestoCorsa {
    GradoControllo grado = GradoControllo::intermedio;
    std::string casa;
    // Allocated bytes of the trees of the home the run's one walk weighed
    // (the hidden folders and the places named in them): not read again.
    std::map<std::string, std::int64_t> pesiDelGiro;
};

// An app the desktop knows from its desktop entry, as the run keeps it.
struct AppDiVoce {
    std::string nome;                        // as every view names the app (NomiDelleApp)
    std::string voce;                        // the entry's file
    std::optional<std::string> eseguibile;   // lowercased; none for a Flatpak app
    bool flatpak = false;
    std::set<std::string> nomiCache;         // the names its folder in ~/.cache may carry
};

struct AppDellaCorsa {
    // Lowercased bundle identifier, desktop-entry id or launch label → the
    // bundle, entry or property-list path.
    std::map<std::string, std::string> ids;
    // Lowercased app names, also reduced to letters and digits.
    std::set<std::string> nomi;
    // The publisher prefixes of the identifiers ("org.mozilla" of "org.mozilla.firefox").
    std::set<std::string> fornitori;
    // The executable of every readable process, lowercased, one a line.
    std::string processi;
    // The desktop-entry apps by lowercased id, and the ids of those that run now.
    std::map<std::string, AppDiVoce> diVoce;
    std::set<std::string> diVoceAperte;
    // Lowercased identifiers of the apps that run now (bundles whose
    // executables run, running desktop-entry apps): idApertiDi() of the
    // fields above, set once they are all gathered.
    std::set<std::string> idAperti;
};

// One cache found by the cache scans: path, bytes, last change.
struct CacheTrovata {
    std::string percorso;
    std::int64_t byte = 0;
    std::optional<Momento> data;
};
struct CacheAltrove {
    std::vector<std::string> percorsi;
    std::int64_t byte = 0;
    std::optional<Momento> data;
};
struct CacheAperta {
    std::string percorso;
    std::int64_t byte = 0;
    std::optional<Momento> data;
    std::string app;
};

struct CacheViste {
    std::vector<CacheTrovata> servizi;
    std::vector<CacheTrovata> sparse;
    std::map<std::string, CacheAltrove> altrove;
    std::vector<CacheAperta> aperte;

    bool vuote() const { return servizi.empty() && sparse.empty() && altrove.empty() && aperte.empty(); }
    void svuota() { *this = {}; }
};

// What a source hands the item builder (the arguments of a finding).
struct Ritrovamento {
    std::int64_t grado = 1;
    std::string gruppo;
    // The group as the item's identifier spells it, when that differs from
    // the label (a group renamed since): identifiers kept by earlier runs stay valid.
    std::optional<std::string> gruppoNellIdentificativo;
    std::string titolo;
    std::vector<std::string> percorsi;
    std::optional<std::int64_t> byte;   // absent: no item
    std::string spiegazione;
    std::string cosaPerdi;
    VoceSpazio::Azione azione;
    bool consigliato = false;
    bool password = false;
    std::optional<Momento> data;
    std::optional<std::string> app;
    bool appChiusa = false;
    bool esclusa = false;
    std::optional<std::string> tengo;
    std::optional<std::string> bloccata;
    std::vector<std::string> inUsoDa;
};

class VociDellaCorsa {
public:
    // The item builder of every source (CostruttoreVoci.cpp).
    void aggiungi(Ritrovamento r);
    // An item its source built whole; only its identifier is made unique.
    void aggiungiFatta(VoceSpazio v);
    void avvisa(std::string testo) { avvisi_.push_back(std::move(testo)); }

    const std::vector<VoceSpazio>& elenco() const { return voci_; }
    const std::vector<std::string>& avvisi() const { return avvisi_; }
    bool haTitolo(const std::string& titolo) const;
    bool idUsato(const std::string& id) const { return idUsati_.contains(id); }

    // For the final phase: the items in their shown order, and the warnings.
    std::vector<VoceSpazio>& elencoDaOrdinare() { return voci_; }

private:
    std::string idUnico(std::string id);

    std::vector<VoceSpazio> voci_;
    std::vector<std::string> avvisi_;
    std::set<std::string> idUsati_;
};

}  // namespace velto
