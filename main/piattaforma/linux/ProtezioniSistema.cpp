#include "piattaforma/ProtezioniSistema.h"

#include <chrono>
#include <optional>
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

// A tool's output and its exit status; nothing when it is not installed, did
// not start, ran out of time or was killed. `intera`: nothing was cut off the
// end (a ruleset larger than the limit tells what it holds, never what it lacks).
struct Uscita {
    int stato = 0;
    std::string testo;
    bool intera = true;
};
std::optional<Uscita> eseguiStrumento(const std::string& assoluto, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(assoluto);
    r.argomenti = std::move(argomenti);
    r.limite = limiteStrumento;
    r.massimoByte = massimoUscitaByte;
    r.ambiente = std::vector<std::string>{"LC_ALL=C", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    std::error_code ec;
    if (!fs::exists(r.eseguibile, ec)) return std::nullopt;
    const EsitoProcesso e = eseguiProcesso(r);
    if (!e.avviato || e.scaduto || e.segnale) return std::nullopt;
    return Uscita{e.stato, e.uscita, !e.troncato};
}

bool cartellaEsiste(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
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
    const std::string apparmor = leggi(radice / "sys/module/apparmor/parameters/enabled");
    const std::string selinux = leggi(radice / "sys/fs/selinux/enforce");
    const bool apparmorAcceso = apparmor.starts_with("Y");
    if (apparmorAcceso && (moduli.empty() || contieneParola(moduli, "apparmor"))) {
        // The profile list is root's to read; where it can be read, one profile must enforce.
        std::ifstream profili(radice / "sys/kernel/security/apparmor/profiles");
        if (!profili) return {true, "AppArmor"};
        std::string riga;
        while (std::getline(profili, riga))
            if (riga.ends_with("(enforce)")) return {true, "AppArmor"};
        return {false, "AppArmor"};
    }
    if (selinux.starts_with("1")) return {true, "SELinux"};
    // The list of the kernel's security modules, or either module's own
    // switch, says what runs; with none of them readable nothing is known.
    if (moduli.empty() && apparmor.empty() && selinux.empty()) return {false, "", false};
    return {};
}

StatoProtezione cifraturaDellaCasa(const fs::path& radice, const fs::path& casa) {
    const auto m = montaggioDi(casa);
    if (!m) return {false, "", false};
    if (m->tipo == "ecryptfs") return {true, "eCryptfs"};
    // A share, a pool or an overlay: its encryption is not in a device chain this reading knows.
    if (!m->sorgente.starts_with("/dev/")) return {false, "", false};
    // /dev/mapper/<name> links to the dm-N node whose chain /sys/class/block describes.
    std::error_code ec;
    const fs::path nodo = radice / fs::path(m->sorgente).relative_path();
    fs::path vero = fs::canonical(nodo, ec);
    if (ec) vero = nodo;
    const fs::path blocchi = radice / "sys/class/block";
    if (!cartellaEsiste(blocchi / vero.filename())) return {false, "", false};
    if (dmCrypt(blocchi, vero.filename().string(), 0)) return {true, "LUKS"};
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

bool ufwSpento(const std::string& configurazione) {
    std::istringstream in(configurazione);
    std::string riga;
    while (std::getline(in, riga))
        if (riga == "ENABLED=no") return true;
    return false;
}

StatoProtezione protezioneDiSistema() { return protezioneDiSistema(luoghi().radice); }

StatoProtezione cifraturaDellaCasa() { return cifraturaDellaCasa(luoghi().radice, luoghi().casa); }

StatoProtezione filtroInIngresso() {
    const auto regole = eseguiStrumento("/usr/sbin/nft", {"list", "ruleset"});
    if (regole && regole->stato == 0 && regoleNftFermanoIngresso(regole->testo)) return {true, "nftables"};
    const bool regoleLette = regole && regole->stato == 0 && regole->intera;
    // nftables' own switch: its service enabled at start, with a ruleset that drops.
    std::error_code ec;
    const bool servizioNft =
        fs::symlink_status(luoghi().diSistema("/etc/systemd/system/sysinit.target.wants/nftables.service"), ec).type() !=
        fs::file_type::not_found;
    if (servizioNft && regoleNftFermanoIngresso(leggi(luoghi().diSistema("/etc/nftables.conf")))) return {true, "nftables"};
    const bool ufw = fs::exists(luoghi().diSistema("/usr/sbin/ufw"), ec);
    const std::string configurazioneUfw = ufw ? leggi(luoghi().diSistema("/etc/ufw/ufw.conf")) : std::string();
    if (ufw) {
        const auto stato = eseguiStrumento("/usr/sbin/ufw", {"status"});
        if (ufwAttivo(stato ? stato->testo : std::string(), configurazioneUfw)) return {true, "ufw"};
    }
    const auto firewalld = eseguiStrumento("/usr/bin/firewall-cmd", {"--state"});
    if (firewalld && firewalld->testo.starts_with("running")) return {true, "firewalld"};
    if (regoleLette) return {false, "nftables"};
    // The switch of the firewall installed here, read and off.
    if (ufw && ufwSpento(configurazioneUfw)) return {false, "ufw"};
    if (firewalld && firewalld->testo.starts_with("not running")) return {false, "firewalld"};
    return {false, regole ? "nftables" : "", false};
}

}  // namespace velto
