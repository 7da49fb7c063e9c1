/*
 * Answers questions about names, types and dates on disk for the analysis. Type and date queries
 * go through one lstat wrapper, so a path that cannot be examined becomes false or an empty
 * optional, and a symbolic link is judged as the link itself. The recursive date search joins that
 * wrapper to the folder listing. Nothing is kept between calls.
 */
#include "motore/Analisi/StrumentiFile.h"

#include <algorithm>
#include <cmath>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/PesoPercorso.h"

namespace velto {
namespace {

std::optional<struct stat> esamina(const std::string& percorso) {
    struct stat st;
    if (percorso.empty() || lstat(percorso.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Moves the origin from 1970 to the one Momento counts from. Callers pass tv_sec alone, so two
// changes within the same second compare equal.
Momento momentoInSecondi(std::int64_t secondiDal1970) {
    return {static_cast<double>(secondiDal1970) - Momento::differenza1970};
}

}  // namespace

std::vector<std::string> elencaCartella(const std::string& cartella) {
    std::vector<std::string> nomi;
    if (cartelleRiservate()->count(cartella)) return nomi;
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of programs started meanwhile.
    const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nomi;
    DIR* flusso = fdopendir(fd);
    if (!flusso) {
        // fdopendir takes over the descriptor only when it succeeds: here it must be closed by
        // hand, while further down closedir closes it too.
        close(fd);
        return nomi;
    }
    while (const dirent* d = readdir(flusso)) {
        const std::string_view nome = d->d_name;
        if (nome != "." && nome != "..") nomi.emplace_back(nome);
    }
    closedir(flusso);
    return nomi;
}

bool haTipoFile(const std::string& percorso, TipoFile tipo) {
    const auto st = esamina(percorso);
    if (!st) return false;
    switch (tipo) {
        case TipoFile::cartella: return S_ISDIR(st->st_mode);
        case TipoFile::collegamentoSimbolico: return S_ISLNK(st->st_mode);
        case TipoFile::normale: return S_ISREG(st->st_mode);
    }
    return false;
}

std::optional<Momento> dataModifica(const std::string& percorso) {
    const auto st = esamina(percorso);
    if (!st) return std::nullopt;
    return momentoInSecondi(st->st_mtim.tv_sec);
}

// Depth 0 or less gives the path's own date, 1 adds its direct entries, 2 also the entries of its
// subfolders. An entry that vanishes or cannot be examined is skipped, so the rest still counts.
std::optional<Momento> ultimaModifica(const std::string& percorso, int profondita) {
    const auto st = esamina(percorso);
    if (!st) return std::nullopt;
    Momento migliore = momentoInSecondi(st->st_mtim.tv_sec);
    if (profondita <= 0 || !S_ISDIR(st->st_mode)) return migliore;
    for (const std::string& nome : elencaCartella(percorso)) {
        const std::string voce = percorso + "/" + nome;
        const auto sv = esamina(voce);
        if (!sv) continue;
        migliore = std::max(migliore, momentoInSecondi(sv->st_mtim.tv_sec));
        // Links fail S_ISDIR here because lstat does not follow them, so the descent cannot loop
        // through a linked folder.
        if (profondita != 1 && S_ISDIR(sv->st_mode))
            if (const auto dentro = ultimaModifica(voce, profondita - 1)) migliore = std::max(migliore, *dentro);
    }
    return migliore;
}

std::optional<Momento> dataPiuRecente(const std::vector<Momento>& date) {
    if (date.empty()) return std::nullopt;
    return *std::max_element(date.begin(), date.end());
}

std::optional<Momento> ultimoUsoSpotlight(const std::string&) { return std::nullopt; }

std::optional<std::int64_t> giorniDa(const std::optional<Momento>& data) {
    if (!data) return std::nullopt;
    const double secondi = Momento::adesso().secondiDal2001 - data->secondiDal2001;
    // Converting an infinite or NaN value to an integer is undefined, so it must be stopped before
    // the cast.
    if (!std::isfinite(secondi)) return std::nullopt;
    // Truncation goes towards zero: 1.9 days give 1, and a date half a day in the future gives 0,
    // not -1.
    return static_cast<std::int64_t>(std::trunc(secondi / 86400.0));
}

// An empty list gives true, so callers for whom no paths means no match must check first. The
// search accepts a partial match: "/a/prova.txt" is tested as "prova.txt", and the expression
// needs its own anchors to cover the whole name.
bool nomiTuttiCorrispondono(const std::vector<std::string>& percorsi, const std::regex& espressione) {
    return std::all_of(percorsi.begin(), percorsi.end(), [&](const std::string& p) {
        const std::size_t barra = p.rfind('/');
        const std::string nome = barra == std::string::npos ? p : p.substr(barra + 1);
        return std::regex_search(nome, espressione);
    });
}

}  // namespace velto
