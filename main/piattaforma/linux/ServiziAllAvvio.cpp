#include "piattaforma/ServiziAllAvvio.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "piattaforma/AppDesktop.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ParoleTraVirgolette.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Autostart entries and unit files are a few kilobytes; anything larger is not one.
constexpr std::size_t limiteVoceByte = 256 * 1024;
// Where systemd looks for a program named without its folder.
constexpr const char* cartelleProgrammiSystemd[] = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                                    "/usr/bin", "/sbin", "/bin"};

enum class Genere { plist, desktop, unita };

struct Luogo {
    fs::path cartella;
    Genere genere;
    CerchiaAvvio cerchia;
    bool soloAbilitate;   // a package's folder: only what something enables starts by itself
};

std::string senzaEstensione(const std::string& nome, std::size_t lunghezza) {
    return nome.size() >= lunghezza ? nome.substr(0, nome.size() - lunghezza) : nome;
}

// The file names of a folder, sorted; nothing for a missing or unreadable folder.
std::vector<std::string> nomiIn(const fs::path& cartella) {
    std::vector<std::string> nomi;
    std::error_code e;
    for (fs::directory_iterator it(cartella, e); !e && it != fs::directory_iterator(); it.increment(e))
        nomi.push_back(it->path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

bool eseguibile(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

// A program named without its folder, as the system sees it ("/usr/bin/x"),
// found in `cartelle` under the system root; left as it is when not found.
std::string risolviProgramma(const std::string& programma, const std::vector<std::string>& cartelle) {
    if (programma.empty() || programma.find('/') != std::string::npos) return programma;
    for (const auto& c : cartelle)
        if (eseguibile(luoghi().diSistema(c) / programma)) return c + "/" + programma;
    return programma;
}

// The logical lines of a unit file: a line ending in a backslash goes on in the
// next one; comments are dropped.
std::vector<std::string> righeUnita(const std::string& testo) {
    std::vector<std::string> righe;
    std::string corrente;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t fine = std::min(testo.find('\n', i), testo.size());
        std::string riga = testo.substr(i, fine - i);
        i = fine + 1;
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        const auto primo = riga.find_first_not_of(" \t");
        if (corrente.empty() && (primo == std::string::npos || riga[primo] == '#' || riga[primo] == ';')) continue;
        if (!riga.empty() && riga.back() == '\\') {
            riga.back() = ' ';
            corrente += riga;
            continue;
        }
        righe.push_back(corrente + riga);
        corrente.clear();
    }
    if (!corrente.empty()) righe.push_back(corrente);
    return righe;
}

// The specifiers a path of a unit may carry; the others stay as written.
std::string conSpecificatori(const std::string& valore, const std::string& nomeUnita) {
    std::string uscita;
    for (std::size_t i = 0; i < valore.size(); ++i) {
        if (valore[i] != '%' || i + 1 == valore.size()) {
            uscita += valore[i];
            continue;
        }
        const char s = valore[++i];
        if (s == '%') uscita += '%';
        else if (s == 'h') uscita += luoghi().casa.string();
        else if (s == 'n') uscita += nomeUnita;
        else if (s == 'N') uscita += senzaEstensione(nomeUnita, 8);   // ".service"
        else uscita += std::string("%") + s;
    }
    return uscita;
}

std::string chiave(const std::string& riga, std::string* valore) {
    const auto uguale = riga.find('=');
    if (uguale == std::string::npos) return {};
    auto pulisci = [](std::string t) {
        t.erase(0, std::min(t.find_first_not_of(" \t"), t.size()));
        t.erase(std::min(t.find_last_not_of(" \t") + 1, t.size()));
        return t;
    };
    *valore = pulisci(riga.substr(uguale + 1));
    return pulisci(riga.substr(0, uguale));
}

// The unit names that .wants and .requires links of the place start (a linked
// instance enables its template as well).
void aggiungiAbilitate(const fs::path& cartella, std::set<std::string>& abilitate) {
    for (const auto& sotto : nomiIn(cartella)) {
        if (!sotto.ends_with(".wants") && !sotto.ends_with(".requires")) continue;
        for (const auto& nome : nomiIn(cartella / sotto)) {
            abilitate.insert(nome);
            const auto chiocciola = nome.find('@');
            if (chiocciola != std::string::npos) abilitate.insert(nome.substr(0, chiocciola + 1) + ".service");
        }
    }
}

// A link to a unit of another name gives that unit a second name (dbus-org.…
// for the daemon it names): the same service, not one more.
bool alias(const fs::path& file) {
    std::error_code e;
    if (!fs::is_symlink(file, e)) return false;
    const fs::path destinazione = fs::read_symlink(file, e);
    return !e && destinazione.filename() != file.filename() && destinazione.filename() != "null";
}

std::vector<Luogo> luoghiDiAvvio() {
    const auto& l = luoghi();
    using enum CerchiaAvvio;
    return {
        {l.inCasa("Library/LaunchAgents"), Genere::plist, utente, false},
        {l.avvioAutomatico(), Genere::desktop, utente, false},
        {l.inCasa(".config/systemd/user"), Genere::unita, utente, false},
        {l.diSistema("/Library/LaunchAgents"), Genere::plist, tuttiGliUtenti, false},
        {l.diSistema("/etc/xdg/autostart"), Genere::desktop, tuttiGliUtenti, false},
        {l.diSistema("/etc/systemd/user"), Genere::unita, tuttiGliUtenti, false},
        {l.diSistema("/usr/lib/systemd/user"), Genere::unita, tuttiGliUtenti, true},
        {l.diSistema("/Library/LaunchDaemons"), Genere::plist, sistema, false},
        {l.diSistema("/etc/systemd/system"), Genere::unita, sistema, false},
        {l.diSistema("/usr/lib/systemd/system"), Genere::unita, sistema, true},
        {l.diSistema("/lib/systemd/system"), Genere::unita, sistema, true},
    };
}

}  // namespace

VoceAvvio voceDaPlist(const std::string& file, CerchiaAvvio cerchia) {
    BilancioLettura unaLista({nodiMassimiPlist, byteEspansiMassimiPlist});
    return voceDaPlist(file, cerchia, unaLista);
}

VoceAvvio voceDaPlist(const std::string& file, CerchiaAvvio cerchia, BilancioLettura& bilancio) {
    VoceAvvio v;
    v.file = file;
    v.cerchia = cerchia;
    v.label = senzaEstensione(fs::path(file).filename().string(), 6);   // ".plist"
    std::optional<PlistIllegibile> motivo;
    const auto radice = leggiPlist(file, &motivo, bilancio);
    if (motivo != PlistIllegibile::assente) v.illegibile = motivo;
    const auto* dizionario = radice ? std::get_if<MappaImpostazioni>(&radice->valore) : nullptr;
    if (!dizionario) return v;
    auto voce = [&](const char* nome) -> const ValoreImpostazione* {
        const auto it = dizionario->find(nome);
        return it == dizionario->end() ? nullptr : &it->second;
    };
    if (const auto* l = voce("Label"); l && std::holds_alternative<std::string>(l->valore))
        v.label = std::get<std::string>(l->valore);
    if (const auto* a = voce("ProgramArguments"); a && std::holds_alternative<ListaImpostazioni>(a->valore)) {
        for (const auto& elemento : std::get<ListaImpostazioni>(a->valore)) {
            const auto* t = std::get_if<std::string>(&elemento.valore);
            if (!t) {   // not a list of texts: no arguments at all
                v.argomenti.clear();
                break;
            }
            v.argomenti.push_back(*t);
        }
    }
    if (const auto* p = voce("Program"); p && std::holds_alternative<std::string>(p->valore))
        v.programma = std::get<std::string>(p->valore);
    else if (!v.argomenti.empty())
        v.programma = v.argomenti.front();
    for (const char* nome : {"RunAtLoad", "KeepAlive"})
        if (const auto* b = voce(nome); b && std::holds_alternative<bool>(b->valore) && std::get<bool>(b->valore))
            v.alCaricamento = true;
    return v;
}

std::optional<VoceAvvio> voceDaDesktop(const std::string& testo, const std::string& file, CerchiaAvvio cerchia) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    auto valore = [&](const char* nome) {
        const auto it = chiavi.find(nome);
        return it != chiavi.end() && eUtf8Valido(it->second) ? it->second : std::string();
    };
    if (valore("Hidden") == "true") return std::nullopt;
    VoceAvvio v;
    v.file = file;
    v.cerchia = cerchia;
    v.label = senzaEstensione(fs::path(file).filename().string(), 8);   // ".desktop"
    v.alCaricamento = valore("X-GNOME-Autostart-enabled") != "false";
    const std::string exec = valore("Exec");
    const auto programma = programmaDiExec(exec);
    if (!programma) return v;
    const auto parole = paroleDiExec(exec);
    auto it = std::find(parole.begin(), parole.end(), *programma);
    for (; it != parole.end(); ++it)
        if (!(it->size() == 2 && (*it)[0] == '%')) v.argomenti.push_back(*it);   // field codes
    v.programma = risolviProgramma(*programma, cartelleAssolute("PATH", "/usr/local/bin:/usr/bin:/bin"));
    if (!v.argomenti.empty()) v.argomenti.front() = v.programma;
    return v;
}

