// Removing the chosen traces. Each path is reached from the home folder one
// component at a time without following a link, so a path that climbs out with
// "..", or whose parent folder was swapped for a link, never reaches a file
// outside the place it was read from.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Privacy/Privacy.h"
#include "motore/Privacy/TestiPrivacy.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"

namespace velto::Privacy {
namespace {

enum class Esame { daTogliere, sparito, rifiutato };

// The places a trace's paths may lie in: a folder ends in "/", a single file does not.
std::vector<std::string> luoghiPermessi(const VocePrivacy& v, const std::string& casa) {
    std::vector<std::string> r{casa + "/Library/"};
    if (v.bundle)
        if (const Browser* b = browserDelBundle(*v.bundle))
            for (const std::string& l : b->radiciLinux) r.push_back(casa + "/" + l + "/");
    if (v.tipo == VocePrivacy::Tipo::recenti) r.push_back(casa + "/" + fileRecentiLinux);
    return r;
}

bool dentroUnLuogo(const std::string& percorso, const std::vector<std::string>& luoghi) {
    for (const std::string& l : luoghi)
        if (l.ends_with('/') ? percorso.starts_with(l) && percorso.size() > l.size() : percorso == l) return true;
    return false;
}

// The components below the home; nothing when one is empty, "." or "..".
std::optional<std::vector<std::string>> componenti(const std::string& percorso, const std::string& casa) {
    std::vector<std::string> c;
    std::size_t inizio = casa.size() + 1;
    while (inizio <= percorso.size()) {
        const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
        std::string parte = percorso.substr(inizio, fine - inizio);
        if (parte.empty() || parte == "." || parte == "..") return std::nullopt;
        c.push_back(std::move(parte));
        inizio = fine + 1;
    }
    if (c.empty()) return std::nullopt;
    return c;
}

struct Cartella {
    int fd = -1;
    ~Cartella() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens the parent of the entry, link-free below the home, and looks at the entry.
Esame raggiungi(const std::string& casa, const std::vector<std::string>& parti, Cartella& genitore) {
    genitore.fd = ::open(casa.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (genitore.fd < 0) return Esame::rifiutato;
    for (std::size_t i = 0; i + 1 < parti.size(); ++i) {
        const int sotto =
            ::openat(genitore.fd, parti[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (sotto < 0) return errno == ENOENT ? Esame::sparito : Esame::rifiutato;
        ::close(genitore.fd);
        genitore.fd = sotto;
    }
    struct stat st{};
    if (::fstatat(genitore.fd, parti.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Esame::sparito : Esame::rifiutato;
    return S_ISLNK(st.st_mode) ? Esame::rifiutato : Esame::daTogliere;
}

struct Conto {
    int tolti = 0;
    int rifiutati = 0;
    std::int64_t byte = 0;
};

void togliPercorso(const std::string& p, const std::string& casa, const std::vector<std::string>& luoghi, Conto& c) {
    const auto parti = componenti(p, casa);
    if (!parti || !dentroUnLuogo(p, luoghi) || percorsoIntoccabile(p)) {
        ++c.rifiutati;
        return;
    }
    Cartella genitore;
    switch (raggiungi(casa, *parti, genitore)) {
        case Esame::sparito: return;
        case Esame::rifiutato: ++c.rifiutati; return;
        case Esame::daTogliere: break;
    }
    // Counted by the removal as each entry goes, so a trace half removed, or
    // one that grew since it was read, frees what actually went.
    if (rimuoviVoceIn(genitore.fd, parti->back(), c.byte)) ++c.tolti;
    else ++c.rifiutati;
}

}  // namespace

Esito togli(const std::vector<VocePrivacy>& voci, const std::string& casa, const BrowserAperto& aperto) {
    Esito e;
    bool recenti = false;
    for (const VocePrivacy& v : voci) {
        recenti = recenti || v.tipo == VocePrivacy::Tipo::recenti;
        const std::string gt = v.gruppo + " · " + v.titolo;
        if (v.bundle && aperto && aperto(*v.bundle)) {
            e.saltate.push_back(gt + ": " + v.gruppo + eApertoNonToccato);
            continue;
        }
        const auto luoghi = luoghiPermessi(v, casa);
        Conto c;
        for (const std::string& p : v.percorsi) togliPercorso(p, casa, luoghi, c);
        // One line per trace: never a done line beside a skipped one for the same trace.
        const bool via = c.tolti > 0 || c.byte > 0;
        e.byte += c.byte;
        if (via && c.rifiutati > 0)
            e.inParte.push_back(gt + " · " + testoByte(c.byte) + toltoInParte + std::to_string(c.rifiutati) +
                                secondoNumero(c.rifiutati, fileNonTolto, fileNonTolti));
        else if (via) e.fatte.push_back(gt + " · " + testoByte(c.byte) + toltoPerSempre);
        else if (c.rifiutati > 0)
            e.saltate.push_back(gt + ": " + std::to_string(c.rifiutati) + secondoNumero(c.rifiutati, fileNonTolto, fileNonTolti));
    }
    // The lists of recent items are cached by their daemon; it rereads them when restarted.
    if (recenti && casa == Luoghi::diQuestoProcesso().casa.string())
        (void)eseguiComando("/usr/bin/killall", {"sharedfilelistd"});
    return e;
}

Esito lavoroDiPulizia(const std::vector<VocePrivacy>& voci, const BrowserAperto& aperto) {
    Esito e = togli(voci, luoghi().casa.string(), aperto);
    std::vector<std::string> righe = e.fatte;
    righe.insert(righe.end(), e.inParte.begin(), e.inParte.end());
    for (const std::string& s : e.saltate) righe.push_back("SALTATO: " + s);
    scriviNelRegistro("Privacy", righe);
    return e;
}

}  // namespace velto::Privacy
