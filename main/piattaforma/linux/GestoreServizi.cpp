/*
 * Asks systemd through the systemctl command and learns from dpkg's files which package owns what.
 * esegui is the one place that starts systemctl; the functions that take its output only parse
 * text, and the ones that put unit names on a command line have checked them with
 * nomeUnitaServizio or nomeScopeApp first. The rest sorts out the names of units, where an
 * instance, its template and its aliases stand for the same service, and finds the units of the
 * base system and the packages of given files.
 */
#include "piattaforma/GestoreServizi.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <fstream>

#include <unistd.h>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

constexpr const char* systemctl = "/usr/bin/systemctl";
// A manager that does not answer in this time is taken as silent.
constexpr auto attesaSystemctl = std::chrono::milliseconds(20000);
// systemctl's own listings of a few hundred units are tens of kilobytes.
constexpr std::size_t massimoUscitaByte = 4 * 1024 * 1024;
constexpr std::size_t massimoNomeUnita = 255;
// The manager's weights run from 1 to 10000.
constexpr std::uint64_t pesoMassimo = 10000;
constexpr std::string_view suffissoServizio = ".service";

// The folders where packages put unit files, as dpkg lists them.
constexpr std::string_view cartelleUnita[] = {"/lib/systemd/system/", "/lib/systemd/user/", "/etc/systemd/system/",
                                              "/etc/systemd/user/"};

std::vector<std::string> parole(std::string_view riga) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < riga.size()) {
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) ++i;
        const std::size_t inizio = i;
        while (i < riga.size() && riga[i] != ' ' && riga[i] != '\t') ++i;
        if (i > inizio) r.emplace_back(riga.substr(inizio, i - inizio));
    }
    return r;
}

// Empty lines are kept, since they close a block in the output of systemctl show; a text ending in
// a newline gives one more, empty line. The views point into testo, which must outlive them.
std::vector<std::string_view> righe(std::string_view testo) {
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i <= testo.size()) {
        const std::size_t fine = std::min(testo.find('\n', i), testo.size());
        r.push_back(testo.substr(i, fine - i));
        i = fine + 1;
    }
    return r;
}

std::string esegui(AmbitoServizi ambito, std::vector<std::string> argomenti, bool* riuscito = nullptr) {
    RichiestaProcesso r;
    r.nomeZero = systemctl;
    r.eseguibile = luoghi().diSistema(systemctl);
    // Goes first because after the "--" of a list it would be taken for a unit name.
    if (ambito == AmbitoServizi::utente) argomenti.insert(argomenti.begin(), "--user");
    r.argomenti = std::move(argomenti);
    r.limite = attesaSystemctl;
    r.massimoByte = massimoUscitaByte;
    const EsitoProcesso e = eseguiProcesso(r);
    if (riuscito) *riuscito = e.avviato && !e.segnale && !e.scaduto && e.stato == 0;
    // Parsers find no unit name in this text and give an empty result; cambiaUnitaUtente hands it
    // on as the reason.
    if (!e.avviato) return "systemctl non si avvia";
    return e.uscita;
}

// "/usr/lib/x" and "/lib/x" are one file on a merged /usr; compare them as one.
std::string senzaUsr(std::string percorso) {
    for (std::string_view p : {"/usr/lib/", "/usr/bin/", "/usr/sbin/"})
        if (percorso.starts_with(p)) return percorso.substr(4);
    return percorso;
}

struct Pacchetto {
    std::string nome;
    std::string architettura;
    std::string priorita;
    bool installato = false;
};

