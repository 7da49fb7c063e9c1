#pragma once
// The state of one space analysis and its driver. The driver runs in the
// analysis child, in the app itself when the child fails, and directly for
// the AI-junk screen; the sources are operations of this state, called one
// after the other on the driver's thread through the table of sources.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/Momento.h"
#include "motore/Analisi/PesiSistema.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {

class MisuratoriDellaCorsa;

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
struct FotoPerSimili {
    std::string percorso;
    std::int64_t byte = 0;
    double valore = 0;
};

// What a source hands the item builder (the sixteen arguments of a finding).
struct Ritrovamento {
    std::int64_t grado = 1;
    std::string gruppo;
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
};

class AnalisiProfonda {
public:
    explicit AnalisiProfonda(GradoControllo grado, const SorgentiAnalisi& sorgenti = sorgentiAnalisi());
    ~AnalisiProfonda();
    AnalisiProfonda(const AnalisiProfonda&) = delete;
    AnalisiProfonda& operator=(const AnalisiProfonda&) = delete;

    // The whole run; progress on this thread at each step. Never fails.
    AnalisiSpazio analizza(const Avanzamento& avanzamento);

    // The item builder of every source.
    void aggiungiVoce(Ritrovamento r);

    GradoControllo grado;
    std::string casa;
    std::vector<VoceSpazio> voci;
    std::vector<std::string> avvisi;
    std::set<std::string> idUsati;
    std::shared_ptr<PesiSistema> pesiSistema;
    std::map<std::string, std::string> appIds;
    std::set<std::string> appConVoci;
    std::int64_t byteMediaWhatsApp = 0;
    std::set<std::string> appNomi;
    std::set<std::string> fornitori;
    std::string processi;
    std::int64_t mb = 1048576;
    std::int64_t gb = 1073741824;
    std::vector<FotoPerSimili> fotoPerSimili;
    std::vector<CacheTrovata> cacheServizi;
    std::vector<CacheTrovata> cacheSparse;
    std::map<std::string, CacheAltrove> cacheAltrove;
    std::vector<CacheAperta> cacheAperte;

    // Bundle identifiers (lowercased) of the apps whose executables run now; computed on first read.
    const std::set<std::string>& idAperti();

private:
    struct Inizio;
    void primaFase(const Avanzamento& avanzamento, Inizio& inizio);
    void secondaFase(const Avanzamento& avanzamento, const Inizio& inizio);
    AnalisiSpazio faseFinale(const Avanzamento& avanzamento, const Inizio& inizio);
    void raccogliApp();
    void aggiungiVoceBrew();
    void attendiMisure(const Avanzamento& avanzamento);
    std::vector<DatoApp> datiDelleApp() const;

    const SorgentiAnalisi& sorgenti_;
    std::unique_ptr<MisuratoriDellaCorsa> misuratori_;
    std::optional<std::set<std::string>> idAperti_;
    RisultatoFileUtente fileUtente_;
    bool eseguita_ = false;
};

// The paths made of `cartella`, "/" and each name, in order.
std::vector<std::string> percorsiIn(const std::vector<std::string>& nomi, const std::string& cartella);

// The sum of the freeable bytes of each path (0 for one that cannot be
// measured); each measure lands in the clone table for the item builder.
std::int64_t pesaPercorsi(const std::vector<std::string>& percorsi);

}  // namespace velto
