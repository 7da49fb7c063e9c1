#include "motore/Analisi/Sorgenti/FotoSimili.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <unordered_map>

#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/ImpronteRicordate.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/MemoriaLibera.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

struct Foto {
    std::string percorso;
    std::int64_t byte = 0;
};

// The file manager's order of names: case ignored, numbers by their value
// ("IMG_9" before "IMG_10"). Made once for every folder of a run (making it
// reads the locale's rules); none when the library cannot make it.
std::unique_ptr<icu::Collator> confrontoDelFileManager() {
    UErrorCode stato = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> confronto(icu::Collator::createInstance(icu::Locale(lingua().locale.c_str()), stato));
    if (U_FAILURE(stato) || !confronto) return nullptr;
    confronto->setStrength(icu::Collator::SECONDARY);
    confronto->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, stato);
    return confronto;
}

void ordinaComeIlFileManager(std::vector<Foto>& foto, const icu::Collator* confronto) {
    if (!confronto) {
        std::sort(foto.begin(), foto.end(), [](const Foto& a, const Foto& b) { return a.percorso < b.percorso; });
        return;
    }
    std::stable_sort(foto.begin(), foto.end(), [&](const Foto& a, const Foto& b) {
        UErrorCode s = U_ZERO_ERROR;
        const auto esito = confronto->compareUTF8(a.percorso, b.percorso, s);
        return esito == UCOL_EQUAL ? a.percorso < b.percorso : esito == UCOL_LESS;
    });
}

// Each photo being decoded holds a megabyte or more of buffers, in its own
// thread and in the image library's (which decodes each photo on one thread):
// four at a time keep a first run's peak under 64 MB (about 61 MB on a home of
// a million entries, the library's own code included); eight would make that
// run half a second shorter on eight cores, at about 70 MB.
constexpr std::size_t decodificheInsieme = 4;

