/*
 * Turns the process table into load and memory per app. A sample walks the processes, assigns each
 * to a group and adds up what it has used since the previous sample. The group is looked up when a
 * process is first seen and then carried along, because finding it may take the executable, the
 * control unit and the list of desktop apps. The tables are changed without a lock, so calls must
 * come one at a time. The first sample after a reset gives memory but no load.
 */
#include "motore/Monitor/Processi.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Processore.h"

namespace velto {

namespace {

// The closing slash asks for something inside the bundle: a path that merely ends in ".app" does
// not match.
constexpr std::string_view segnoBundle = ".app/";
constexpr std::string_view supportoApp = "/Library/Application Support/";
constexpr std::string_view cacheApp = "/Library/Caches/";

// Monotonic time, so setting the system clock does not distort the interval between two samples.
std::uint64_t nanoDallAvvio() {
    const auto d = orologio().monotono().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

// "\x2d" and the like, as systemd writes characters that a unit name cannot hold.
std::string senzaEscapeSystemd(std::string_view testo) {
    std::string r;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // The bound guarantees four characters to read. "\x2d" becomes "-"; a cut or malformed
        // sequence is copied as it stands.
        if (testo[i] == '\\' && i + 3 < testo.size() && testo[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(testo[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(testo[i + 3]))) {
            r += static_cast<char>(std::stoi(std::string(testo.substr(i + 2, 2)), nullptr, 16));
            // Three here and one from the loop step over the four characters.
            i += 3;
        } else {
            r += testo[i];
        }
    }
    return r;
}

// Per group, during one reading.
struct TotaleGruppo {
    Processi::Gruppo gruppo;
    double tempoNano = 0;
    std::uint64_t memoria = 0;
    double energiaNano = 0;
};

}  // namespace

bool dentroDatiDiApp(const std::string& percorso) {
    return percorso.find(supportoApp) != std::string::npos || percorso.find(cacheApp) != std::string::npos;
}

// Cuts at the first match, so a helper nested in another bundle counts for the outer one:
// "/Applications/A.app/Contents/B.app/x" gives "/Applications/A.app".
std::optional<std::string> bundleDelPercorso(const std::string& percorso) {
    const auto at = percorso.find(segnoBundle);
    if (at == std::string::npos) return std::nullopt;
    return percorso.substr(0, at) + ".app";
}

// Takes the first folder under the support directory as the owner's name: ".../Application
// Support/Foo/Bar.app" becomes "/Applications/Foo.app" if that exists, otherwise the bundle
// itself. A bundle found only under the caches comes back unchanged.
std::string appProprietaria(const std::string& bundle) {
    const auto at = bundle.find(supportoApp);
    if (at == std::string::npos) return bundle;
    const std::string resto = bundle.substr(at + supportoApp.size());
    std::size_t i = 0;
    while (i < resto.size() && resto[i] == '/') ++i;
    const std::string primo = resto.substr(i, resto.find('/', i) - i);
    if (primo.empty()) return bundle;
    const std::string candidata = luoghi().diSistema("/Applications/" + primo + ".app").string();
    // With an error code, a path that cannot be examined counts as absent instead of throwing in
    // the middle of a sample.
    std::error_code e;
    return std::filesystem::exists(candidata, e) ? candidata : bundle;
}

// "app-gnome-org.example.Note-4242.scope" loses its prefix, suffix and number, then yields
// "gnome-org.example.Note" and "org.example.Note". A service loses what follows its last "@"
// instead. Units of other shapes give no candidates.
std::vector<std::string> idDaUnitaApp(const std::string& unita) {
    std::string_view u(unita);
    if (!u.starts_with("app-")) return {};
    u.remove_prefix(4);
    if (u.ends_with(".scope")) {
        u.remove_suffix(6);
        const auto trattino = u.rfind('-');   // the scope's own number
        if (trattino == std::string_view::npos) return {};
        u = u.substr(0, trattino);
    } else if (u.ends_with(".service")) {
        u.remove_suffix(8);
        if (const auto chiocciola = u.rfind('@'); chiocciola != std::string_view::npos) u = u.substr(0, chiocciola);
    } else {
        return {};
    }
    // Before the id may come the launcher ("gnome", "flatpak", "dbus-:1.2"):
    // every tail after an unescaped "-" is a candidate, the longest first.
    std::vector<std::string> r;
    // Splits the raw text and decodes each piece afterwards, so an escaped hyphen does not count
    // as a separator: "my\x2dapp" yields just "my-app".
    for (std::size_t inizio = 0; inizio < u.size();) {
        r.push_back(senzaEscapeSystemd(u.substr(inizio)));
        const auto trattino = u.find('-', inizio);
        if (trattino == std::string_view::npos) break;
        inizio = trattino + 1;
    }
    return r;
}

Processi::Processi(FontiProcessi fonti) : fonti_(std::move(fonti)) {
    // A core count of zero or less means that the machine is asked for its own.
    core_ = fonti_.core > 0 ? fonti_.core : static_cast<double>(coreAttivi());
    const TabellaProcessi tabella = fonti_.tabella;
    // The function holds its own copy of the table and does not refer back to this object.
    responsabile_ = [tabella](int pid) { return tabella.unitaDiControllo(pid); };
}

// Forgetting the processes also makes their groups be looked up again, while the names and the
// desktop apps already read are kept. A zero instant means that there is no earlier sample to
// measure from.
void Processi::ricomincia() {
    visti_.clear();
    istantePrima_ = 0;
}

const std::vector<AppDesktop>& Processi::appDesktop() {
    // Read when first needed and then reused, since the lookup may go through the list for many
    // processes.
    if (!app_) app_ = fonti_.app ? fonti_.app() : leggiAppDesktop();
    return *app_;
}

std::optional<Processi::Gruppo> Processi::gruppoDiAppDesktop(const AppDesktop& app) {
    if (app.file.empty()) return std::nullopt;
    if (!nomiDesktop_) nomiDesktop_.emplace(appDesktop());
    // The desktop name is stored under the file's path first, so `gruppoDaPercorso` finds it there
    // instead of deriving one from the file name.
    nomiApp_.try_emplace(app.file, nomiDesktop_->di(app));
    return gruppoDaPercorso(app.file);
}

Processi::Gruppo Processi::gruppoDaPercorso(const std::string& percorso) {
    // One lookup both finds and reserves the entry; the name is worked out only the first time a
    // path is seen.
    auto [voce, nuova] = nomiApp_.try_emplace(percorso);
    if (nuova) voce->second = nomeDelFileDellApp(percorso);
    return {percorso, voce->second, percorso};
}

// The first step that yields a group wins: the program's bundle (or the
// desktop app whose program it is), the app the desktop started it for, a
// bundle kept in an app's data, and last its name.
Processi::Gruppo Processi::gruppoDelPid(int pid) {
    const auto eseguibile = fonti_.tabella.eseguibile(pid);
    std::optional<std::string> daRicordare;
    if (eseguibile) {
        if (const auto bundle = bundleDelPercorso(*eseguibile)) {
            if (!dentroDatiDiApp(*bundle)) return gruppoDaPercorso(*bundle);
            // Held back for now: the control unit may still name the app that the desktop started.
            daRicordare = bundle;
        } else {
            for (const AppDesktop& app : appDesktop())
                if (app.eseguibile == *eseguibile && !app.nascosta)
                    if (auto g = gruppoDiAppDesktop(app)) return *g;
        }
    }
    // The ids come longest first, so a full id is tried before its own tails.
    if (responsabile_)
        if (const auto unita = responsabile_(pid))
            for (const std::string& id : idDaUnitaApp(*unita))
                for (const AppDesktop& app : appDesktop())
                    if (app.id == id || app.flatpak == id)
                        if (auto g = gruppoDiAppDesktop(app)) return *g;
    if (daRicordare) return gruppoDaPercorso(appProprietaria(*daRicordare));

    // The system's processes are known by the kernel's command name; any other
    // is shown by its whole name, never the 15 bytes the kernel keeps of it.
    std::string nome = fonti_.tabella.nome(pid).value_or("");
    if (nome.empty() && eseguibile) nome = std::filesystem::path(*eseguibile).filename().string();
    if (nome.empty()) nome = "Processo " + std::to_string(pid);
    const auto& sistema = nomiDiSistema();
    // The table is searched with the kernel's short name, as in "unattended-upgr", so the whole
    // name is fetched only afterwards. Programs of one job share a key: "pipewire" and
    // "wireplumber" both land in "sistema:Audio". The prefixes keep these keys apart from the path
    // keys.
    if (const auto it = sistema.find(nome); it != sistema.end()) return {"sistema:" + it->second, it->second, std::nullopt};
    if (auto intero = fonti_.tabella.nomeIntero(pid)) nome = std::move(*intero);
    return {"processo:" + nome, nome, std::nullopt};
}

// Processor time and energy count only for a process seen at the previous
// reading with the same launch time (a reused id is a new process), and only
// when the counter did not go back. Kernel threads are the system's share,
// not a group's.
CampioneProcessi Processi::campiona() {
    const std::uint64_t adesso = fonti_.adessoNano ? fonti_.adessoNano() : nanoDallAvvio();
    // Zero on the first sample, or if the clock has not moved; the load then stays at zero instead
    // of being divided by nothing.
    const std::uint64_t intervallo = istantePrima_ != 0 && adesso > istantePrima_ ? adesso - istantePrima_ : 0;
    istantePrima_ = adesso;
    const auto elenco = fonti_.tabella.elenco();
    if (!elenco || elenco->empty()) return {};

    std::unordered_map<int, Visto> nuovi;
    nuovi.reserve(elenco->size());
    std::map<std::string, std::vector<int>> perGruppo;
    std::map<std::string, TotaleGruppo> totali;
    for (const int pid : *elenco) {
        if (pid <= 0) continue;
        const auto u = fonti_.tabella.utilizzo(pid);
        // A process may end between the listing and this reading, and is then skipped.
        if (!u || u->delKernel) continue;
        const auto vecchio = visti_.find(pid);
        const Visto* prima = vecchio != visti_.end() && vecchio->second.avvio == u->avvio ? &vecchio->second : nullptr;
        Visto v{u->avvio, u->tempoNano, 0, prima ? prima->gruppo : gruppoDelPid(pid)};
        perGruppo[v.gruppo.chiave].push_back(pid);
        auto [totale, nuovo] = totali.try_emplace(v.gruppo.chiave);
        if (nuovo) totale->second.gruppo = v.gruppo;
        if (prima) {
            if (v.tempo >= prima->tempo) totale->second.tempoNano += static_cast<double>(v.tempo - prima->tempo) * unitaInNano_;
            if (v.energia >= prima->energia) totale->second.energiaNano += static_cast<double>(v.energia - prima->energia);
        }
        // Memory is a present amount, not a difference, so a process seen for the first time
        // counts too.
        totale->second.memoria += u->memoria;
        nuovi.emplace(pid, std::move(v));
    }
    // Replacing the whole table drops the processes that have ended.
    visti_ = std::move(nuovi);
    pidPerGruppo_ = std::move(perGruppo);

    CampioneProcessi r;
    // Processor time available on all cores: 8 cores over 2 seconds give 16, so a group that used
    // 4 seconds shows 25 percent of the whole machine.
    const double capacita = core_ * static_cast<double>(intervallo);
    for (auto& [chiave, t] : totali) {
        VoceApp voce{chiave, t.gruppo.nome, t.gruppo.percorso, 0, t.memoria, 0};
        if (capacita > 0) voce.cpu = std::min(100.0, t.tempoNano / capacita * 100.0);
        if (intervallo > 0) voce.watt = t.energiaNano / static_cast<double>(intervallo);
        // Adds the capped figures, so the total agrees with the entries it is shown beside.
        r.totale += voce.cpu;
        r.voci.push_back(std::move(voce));
    }
    return r;
}

}  // namespace velto
