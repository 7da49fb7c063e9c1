#include "motore/Analisi/Sorgenti/GiroFileUtente.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <mutex>
#include <set>
#include <utility>

#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/Sorgenti/Compilazioni.h"
#include "motore/Analisi/Sorgenti/Doppioni.h"
#include "motore/Analisi/Sorgenti/FotoSimili.h"
#include "motore/Analisi/Sorgenti/Fotogrammi.h"
#include "motore/Analisi/Sorgenti/InstallerEDownload.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::string minuscolo(std::string_view t) {
    std::string r(t);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool eFoto(const std::string& nomeMinuscolo) {
    const auto punto = nomeMinuscolo.rfind('.');
    if (punto == std::string::npos) return false;
    static const std::set<std::string> estensioni{"jpg", "jpeg", "png", "heic", "heif", "tif", "tiff", "webp"};
    return estensioni.contains(nomeMinuscolo.substr(punto + 1));
}

// What the walk knows of the folder of the file it is looking at; computed
// again only when the folder changes.
struct CartellaCorrente {
    std::string percorso;
    bool fotogrammi = false;
    bool nomeValido = true;
    bool livelliNoti = false;
    std::vector<LivelloCartella*> livelli;   // in the tables the folder's files are counted in
};

// Where a path comes in a walk of sorted folders: '/' before every other
// character, so a folder's contents follow it at once.
bool primaNelGiro(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto chiave = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
        return chiave(x) < chiave(y);
    });
}

std::atomic<std::uint64_t> contatoreGiri{0};

bool eLibreriaMedia(const std::string& nomeMinuscolo) {
    return nomeMinuscolo.ends_with(".photoslibrary") || nomeMinuscolo.ends_with(".musiclibrary") ||
           nomeMinuscolo.ends_with(".tvlibrary");
}

// Adds what one thread's piece of the tables holds to the whole: sums, the
// folders' latest times and the lists (put in path order afterwards).
void unisci(TabelleGiro& in, TabelleGiro&& da) {
    in.byte += da.byte;
    in.recentePerCartella.insert(in.recentePerCartella.end(), std::make_move_iterator(da.recentePerCartella.begin()),
                                 std::make_move_iterator(da.recentePerCartella.end()));
    const auto accoda = [](std::vector<FileTrovato>& a, std::vector<FileTrovato>& b) {
        a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    };
    accoda(in.installerTrovati, da.installerTrovati);
    accoda(in.fileGrandiTrovati, da.fileGrandiTrovati);
    accoda(in.fotoPerSimili, da.fotoPerSimili);
    accoda(in.nonAperti, da.nonAperti);
    for (auto& [dimensione, percorsi] : da.perDimensione) {
        auto& tutti = in.perDimensione[dimensione];
        tutti.insert(tutti.end(), std::make_move_iterator(percorsi.begin()), std::make_move_iterator(percorsi.end()));
    }
    for (const auto& [cartella, c] : da.cartelleFotogrammi) {
        ConteggioFotogrammi& t = in.cartelleFotogrammi[cartella];
        t.byteImmagini += c.byteImmagini;
        t.immagini += c.immagini;
        t.altriByte += c.altriByte;
        t.recente = std::max(t.recente, c.recente);
    }
    for (const auto& [cartella, l] : da.livelliPerCartella) {
        LivelloCartella& t = in.livelliPerCartella[cartella];
        t.byte += l.byte;
        t.file += l.file;
        t.recente = std::max(t.recente, l.recente);
        for (const auto& [tipo, byte] : l.tipi) t.tipi[tipo] += byte;
    }
}

// The tour's side of the shared walk: the files of each folder, from several
// threads, go into that thread's own piece of the tables, with no lock; the
// pieces are added together at the end and what the tables keep in lists is
// put in path order, so the result never depends on which thread came first.
class Giro {
public:
    Giro(const CorsaDelGiro& corsa, TabelleGiro& t) : corsa_(corsa), t_(t) {
        const bool profondo = corsa.grado == GradoControllo::profondo;
        sogliaGrande_ = profondo ? limiti::sogliaGrandeProfondoByte : limiti::sogliaGrandeByte;
        sogliaDoppione_ = profondo ? limiti::sogliaDoppioneProfondoByte : limiti::sogliaDoppioneByte;
        profondo_ = profondo;
    }