VoceAvvio voceDaUnita(const std::string& testo, const std::string& file, CerchiaAvvio cerchia, bool abilitata) {
    VoceAvvio v;
    v.file = file;
    v.cerchia = cerchia;
    v.label = fs::path(file).filename().string();
    v.alCaricamento = abilitata;
    bool servizio = false;
    std::string avvio;
    for (const auto& riga : righeUnita(testo)) {
        if (riga.starts_with('[')) {
            servizio = riga.starts_with("[Service]");
            continue;
        }
        std::string valore;
        if (!servizio || chiave(riga, &valore) != "ExecStart") continue;
        if (valore.empty()) avvio.clear();   // an empty assignment resets the list
        else if (avvio.empty()) avvio = valore;
    }
    // "@", "-", ":", "+" and "!" in front only change how the program runs.
    avvio.erase(0, std::min(avvio.find_first_not_of("@-:+!"), avvio.size()));
    if (!eUtf8Valido(avvio)) return v;
    for (auto& parola : paroleTraVirgolette(avvio, StileParole::unita))
        v.argomenti.push_back(conSpecificatori(parola, v.label));
    if (v.argomenti.empty()) return v;
    const std::vector<std::string> cartelle(std::begin(cartelleProgrammiSystemd), std::end(cartelleProgrammiSystemd));
    v.programma = v.argomenti.front() = risolviProgramma(v.argomenti.front(), cartelle);
    return v;
}

