#include "piattaforma/ProtezioniSistema.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Montaggi.h"
#include "piattaforma/Processo.h"

namespace fs = std::filesystem;

namespace velto {

namespace {

// A tool that hangs is cut after this long; what it printed is not believed.
constexpr std::chrono::milliseconds limiteStrumento{5000};
constexpr std::size_t massimoUscitaByte = 1 << 20;
// Device chains deeper than this are not followed (and a loop ends).
constexpr int profonditaCatena = 8;

std::string leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool contieneParola(const std::string& testo, const std::string& parola) {
    std::istringstream in(testo);
    std::string w;
    while (in >> w) {
        std::size_t inizio = 0;
        while (inizio <= w.size()) {
            const std::size_t fine = std::min(w.find(',', inizio), w.size());
            if (w.substr(inizio, fine - inizio) == parola) return true;
            inizio = fine + 1;
        }
    }
    return false;
}

std::string eseguiStrumento(const std::string& assoluto, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(assoluto);
    r.argomenti = std::move(argomenti);
    r.limite = limiteStrumento;
    r.massimoByte = massimoUscitaByte;
    r.ambiente = std::vector<std::string>{"LC_ALL=C", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    const EsitoProcesso e = eseguiProcesso(r);
    if (!e.avviato || e.scaduto) return {};
    return e.uscita;
}

bool dmCrypt(const fs::path& blocchi, const std::string& nome, int profondita) {
    if (nome.empty() || nome.find('/') != std::string::npos || profondita > profonditaCatena) return false;
    const fs::path dispositivo = blocchi / nome;
    if (leggi(dispositivo / "dm/uuid").starts_with("CRYPT-")) return true;
    std::error_code ec;
    for (fs::directory_iterator it(dispositivo / "slaves", ec), fine; !ec && it != fine; it.increment(ec))
        if (dmCrypt(blocchi, it->path().filename().string(), profondita + 1)) return true;
    return false;
}

// The mount that holds `casa`: the longest mount point above it.
std::optional<Montaggio> montaggioDi(const fs::path& casa) {
    std::error_code ec;
    const fs::path vera = fs::weakly_canonical(casa, ec);
    const std::string percorso = (ec ? casa : vera).string();
    std::optional<Montaggio> migliore;
    for (const Montaggio& m : montaggi()) {
        const std::string& p = m.punto;
        const bool sopra = p == "/" || percorso == p || percorso.starts_with(p + "/");
        if (sopra && (!migliore || p.size() >= migliore->punto.size())) migliore = m;
    }
    return migliore;
}

}  // namespace

StatoProtezione protezioneDiSistema(const fs::path& radice) {
    const std::string moduli = leggi(radice / "sys/kernel/security/lsm");
    const bool apparmorAcceso = leggi(radice / "sys/module/apparmor/parameters/enabled").starts_with("Y");
    if (apparmorAcceso && (moduli.empty() || contieneParola(moduli, "apparmor"))) {
        // The profile list is root's to read; where it can be read, one profile must enforce.
        std::ifstream profili(radice / "sys/kernel/security/apparmor/profiles");
        if (!profili) return {true, "AppArmor"};
        std::string riga;
        while (std::getline(profili, riga))
            if (riga.ends_with("(enforce)")) return {true, "AppArmor"};
        return {false, "AppArmor"};
    }
    if (leggi(radice / "sys/fs/selinux/enforce").starts_with("1")) return {true, "SELinux"};
    return {};
}

StatoProtezione cifraturaDellaCasa(const fs::path& radice, const fs::path& casa) {
    const auto m = montaggioDi(casa);
    if (!m || !m->sorgente.starts_with("/dev/")) return {};
    // /dev/mapper/<name> links to the dm-N node whose chain /sys/class/block describes.
    std::error_code ec;
    const fs::path nodo = radice / fs::path(m->sorgente).relative_path();
    fs::path vero = fs::canonical(nodo, ec);
    if (ec) vero = nodo;
    if (dmCrypt(radice / "sys/class/block", vero.filename().string(), 0)) return {true, "LUKS"};
    return {};
}

bool regoleNftFermanoIngresso(const std::string& uscita) {
    std::istringstream in(uscita);
    std::string riga;
    while (std::getline(in, riga))
        if (riga.find("hook input") != std::string::npos && riga.find("policy drop") != std::string::npos) return true;
    return false;
}

bool ufwAttivo(const std::string& uscita, const std::string& configurazione) {
    if (uscita.find("Status: active") != std::string::npos) return true;
    // `ufw status` is root's; its own switch says whether it comes up at start.
    std::istringstream in(configurazione);
    std::string riga;
    while (std::getline(in, riga))
        if (riga == "ENABLED=yes") return true;
    return false;
}

StatoProtezione protezioneDiSistema() { return protezioneDiSistema(luoghi().radice); }

StatoProtezione cifraturaDellaCasa() { return cifraturaDellaCasa(luoghi().radice, luoghi().casa); }

StatoProtezione filtroInIngresso() {
    if (regoleNftFermanoIngresso(eseguiStrumento("/usr/sbin/nft", {"list", "ruleset"}))) return {true, "nftables"};
    const fs::path ufw = luoghi().diSistema("/usr/sbin/ufw");
    std::error_code ec;
    if (fs::exists(ufw, ec) &&
        ufwAttivo(eseguiStrumento("/usr/sbin/ufw", {"status"}), leggi(luoghi().diSistema("/etc/ufw/ufw.conf"))))
        return {true, "ufw"};
    const std::string stato = eseguiStrumento("/usr/bin/firewall-cmd", {"--state"});
    if (stato.starts_with("running")) return {true, "firewalld"};
    return {};
}

}  // namespace velto