    // A build output is noted and weighed by the walk (`pesa`) when the
    // shared weighing suffices, else only noted and weighed later.
    RegoleGiroCasa::Cartella cartella(const std::string& percorso, const std::string& nome) {
        if (eLibreriaMedia(nome)) return RegoleGiroCasa::Cartella::salta;
        if (!etichettaCompilazione(percorso, nome)) return RegoleGiroCasa::Cartella::entra;
        std::lock_guard b(lucchetto_);
        t_.compilazioniTrovate.emplace_back(percorso, nome);
        return pesaNelGiro_ ? RegoleGiroCasa::Cartella::pesa : RegoleGiroCasa::Cartella::salta;
    }

    void fileDi(const std::string& cartella, std::vector<FileDelGiro>& file) {
        Pezzo& p = mioPezzo();
        for (const auto& f : file) {
            // Which name of a file with several comes first must not depend on the threads.
            if (f.st.st_nlink >= 2) p.rinviati.push_back({cartella + "/" + f.nome, f.nome.size(), f.st});
            else conta(p.t, p.corrente, cartella, f.nome, f.st);
        }
    }

    // The threads' pieces together, the files with several names, then the lists, in path order.
    void chiudi() {
        // Each piece's folders are put in order on a core of their own, then merged.
        perOgniInParallelo(pezzi_.size(), [this](std::size_t i) { ordinaRecenti(pezzi_[i].t.recentePerCartella); });
        std::vector<std::size_t> tratti{0};
        std::vector<Rinviato> rinviati;
        for (auto& p : pezzi_) {
            unisci(t_, std::move(p.t));
            tratti.push_back(t_.recentePerCartella.size());
            rinviati.insert(rinviati.end(), std::make_move_iterator(p.rinviati.begin()),
                            std::make_move_iterator(p.rinviati.end()));
        }
        pezzi_.clear();
        std::sort(rinviati.begin(), rinviati.end(),
                  [](const Rinviato& a, const Rinviato& b) { return primaNelGiro(a.percorso, b.percorso); });
        CartellaCorrente corrente;
        for (const auto& r : rinviati) {
            const std::string_view p = r.percorso;
            conta(t_, corrente, p.substr(0, p.size() - r.lunghezzaNome - 1), r.percorso.substr(p.size() - r.lunghezzaNome),
                  r.st);
        }
        auto& recenti = t_.recentePerCartella;
        std::sort(recenti.begin() + static_cast<std::ptrdiff_t>(tratti.back()), recenti.end());
        tratti.push_back(recenti.size());
        unisciRecenti(recenti, tratti);
        const auto perPercorso = [](const FileTrovato& a, const FileTrovato& b) {
            return primaNelGiro(a.percorso, b.percorso);
        };
        for (auto* lista : {&t_.installerTrovati, &t_.fileGrandiTrovati, &t_.fotoPerSimili, &t_.nonAperti})
            std::sort(lista->begin(), lista->end(), perPercorso);
        std::sort(t_.compilazioniTrovate.begin(), t_.compilazioniTrovate.end(),
                  [](const auto& a, const auto& b) { return primaNelGiro(a.first, b.first); });
        for (auto& [dimensione, percorsi] : t_.perDimensione)
            std::sort(percorsi.begin(), percorsi.end(), primaNelGiro);
    }

    bool pesaNelGiro_ = false;

private:
    static void ordinaRecenti(std::vector<std::pair<std::string, double>>& recenti) {
        std::sort(recenti.begin(), recenti.end());
    }