// A paragraph of the status file is one package and a blank line ends it. The package is stored at
// its end, so the order of the fields does not matter.
std::vector<Pacchetto> pacchettiInstallati(const fs::path& dpkg) {
    std::vector<Pacchetto> r;
    std::ifstream in(dpkg / "status");
    Pacchetto p;
    std::string riga;
    const auto chiudi = [&] {
        // A removed package can stay in the file with its configuration, and its status does not
        // end in " installed"; the space in that text also keeps "not-installed" out.
        if (p.installato && !p.nome.empty()) r.push_back(p);
        p = {};
    };
    while (std::getline(in, riga)) {
        if (riga.empty()) chiudi();
        else if (riga.starts_with("Package: ")) p.nome = riga.substr(9);
        else if (riga.starts_with("Architecture: ")) p.architettura = riga.substr(14);
        else if (riga.starts_with("Priority: ")) p.priorita = riga.substr(10);
        else if (riga.starts_with("Status: ")) p.installato = riga.ends_with(" installed");
    }
    chiudi();
    return r;
}

// The files of one package: info/<name>:<arch>.list for a multi-arch one, else info/<name>.list.
std::ifstream fileDelPacchetto(const fs::path& dpkg, const Pacchetto& p) {
    std::ifstream in(dpkg / "info" / (p.nome + ":" + p.architettura + ".list"));
    // Reopened in place: GCC 12 under the sanitizers misreads a stream's move assignment as an overflow.
    if (!in) {
        in.clear();
        in.open(dpkg / "info" / (p.nome + ".list"));
    }
    return in;
}

}  // namespace

namespace {

bool nomeUnita(std::string_view nome, std::string_view suffisso) {
    if (nome.size() <= suffisso.size() || nome.size() > massimoNomeUnita || !nome.ends_with(suffisso)) return false;
    if (nome.front() == '-' || nome.front() == '.' || nome.front() == '@') return false;
    const std::string_view corpo = nome.substr(0, nome.size() - suffisso.size());
    int chiocciole = 0;
    for (const char c : corpo) {
        const auto u = static_cast<unsigned char>(c);
        const bool lettera = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (c == '@') ++chiocciole;
        else if (!lettera && c != ':' && c != '_' && c != '.' && c != '-' && c != '\\') return false;
    }
    return chiocciole <= 1;
}

}  // namespace

bool nomeUnitaServizio(std::string_view nome) { return nomeUnita(nome, suffissoServizio); }

// The prefix keeps other scopes out, such as "init.scope", so their weights are neither read nor
// changed here.
bool nomeScopeApp(std::string_view nome) { return nome.starts_with("app-") && nomeUnita(nome, ".scope"); }

std::map<std::string, std::string> leggiStatiFile(std::string_view uscita) {
    std::map<std::string, std::string> r;
    for (const auto riga : righe(uscita)) {
        const auto p = parole(riga);
        // The name test also drops warnings and other lines mixed into the output; "x.service
        // enabled enabled" is stored as x.service with the state enabled.
        if (p.size() >= 2 && nomeUnitaServizio(p[0]) && eUtf8Valido(p[1])) r[p[0]] = p[1];
    }
    return r;
}

std::vector<std::string> leggiNomiUnita(std::string_view uscita) {
    std::vector<std::string> r;
    for (const auto riga : righe(uscita)) {
        const auto p = parole(riga);
        if (!p.empty() && nomeUnitaServizio(p[0])) r.push_back(p[0]);
    }
    return r;
}

std::map<std::string, std::int32_t> leggiPidPrincipali(std::string_view uscita) {
    std::map<std::string, std::int32_t> r;
    std::string id;
    std::int32_t pid = 0;
    const auto chiudi = [&] {
        // A unit without a main process reports 0 and is left out; id and pid are then cleared so
        // that a block with one of the two lines missing takes nothing from the one before.
        if (nomeUnitaServizio(id) && pid > 0) r[id] = pid;
        id.clear();
        pid = 0;
    };
    for (const auto riga : righe(uscita)) {
        if (riga.empty()) chiudi();
        else if (riga.starts_with("Id=")) id = std::string(riga.substr(3));
        else if (riga.starts_with("MainPID=")) {
            const auto valore = riga.substr(8);
            std::int32_t n = 0;
            const auto [fine, errore] = std::from_chars(valore.data(), valore.data() + valore.size(), n);
            pid = errore == std::errc() && fine == valore.data() + valore.size() ? n : 0;
        }
    }
    chiudi();
    return r;
}