std::vector<VoceAvvio> leggiVociAvvio(bool ancheNonAbilitate, MisuraPlist totale) {
    const auto luoghiAvvio = luoghiDiAvvio();
    BilancioLettura bilancio(totale);
    // The user's service manager reads the user's and all users' places as one:
    // a name in an earlier place hides it in a later one, and a link in any of
    // them enables it. The system's manager has places of its own.
    const auto ambito = [](const Luogo& l) { return l.cerchia == CerchiaAvvio::sistema ? 1 : 0; };
    std::set<std::string> abilitate[2];
    for (const auto& luogo : luoghiAvvio)
        if (luogo.genere == Genere::unita) aggiungiAbilitate(luogo.cartella, abilitate[ambito(luogo)]);
    std::set<std::string> visti;   // genere, scope and name of what was read
    std::set<std::string> cartelleLette;
    std::vector<VoceAvvio> voci;
    for (const auto& luogo : luoghiAvvio) {
        std::error_code e;
        const fs::path vera = fs::canonical(luogo.cartella, e);
        if (e || !cartelleLette.insert(vera.string()).second) continue;   // /lib is /usr/lib on Debian
        for (const auto& nome : nomiIn(luogo.cartella)) {
            const std::string file = (luogo.cartella / nome).string();
            if (luogo.genere == Genere::plist) {
                if (nome.ends_with(".plist")) voci.push_back(voceDaPlist(file, luogo.cerchia, bilancio));
                continue;
            }
            const bool unita = luogo.genere == Genere::unita;
            if (!nome.ends_with(unita ? ".service" : ".desktop")) continue;
            const std::string chiaveVista = (unita ? "u" : "d") + std::to_string(ambito(luogo)) + nome;
            if (!visti.insert(chiaveVista).second) continue;
            if (unita && alias(luogo.cartella / nome)) continue;   // read under its own name
            const bool abilitata = abilitate[ambito(luogo)].count(nome) > 0;
            if (luogo.soloAbilitate && !abilitata && !ancheNonAbilitate) continue;
            const auto testo = leggiFileRegolare(file, limiteVoceByte, Collegamenti::segui);
            if (!testo) continue;   // masked (a link to /dev/null) or unreadable
            if (unita) voci.push_back(voceDaUnita(*testo, file, luogo.cerchia, abilitata));
            else if (auto v = voceDaDesktop(*testo, file, luogo.cerchia)) voci.push_back(std::move(*v));
        }
    }
    return voci;
}

}  // namespace velto