    // The ordered stretches [tratti[i], tratti[i+1]) merged two by two into
    // one order; a folder counted in more than one (its files with several
    // names came last) keeps its latest time.
    static void unisciRecenti(std::vector<std::pair<std::string, double>>& recenti, std::vector<std::size_t> tratti) {
        const auto a = [&](std::size_t i) { return recenti.begin() + static_cast<std::ptrdiff_t>(i); };
        while (tratti.size() > 2) {
            std::vector<std::size_t> uniti{0};
            for (std::size_t k = 2; k < tratti.size(); k += 2) {
                std::inplace_merge(a(tratti[k - 2]), a(tratti[k - 1]), a(tratti[k]));
                uniti.push_back(tratti[k]);
            }
            if (tratti.size() % 2 == 0) uniti.push_back(tratti.back());
            tratti = std::move(uniti);
        }
        std::size_t tenuti = 0;
        for (std::size_t i = 0; i < recenti.size(); ++i) {
            if (tenuti > 0 && recenti[tenuti - 1].first == recenti[i].first) {
                recenti[tenuti - 1].second = std::max(recenti[tenuti - 1].second, recenti[i].second);
                continue;
            }
            if (tenuti != i) recenti[tenuti] = std::move(recenti[i]);
            ++tenuti;
        }
        recenti.resize(tenuti);
    }

    struct Rinviato {
        std::string percorso;
        std::size_t lunghezzaNome = 0;
        struct stat st {};
    };

    // What one thread of the walk has counted.
    struct Pezzo {
        TabelleGiro t;
        CartellaCorrente corrente;
        std::vector<Rinviato> rinviati;
    };

    // The calling thread's piece of this tour, made at its first folder.
    Pezzo& mioPezzo() {
        thread_local std::uint64_t giroDelPezzo = 0;
        thread_local Pezzo* pezzo = nullptr;
        if (giroDelPezzo != numero_) {
            std::lock_guard b(lucchetto_);
            pezzo = &pezzi_.emplace_back();
            giroDelPezzo = numero_;
        }
        return *pezzo;
    }

    static void cambiaCartella(CartellaCorrente& corrente, std::string_view cartella) {
        if (cartella == corrente.percorso) return;
        corrente.percorso = cartella;
        corrente.livelliNoti = false;
        const std::string basso = minuscolo(cartella);
        const std::string ultima = basso.substr(basso.rfind('/') + 1);
        corrente.fotogrammi = (basso + "/").find("/prove/") != std::string::npos ||
                              std::any_of(std::begin(segniFotogrammi), std::end(segniFotogrammi),
                                          [&](const char* s) { return ultima.find(s) != std::string::npos; });
        corrente.nomeValido = eUtf8Valido(corrente.percorso);
    }

    // A file with more than one name is one file: its bytes count once and it
    // is never a duplicate of itself. Only the files with several names, all
    // counted at the end on one thread, reach the set.
    bool giaVisto(const struct stat& st) {
        if (st.st_nlink < 2) return false;
        return !collegati_.emplace(st.st_dev, st.st_ino).second;
    }

    // One file, from its folder and its name: the whole path is spelt out
    // only for a file some list keeps, not for each of a million files.
    void conta(TabelleGiro& t, CartellaCorrente& corrente, std::string_view cartella, const std::string& nome,
               const struct stat& st) {
        if (giaVisto(st)) return;
        const std::int64_t s = static_cast<std::int64_t>(st.st_blocks) * 512;
        const double tempo = static_cast<double>(st.st_mtime);
        t.byte += s;
        cambiaCartella(corrente, cartella);
        const std::string& c = corrente.percorso;
        // A thread counts a folder's files one after the other: its entry is the last one.
        if (tempo >= 1) {
            auto& recenti = t.recentePerCartella;
            if (recenti.empty() || recenti.back().first != c) recenti.emplace_back(c, tempo);
            else if (tempo > recenti.back().second) recenti.back().second = tempo;
        }
        if (corrente.fotogrammi) contaFotogramma(t.cartelleFotogrammi[c], nome, s, tempo);
        const std::string tipo = tipoInstaller(nome);
        contaLivelli(t, corrente, s, tempo, tipo);
        // A name that is not UTF-8 cannot be carried to the app: it is counted, never offered.
        if (!corrente.nomeValido || !eUtf8Valido(nome)) return;
        const auto percorso = [&] { return c + "/" + nome; };
        if (tipo == "installer" && s >= limiti::sogliaInstallerByte) t.installerTrovati.push_back({percorso(), s, tempo});
        if (s >= sogliaGrande_) t.fileGrandiTrovati.push_back({percorso(), s, tempo});
        if (s >= sogliaDoppione_) t.perDimensione[static_cast<std::int64_t>(st.st_size)].push_back(percorso());
        if (!profondo_) return;
        if (s >= limiti::fotoMinimaByte && s <= limiti::fotoMassimaByte && eFoto(minuscolo(nome)))
            t.fotoPerSimili.push_back({percorso(), s, tempo});
        if (st.st_size > limiti::sogliaNonApertoByte)
            t.nonAperti.push_back({percorso(), s, std::max(tempo, static_cast<double>(st.st_atime))});
    }