// systemctl show prints a property even when it is empty, so a unit counts as started on demand
// only when TriggeredBy or BusName has something after the equals sign.
std::set<std::string> leggiAvviiARichiesta(std::string_view uscita) {
    std::set<std::string> r;
    std::string id;
    bool aRichiesta = false;
    const auto chiudi = [&] {
        if (nomeUnitaServizio(id) && aRichiesta) r.insert(id);
        id.clear();
        aRichiesta = false;
    };
    for (const auto riga : righe(uscita)) {
        if (riga.empty()) chiudi();
        else if (riga.starts_with("Id=")) id = std::string(riga.substr(3));
        else if ((riga.starts_with("TriggeredBy=") || riga.starts_with("BusName=")) &&
                 riga.find_first_not_of(' ', riga.find('=') + 1) != std::string_view::npos)
            aRichiesta = true;
    }
    chiudi();
    return r;
}

std::set<std::string> unitaAvviateARichiesta(AmbitoServizi ambito, const std::vector<std::string>& unita) {
    std::vector<std::string> mostra{"show", "--property=TriggeredBy", "--property=BusName", "--property=Id", "--"};
    for (const auto& u : unita)
        if (nomeUnitaServizio(u)) mostra.push_back(u);
    // 5 is the number of fixed arguments above and must change with them. With no unit added,
    // systemctl show would describe the manager itself.
    if (mostra.size() == 5) return {};
    return leggiAvviiARichiesta(esegui(ambito, mostra));
}

LetturaGestore leggiGestoreServizi(AmbitoServizi ambito) {
    LetturaGestore l;
    l.statiFile = leggiStatiFile(
        esegui(ambito, {"list-unit-files", "--type=service", "--no-legend", "--no-pager", "--plain"}));
    const auto inCorso = leggiNomiUnita(esegui(
        ambito, {"list-units", "--type=service", "--state=running", "--no-legend", "--no-pager", "--plain"}));
    if (inCorso.empty()) return l;
    std::vector<std::string> mostra{"show", "--property=Id", "--property=MainPID", "--"};
    mostra.insert(mostra.end(), inCorso.begin(), inCorso.end());
    l.pid = leggiPidPrincipali(esegui(ambito, mostra));
    return l;
}

std::optional<std::string> cambiaUnitaUtente(const std::string& unita, bool accendi) {
    if (!nomeUnitaServizio(unita)) return "nome di servizio non valido: " + nomeSenzaEquivoci(unita);
    bool riuscito = false;
    // With --now the unit is also started or stopped at once, not just set for the next login.
    const std::string uscita =
        esegui(AmbitoServizi::utente, {accendi ? "enable" : "disable", "--now", "--", unita}, &riuscito);
    if (riuscito) return std::nullopt;
    // The output becomes a message: its bytes are repaired first, and the final newline is cut
    // before senzaACapo sees it.
    std::string testo = riparaUtf8(uscita);
    while (!testo.empty() && std::isspace(static_cast<unsigned char>(testo.back()))) testo.pop_back();
    testo = senzaACapo(testo);
    return testo.empty() ? std::string("systemctl non ce l'ha fatta") : testo;
}

std::optional<std::string> scopeDaGruppo(std::string_view percorso, std::uint32_t uid) {
    const std::string gestore = "/user@" + std::to_string(uid) + ".service/";
    const auto dove = percorso.find(gestore);
    const auto barra = percorso.rfind('/');
    if (dove == std::string_view::npos || barra == std::string_view::npos || barra < dove + gestore.size() - 1)
        return std::nullopt;
    const std::string_view ultimo = percorso.substr(barra + 1);
    if (!nomeScopeApp(ultimo)) return std::nullopt;
    return std::string(ultimo);
}

std::optional<std::string> scopeDelProcesso(const TabellaProcessi& tabella, int pid) {
    const auto gruppo = tabella.gruppoDiControllo(pid);
    if (!gruppo || !tabella.dellUtente(pid)) return std::nullopt;
    return scopeDaGruppo(*gruppo, ::getuid());
}