class Impronte {
public:
    Impronte(const CorsaDelGiro& corsa, ImpronteRicordate& ricordate) : corsa_(corsa), ricordate_(ricordate) {}
    // Decoding a photo is most of the step's time: a photo unchanged since an
    // earlier run is not decoded again, and a folder's other photos are decoded
    // side by side on the machine's cores before they are compared.
    void prepara(const std::vector<Foto>& foto) {
        std::vector<const std::string*> mancanti;
        std::vector<std::optional<ChiaveFoto>> chiavi;
        for (const auto& f : foto) {
            if (tabella_.contains(f.percorso)) continue;
            const auto chiave = chiaveFoto(f.percorso);
            if (chiave) {
                if (auto ricordata = ricordate_.cerca(*chiave)) {
                    tabella_.emplace(f.percorso, *ricordata);
                    continue;
                }
            }
            mancanti.push_back(&f.percorso);
            chiavi.push_back(chiave);
        }
        if (!mancanti.empty()) primaDiDecodificare();
        std::vector<std::optional<ImprontaFoto>> fatte(mancanti.size());
        std::atomic<std::size_t> prossima{0};
        perOgniInParallelo(std::min(mancanti.size(), decodificheInsieme), [&](std::size_t) {
            for (std::size_t i; (i = prossima.fetch_add(1)) < mancanti.size();) fatte[i] = corsa_.improntaFoto(*mancanti[i]);
        });
        for (std::size_t i = 0; i < mancanti.size(); ++i) {
            // A photo that changed while it was decoded is not remembered.
            if (chiavi[i] && chiaveFoto(*mancanti[i]) == chiavi[i]) ricordate_.ricorda(*chiavi[i], fatte[i]);
            tabella_.emplace(*mancanti[i], fatte[i]);
        }
    }
    const ImprontaFoto* di(const std::string& percorso) {
        auto it = tabella_.find(percorso);
        if (it == tabella_.end()) {
            primaDiDecodificare();
            it = tabella_.emplace(percorso, corsa_.improntaFoto(percorso)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    bool haDecodificato() const { return decodificato_; }

private:
    // The decoders' buffers would come on top of what the earlier steps freed
    // but the allocator still holds (the readers' pieces, the walk's tables):
    // that goes back to the system before the first photo is decoded. A run
    // whose photos are all remembered decodes none and skips it.
    void primaDiDecodificare() {
        if (decodificato_) return;
        decodificato_ = true;
        restituisciMemoriaLibera();
    }

    const CorsaDelGiro& corsa_;
    ImpronteRicordate& ricordate_;
    bool decodificato_ = false;
    std::unordered_map<std::string, std::optional<ImprontaFoto>> tabella_;
};

void guardaCartella(const CorsaDelGiro& corsa, const std::string& cartella, std::vector<Foto> foto, Impronte& impronte,
                    const icu::Collator* confronto) {
    ordinaComeIlFileManager(foto, confronto);
    impronte.prepara(foto);
    InsiemiSimili insiemi(foto.size());
    for (std::size_t i = 0; i < foto.size(); ++i) {
        const ImprontaFoto* a = impronte.di(foto[i].percorso);
        if (!a) continue;
        for (std::size_t j = i + 1; j < std::min(foto.size(), i + 1 + limiti::vicineFotoSimili); ++j) {
            const ImprontaFoto* b = impronte.di(foto[j].percorso);
            if (b && distanzaImpronte(*a, *b) < limiti::sogliaSomiglianza) insiemi.unisci(i, j);
        }
    }
    for (const auto& gruppo : insiemi.gruppi()) {
        std::size_t tenuta = gruppo.front();
        for (std::size_t k : gruppo)
            if (foto[k].byte > foto[tenuta].byte) tenuta = k;
        std::vector<std::string> proposte;
        std::int64_t byte = 0;
        for (std::size_t k : gruppo) {
            if (k == tenuta) continue;
            byte += foto[k].byte;
            if (!percorsoIntoccabile(foto[k].percorso)) proposte.push_back(foto[k].percorso);
        }
        if (proposte.empty()) continue;
        const std::string& tengo = foto[tenuta].percorso;
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = "Foto simili";
        r.titolo = titoloFotoSimili(gruppo.size(), nomeSenzaEquivoci(relativoACasa(cartella, corsa.casa)));
        r.percorsi = std::move(proposte);
        r.byte = byte;
        r.spiegazione = spiegaFotoSimili(tengo.substr(tengo.rfind('/') + 1));
        r.cosaPerdi = perdiFotoSimili;
        r.azione = VoceSpazio::Azione::cestino();
        r.tengo = tengo;
        corsa.voci->aggiungi(std::move(r));
    }
}

}  // namespace

InsiemiSimili::InsiemiSimili(std::size_t n) : padre_(n) {
    for (std::size_t i = 0; i < n; ++i) padre_[i] = i;
}

std::size_t InsiemiSimili::radice(std::size_t i) const {
    while (padre_[i] != i) i = padre_[i] = padre_[padre_[i]];
    return i;
}

void InsiemiSimili::unisci(std::size_t i, std::size_t j) {
    const std::size_t ri = radice(i);
    const std::size_t rj = radice(j);
    if (ri != rj) padre_[rj] = ri;
}

std::vector<std::vector<std::size_t>> InsiemiSimili::gruppi() const {
    std::map<std::size_t, std::vector<std::size_t>> perRadice;
    for (std::size_t i = 0; i < padre_.size(); ++i) perRadice[radice(i)].push_back(i);
    std::vector<std::vector<std::size_t>> gruppi;
    for (auto& [r, membri] : perRadice)
        if (membri.size() >= 2) gruppi.push_back(std::move(membri));
    return gruppi;
}

void guardaFotoSimili(const CorsaDelGiro& corsa, std::vector<FileTrovato>& candidati) {
    const auto inizio = orologio().monotono();
    const std::set<std::string> nelleVoci = percorsiDelleVoci(corsa.voci->elenco());
    std::vector<std::string> percorsi;
    for (const auto& c : candidati) percorsi.push_back(c.percorso);
    const std::vector<char> intoccabili = percorsiIntoccabili(percorsi);
    std::vector<FileTrovato> tenuti;
    for (std::size_t i = 0; i < candidati.size(); ++i)
        if (!nelleVoci.contains(candidati[i].percorso) && !intoccabili[i]) tenuti.push_back(std::move(candidati[i]));
    const std::size_t trovate = candidati.size();
    candidati.clear();
    std::stable_sort(tenuti.begin(), tenuti.end(),
                     [](const FileTrovato& a, const FileTrovato& b) { return a.tempo > b.tempo; });
    if (tenuti.size() > limiti::massimoFotoSimili) tenuti.resize(limiti::massimoFotoSimili);
    std::map<std::string, std::vector<Foto>> perCartella;
    for (auto& f : tenuti) perCartella[f.percorso.substr(0, f.percorso.rfind('/'))].push_back({f.percorso, f.byte});

    ImpronteRicordate ricordate(corsa.fileImpronteFoto);
    ricordate.carica();
    Impronte impronte(corsa, ricordate);
    const auto confronto = confrontoDelFileManager();
    bool fermato = false;
    const std::chrono::duration<double> limite(limiti::limiteFotoSimiliSecondi);
    for (auto& [cartella, foto] : perCartella) {
        if (foto.size() < 2) continue;
        if (orologio().monotono() - inizio > limite) {
            fermato = true;
            break;
        }
        guardaCartella(corsa, cartella, std::move(foto), impronte, confronto.get());
    }
    ricordate.salva();
    if (impronte.haDecodificato()) restituisciPagineLibere();
    if (trovate > limiti::massimoFotoSimili || fermato)
        corsa.voci->avvisa(testoFotoSimiliGuardate(std::min(trovate, limiti::massimoFotoSimili), fermato));
}

}  // namespace velto