    // The folders at the first three levels below the home that hold the
    // current folder's files, found once a folder.
    void contaLivelli(TabelleGiro& t, CartellaCorrente& corrente, std::int64_t s, double tempo,
                      const std::string& tipo) const {
        if (!corrente.livelliNoti) {
            const std::string& c = corrente.percorso;
            corrente.livelli.clear();
            std::size_t fine = corsa_.casa.size();
            for (int d = 1; d <= limiti::livelliCartelle && fine < c.size(); ++d) {
                fine = std::min(c.find('/', fine + 1), c.size());
                corrente.livelli.push_back(&t.livelliPerCartella[c.substr(0, fine)]);
            }
            corrente.livelliNoti = true;
        }
        for (LivelloCartella* l : corrente.livelli) {
            l->byte += s;
            l->file += 1;
            l->tipi[tipo] += s;
            if (tempo > l->recente) l->recente = tempo;
        }
    }

    static constexpr const char* segniFotogrammi[] = {"fotogramm", "frame", "render", "seq"};

    const CorsaDelGiro& corsa_;
    TabelleGiro& t_;
    std::mutex lucchetto_;
    std::int64_t sogliaGrande_ = 0;
    std::int64_t sogliaDoppione_ = 0;
    bool profondo_ = false;
    // Tells this tour's pieces from those a thread kept of an earlier one.
    const std::uint64_t numero_ = ++contatoreGiri;
    std::deque<Pezzo> pezzi_;
    std::set<std::pair<dev_t, ino_t>> collegati_;
};

std::vector<FileGrande> fileGrandi(const TabelleGiro& t, const std::vector<VoceSpazio>& voci) {
    const std::set<std::string> nelleVoci = percorsiDelleVoci(voci);
    std::vector<FileTrovato> ordinati = t.fileGrandiTrovati;
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [](const FileTrovato& a, const FileTrovato& b) { return a.byte > b.byte; });
    std::vector<FileGrande> grandi;
    for (const auto& f : ordinati) {
        if (grandi.size() >= limiti::massimoFileGrandi) break;
        if (dentroUnoDi(f.percorso, nelleVoci) || percorsoIntoccabile(f.percorso)) continue;
        // No desktop index knows a last use here: the change time stands alone.
        grandi.push_back({f.percorso, f.byte, Momento{f.tempo - Momento::differenza1970}});
    }
    return grandi;
}

std::vector<CartellaPesante> cartellePesanti(const TabelleGiro& t) {
    std::vector<CartellaPesante> cartelle;
    for (const auto& [percorso, l] : t.livelliPerCartella) {
        if (l.byte < limiti::sogliaCartellaPesanteByte) continue;
        CartellaPesante c{percorso, l.byte, l.file, std::nullopt, l.tipi};
        if (l.recente > 0) c.recente = Momento{l.recente - Momento::differenza1970};
        cartelle.push_back(std::move(c));
    }
    std::stable_sort(cartelle.begin(), cartelle.end(),
                     [](const CartellaPesante& a, const CartellaPesante& b) { return a.byte > b.byte; });
    if (cartelle.size() > limiti::massimoCartellePesanti) cartelle.resize(limiti::massimoCartellePesanti);
    return cartelle;
}

}  // namespace

std::vector<std::string> radiciDelGiro(const std::string& casa) {
    std::vector<std::string> nomi = elencaCartella(casa);
    std::sort(nomi.begin(), nomi.end());
    std::vector<std::string> radici;
    for (const auto& n : nomi) {
        if (n.starts_with(".") || n == "Library" || n == "Applications") continue;
        const std::string p = casa + "/" + n;
        if (haTipoFile(p, TipoFile::cartella)) radici.push_back(p);
    }
    return radici;
}

