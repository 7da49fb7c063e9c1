/*
 * Builds the surroundings a test runs in: temporary folders, files and shell scripts in them, and
 * a home and system root that replace the process's own places. The same kind of home and root can
 * be handed to the test executable, which runs as a separate process with an environment filtered
 * from the current one. Objects that change global state put the earlier state back in their
 * destructors.
 */
#include "supporto/Fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "piattaforma/Processo.h"

extern char** environ;

namespace velto::prova {
namespace fs = std::filesystem;

CartellaTemporanea::CartellaTemporanea() {
    std::string modello = (fs::temp_directory_path() / "velto-prova-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the template must be a mutable
    // string.
    if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
    percorso_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
    std::error_code ec;
    // Tests make folders unreadable on purpose: give the rights back before removing.
    for (auto it = fs::recursive_directory_iterator(percorso_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only at the next increment, so rights added here still let
        // it descend. Links are left out because changing permissions follows them and could touch
        // a target outside the temporary folder.
        if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(percorso_, ec);
}

void scriviFile(const fs::path& p, const std::string& contenuto) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << contenuto;
}

std::string leggiFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void fileAllocato(const fs::path& p, long long byte) {
    fs::create_directories(p.parent_path());
    const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << p;
    // posix_fallocate returns the error number itself instead of setting errno, hence the
    // comparison with 0.
    ASSERT_EQ(::posix_fallocate(fd, 0, static_cast<off_t>(byte)), 0) << p;
    ::close(fd);
}

void scriviStrumentoFinto(const fs::path& p, const std::string& corpoSh) {
    scriviFile(p, "#!/bin/sh\n" + corpoSh + "\n");
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
}

LuoghiDiProva::LuoghiDiProva() : precedenti_(velto::luoghi()) {
    // Starts from the current places, so whatever is not replaced below keeps its value.
    luoghi_ = precedenti_;
    luoghi_.casa = cartella_ / "casa";
    luoghi_.radice = cartella_ / "radice";
    luoghi_.datiUtente = luoghi_.casa / ".local/share";
    luoghi_.configUtente = luoghi_.casa / ".config";
    luoghi_.cacheUtente = luoghi_.casa / ".cache";
    fs::create_directories(luoghi_.casa);
    fs::create_directories(luoghi_.radice);
    impostaLuoghi(luoghi_);
    // The store's path comes from the places just set, so this must follow the assignments above;
    // the store it replaces is kept for the destructor.
    impostazioniPrecedenti_ = Impostazioni::legaCondivise(luoghi_.preferenze());
}

LuoghiDiProva::~LuoghiDiProva() {
    // Undone in the reverse order of the constructor: the settings store first, then the places.
    Impostazioni::ripristinaCondivise(std::move(impostazioniPrecedenti_));
    impostaLuoghi(precedenti_);
}

RichiestaProcesso richiestaVeltoDiProva(const std::vector<std::string>& argomenti, const fs::path& casa,
                                        const fs::path& radice, std::vector<std::string> ambiente) {
    RichiestaProcesso r;
    r.eseguibile = VELTO_ESEGUIBILE_PROVA;
    r.argomenti = argomenti;
    r.erroreInUscita = false;
    r.limite = std::chrono::seconds(120);
    std::vector<std::string> env;
    // The comparison includes the equals sign, so "LANG=C" in `ambiente` replaces "LANG=it_IT" but
    // leaves "LANGUAGE=it" alone.
    auto sostituita = [&](std::string_view voce) {
        for (const auto& a : ambiente)
            if (const auto uguale = a.find('='); uguale != std::string::npos && voce.starts_with(a.substr(0, uguale + 1)))
                return true;
        return false;
    };
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        // Variables of the session running the tests are dropped here, so the child can't reach
        // the real home, display or XDG folders through them.
        if (voce.starts_with("HOME=") || voce.starts_with("DISPLAY=") || voce.starts_with("WAYLAND_DISPLAY=") ||
            voce.starts_with("QT_QPA_PLATFORM=") || voce.starts_with("VELTO_") || voce.starts_with("XDG_CONFIG_HOME=") ||
            voce.starts_with("XDG_DATA_HOME=") || voce.starts_with("XDG_CACHE_HOME=") || sostituita(voce))
            continue;
        env.emplace_back(voce);
    }
    env.push_back("HOME=" + casa.string());
    env.push_back("VELTO_PROVA_RADICE=" + radice.string());
    // Added after the filter, so a display or XDG folder given by the test still reaches the
    // child.
    env.insert(env.end(), ambiente.begin(), ambiente.end());
    r.ambiente = env;
    return r;
}

EsitoEseguibile eseguiVeltoDiProva(const std::vector<std::string>& argomenti, const fs::path& casa,
                                   const fs::path& radice, std::vector<std::string> ambiente) {
    const EsitoProcesso p = eseguiProcesso(richiestaVeltoDiProva(argomenti, casa, radice, std::move(ambiente)));
    return {p.stato, p.uscita, p.errore};
}

}  // namespace velto::prova