std::optional<PesiScope> leggiPesiDaUscita(std::string_view uscita) {
    // An unset weight reads "[not set]" (older managers: the largest 64-bit number).
    const auto peso = [](std::string_view v) -> std::optional<std::uint64_t> {
        std::uint64_t n = 0;
        const auto [fine, errore] = std::from_chars(v.data(), v.data() + v.size(), n);
        // "[not set]" fails to parse and 18446744073709551615 parses but is above pesoMassimo, so
        // both come out as no weight.
        if (errore != std::errc() || fine != v.data() + v.size() || n < 1 || n > pesoMassimo) return std::nullopt;
        return n;
    };
    PesiScope p;
    bool attiva = false;
    for (const auto riga : righe(uscita)) {
        const auto uguale = riga.find('=');
        if (uguale == std::string_view::npos) continue;
        const auto chiave = riga.substr(0, uguale), valore = riga.substr(uguale + 1);
        if (chiave == "ActiveState") attiva = valore == "active";
        else if (chiave == "CPUWeight") p.cpu = peso(valore);
        else if (chiave == "IOWeight") p.io = peso(valore);
    }
    // systemctl show succeeds for a unit it does not know as well, so the state is what tells a
    // live scope; an active one with no weights set still gives a result, with both empty.
    if (!attiva) return std::nullopt;
    return p;
}

std::optional<PesiScope> leggiPesiScope(const std::string& unita) {
    if (!nomeScopeApp(unita)) return std::nullopt;
    bool riuscito = false;
    const std::string uscita = esegui(AmbitoServizi::utente,
                                      {"show", "--property=ActiveState", "--property=CPUWeight", "--property=IOWeight",
                                       "--", unita},
                                      &riuscito);
    if (!riuscito) return std::nullopt;
    return leggiPesiDaUscita(uscita);
}

bool impostaPesiScope(const std::string& unita, const PesiScope& pesi) {
    if (!nomeScopeApp(unita)) return false;
    // An absent weight is sent as "CPUWeight=" with nothing after it, which resets it, so weights
    // read earlier by leggiPesiScope can be put back as they were.
    const auto valore = [](const std::optional<std::uint64_t>& p) { return p ? std::to_string(*p) : std::string(); };
    bool riuscito = false;
    esegui(AmbitoServizi::utente,
           {"set-property", "--runtime", "--", unita, "CPUWeight=" + valore(pesi.cpu), "IOWeight=" + valore(pesi.io)},
           &riuscito);
    return riuscito;
}

namespace {

// Where the manager looks for unit files, as written on the disk of `radice`.
constexpr std::string_view cartelleCercate[] = {"etc/systemd/system", "run/systemd/system", "lib/systemd/system",
                                                "usr/lib/systemd/system"};
// A unit file is a few kilobytes; past this it is not one.
constexpr std::uintmax_t massimoFileUnitaByte = 256 * 1024;
// Links of links: the manager itself gives up long before this.
constexpr int passiAliasMassimi = 8;

// The `Alias=` names of a unit file, read only when it is a regular file.
std::vector<std::string> aliasDelFile(const fs::path& file) {
    std::error_code ec;
    const auto stato = fs::status(file, ec);
    // When file_size fails it returns the largest value, which is over the limit too, so the file
    // is skipped.
    if (ec || !fs::is_regular_file(stato) || fs::file_size(file, ec) > massimoFileUnitaByte) return {};
    std::ifstream in(file);
    std::vector<std::string> r;
    for (std::string riga; std::getline(in, riga);) {
        if (!riga.starts_with("Alias=")) continue;
        for (auto& nome : parole(riga.substr(6)))
            if (nomeUnitaServizio(nome)) r.push_back(std::move(nome));
    }
    return r;
}

// "a@b.service" → "a@.service"; nothing for a name that is not an instance.
std::optional<std::string> modelloDi(const std::string& nome) {
    const auto chiocciola = nome.find('@');
    if (chiocciola == std::string::npos || nome.ends_with("@" + std::string(suffissoServizio))) return std::nullopt;
    return nome.substr(0, chiocciola + 1) + std::string(suffissoServizio);
}

// The name a link in the unit folders points at, when it is one.
std::optional<std::string> destinazioneAlias(const std::string& nome, const fs::path& radice) {
    for (const auto cartella : cartelleCercate) {
        std::error_code ec;
        const fs::path voce = radice / cartella / nome;
        if (!fs::is_symlink(fs::symlink_status(voce, ec))) continue;
        const std::string destinazione = fs::read_symlink(voce, ec).filename().string();
        // A masked unit is a link to /dev/null: "null" is no service name, so the search goes on
        // in the next folder. A link to the same name elsewhere is no alias either.
        if (!ec && nomeUnitaServizio(destinazione) && destinazione != nome) return destinazione;
    }
    return std::nullopt;
}

}  // namespace

