#include "motore/Antivirus/RegoleCompilate.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto::RegoleCompilate {
namespace fs = std::filesystem;

namespace {

// A rule file larger than this is not read.
constexpr std::size_t massimoByte = std::size_t{1} << 30;

std::string identita(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return file.string() + " -\n";
    std::ostringstream o;
    o << file.string() << ' ' << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec << '\n';
    return o.str();
}

}  // namespace

Testi leggiTesti(const std::vector<Fonte>& fonti) {
    Testi testi;
    for (const Fonte& f : fonti) {
        std::vector<std::optional<std::string>> t;
        // Velto's own resources may be links in a build tree: followed, but never waited on.
        for (const fs::path& file : f.file) t.push_back(leggiFileRegolare(file.string(), massimoByte, Collegamenti::segui));
        testi.push_back(std::move(t));
    }
    return testi;
}

Compilate compila(const std::vector<Fonte>& fonti, const Testi& testi) {
    struct Testo {
        const char* spazio;
        fs::path file;
        const std::string* testo;   // null when not UTF-8 text
    };
    std::vector<std::vector<Testo>> scelte;
    for (std::size_t i = 0; i < fonti.size(); ++i) {
        std::vector<Testo> t;
        for (std::size_t k = 0; k < fonti[i].file.size(); ++k) {
            const auto* letto = i < testi.size() && k < testi[i].size() && testi[i][k] ? &*testi[i][k] : nullptr;
            t.push_back({fonti[i].spazio.c_str(), fonti[i].file[k], letto && eUtf8Valido(*letto) ? letto : nullptr});
        }
        scelte.push_back(std::move(t));
    }
    // The library's compiler takes nothing more after an error, so each error
    // starts a fresh compiler without the file: a set whose files all compile
    // is built once.
    std::vector<std::size_t> usata(scelte.size(), 0);
    Compilate c;
    for (;;) {
        const auto comp = nuovoCompilatoreYara();
        if (!comp) return c;
        bool rotto = false;
        for (std::size_t i = 0; i < scelte.size() && !rotto; ++i) {
            if (usata[i] >= scelte[i].size()) continue;
            const Testo& t = scelte[i][usata[i]];
            if (!t.testo) continue;
            if (comp->aggiungi(*t.testo, t.spazio)) continue;
            c.resoconto.rotte.push_back(t.file.string());
            ++usata[i];
            rotto = true;
        }
        if (rotto) continue;
        c.regole = comp->regole();
        break;
    }
    if (!c.regole) return c;
    for (std::size_t i = 0; i < scelte.size(); ++i)
        if (usata[i] >= scelte[i].size() || !scelte[i][usata[i]].testo) c.resoconto.senzaRegole.push_back(fonti[i].spazio);
    c.resoconto.regole = static_cast<std::int64_t>(c.regole->regolePubbliche().size());
    return c;
}

std::string chiave(const std::vector<fs::path>& file) {
    std::string descrizione;
    for (const fs::path& f : file) descrizione += identita(f);
    return sha256Esadecimale(descrizione).substr(0, 32);
}

void cancellaSalvate() {
    const Descrittore cache(::open(luoghi().cacheApp().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!cache.valido()) return;
    // Each entry itself, never what a link there leads to.
    for (const std::string& nome : elencaCartella(luoghi().cacheApp().string()))
        if (nome.starts_with("regole-") || nome.starts_with(".regole-")) rimuoviVoceIn(cache.get(), nome);
}

}  // namespace velto::RegoleCompilate