TabelleGiro percorriFileUtente(const CorsaDelGiro& corsa, RegoleGiroCasa regole) {
    TabelleGiro t;
    Giro giro(corsa, t);
    giro.pesaNelGiro_ = bastaLaPesaturaCondivisa();
    for (auto& r : radiciDelGiro(corsa.casa))
        if (!eLibreriaMedia(minuscolo(r.substr(r.rfind('/') + 1)))) regole.radiciGiro.push_back(std::move(r));
    const auto& radici = regole.radiciGiro;
    const double n = static_cast<double>(std::max<std::size_t>(radici.size(), 1));
    regole.radiceIniziata = [&](std::size_t i) {
        corsa.avanzamento(passoGiroFileUtente(radici[i].substr(radici[i].rfind('/') + 1)),
                          0.42 + 0.3 * static_cast<double>(i) / n);
    };
    regole.cartellaDelGiro = [&](const std::string& p, const std::string& nome) { return giro.cartella(p, nome); };
    regole.fileDelGiro = [&](const std::string& c, std::vector<FileDelGiro>& file) { giro.fileDi(c, file); };
    EsitoGiroCasa esito = percorriCasa(regole);
    t.pesiDelGiro = std::move(esito.pesi);
    t.nonLette = std::move(esito.nonLette);
    // The folders' own blocks count as the files do, as the map's rows count them.
    t.byte += esito.byteCartelleGiro;
    giro.chiudi();
    return t;
}

RisultatoFileUtente giraFileUtente(const CorsaDelGiro& corsa) { return giraFileUtente(corsa, percorriFileUtente(corsa)); }

RisultatoFileUtente giraFileUtente(const CorsaDelGiro& corsa, TabelleGiro t) {
    const auto fotogrammi = valutaCartelleFotogrammi(t.cartelleFotogrammi);
    corsa.avanzamento(passoCompilazioni, 0.74);
    t.byte += guardaCompilazioni(corsa, t.compilazioniTrovate, t.recentePerCartella, t.pesiDelGiro);
    corsa.avanzamento(passoInstaller, 0.77);
    guardaInstallerVecchi(corsa, t.installerTrovati);
    corsa.avanzamento(passoFotogrammi, 0.79);
    guardaFotogrammi(corsa, fotogrammi);
    corsa.avanzamento(passoDownload, 0.81);
    guardaDownload(corsa);
    corsa.avanzamento(passoDoppioni, 0.83);
    guardaDoppioni(corsa, t.perDimensione);
    if (corsa.grado == GradoControllo::profondo && corsa.improntaFoto) {
        corsa.avanzamento(passoFotoSimili, 0.845);
        guardaFotoSimili(corsa, t.fotoPerSimili);
    }
    if (!t.nonLette.empty()) {
        std::vector<std::string> nomi;
        for (const auto& p : t.nonLette) nomi.push_back(relativoACasa(p, corsa.casa));
        corsa.voci->avvisa(testoCartelleNonLette(nomi));
    }
    RisultatoFileUtente r;
    r.byte = t.byte;
    r.grandi = fileGrandi(t, corsa.voci->elenco());
    r.cartelle = cartellePesanti(t);
    for (const auto& f : t.nonAperti)
        r.nonAperti.push_back({f.percorso, f.byte, Momento{f.tempo - Momento::differenza1970}});
    return r;
}

std::string relativoACasa(const std::string& percorso, const std::string& casa) {
    if (percorso.size() > casa.size() && percorso.starts_with(casa) && percorso[casa.size()] == '/')
        return percorso.substr(casa.size() + 1);
    return percorso;
}

std::set<std::string> percorsiDelleVoci(const std::vector<VoceSpazio>& voci) {
    std::set<std::string> percorsi;
    for (const auto& v : voci) percorsi.insert(v.percorsi.begin(), v.percorsi.end());
    return percorsi;
}

bool dentroUnoDi(const std::string& percorso, const std::set<std::string>& percorsi) {
    if (percorsi.contains(percorso)) return true;
    for (std::size_t barra = percorso.find('/', 1); barra != std::string::npos; barra = percorso.find('/', barra + 1))
        if (percorsi.contains(percorso.substr(0, barra))) return true;
    return false;
}

}  // namespace velto