std::set<std::string> unitaDelSistemaDiBase(const fs::path& radice) {
    const fs::path dpkg = radice / "var/lib/dpkg";
    std::set<std::string> r;
    for (const Pacchetto& p : pacchettiInstallati(dpkg)) {
        if (p.priorita != "required" && p.priorita != "important" && p.priorita != "standard") continue;
        auto in = fileDelPacchetto(dpkg, p);
        std::string riga;
        while (std::getline(in, riga)) {
            const std::string file = senzaUsr(riga);
            for (const auto cartella : cartelleUnita) {
                if (!file.starts_with(cartella)) continue;
                const std::string nome = file.substr(cartella.size());
                // A slash left in the name means a subfolder, such as the "x.service.d" of a
                // drop-in, not a unit.
                if (nome.find('/') != std::string::npos || !nomeUnitaServizio(nome)) continue;
                r.insert(nome);
                // substr(1) drops the leading slash; joined with an absolute path, radice would be
                // thrown away.
                for (auto& alias : aliasDelFile(radice / riga.substr(1))) r.insert(std::move(alias));
            }
        }
    }
    return r;
}

std::vector<std::string> unitaRappresentate(const std::string& nome, const fs::path& radice) {
    std::vector<std::string> r;
    std::string attuale = nome;
    for (int passo = 0; passo < passiAliasMassimi; ++passo) {
        // Links can form a ring: a to b and back to a stops here on the third turn, with both
        // names listed once.
        if (std::find(r.begin(), r.end(), attuale) != r.end()) break;
        r.push_back(attuale);
        if (auto modello = modelloDi(attuale)) r.push_back(std::move(*modello));
        auto dopo = destinazioneAlias(attuale, radice);
        if (!dopo) break;
        attuale = std::move(*dopo);
    }
    return r;
}

std::map<std::string, std::string> pacchettiDeiFile(const std::vector<std::string>& percorsi) {
    std::map<std::string, std::vector<std::string>> cercati;   // normalised → as asked
    // Two asked paths can share one normalised form, "/lib/x" and "/usr/lib/x", so each key keeps
    // them all and the result answers under the asked spelling. Relative paths get no answer.
    for (const auto& p : percorsi)
        if (p.starts_with("/")) cercati[senzaUsr(p)].push_back(p);
    std::map<std::string, std::string> r;
    if (cercati.empty()) return r;
    const fs::path dpkg = luoghi().diSistema("/var/lib/dpkg");
    for (const Pacchetto& p : pacchettiInstallati(dpkg)) {
        auto in = fileDelPacchetto(dpkg, p);
        std::string riga;
        while (std::getline(in, riga)) {
            const auto it = cercati.find(senzaUsr(riga));
            if (it == cercati.end()) continue;
            // emplace keeps the first package when several list the same file.
            for (const auto& chiesto : it->second) r.emplace(chiesto, p.nome);
        }
        // Once every path has its package the rest of the database need not be read; a path that
        // is relative or given twice keeps the sizes apart, and the loop then runs to its end.
        if (r.size() == percorsi.size()) break;
    }
    return r;
}

}  // namespace velto
