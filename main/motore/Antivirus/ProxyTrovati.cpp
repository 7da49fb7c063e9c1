#include "motore/Antivirus/ProxyTrovati.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/ConfigurazioneApt.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace limitiAntivirus;

// The variables programs take a proxy from (curl, wget, apt, Python,
// GLib…), each in both spellings; "no_proxy" names what goes without one.
constexpr std::array<std::string_view, 10> variabiliProxy = {"http_proxy", "https_proxy", "ftp_proxy", "all_proxy",
                                                              "socks_proxy", "HTTP_PROXY", "HTTPS_PROXY", "FTP_PROXY",
                                                              "ALL_PROXY", "SOCKS_PROXY"};
// The proxies of GNOME's settings, in the order its panel shows them.
constexpr std::array<std::string_view, 4> schemiGnome = {"http", "https", "ftp", "socks"};
constexpr std::string_view schemaGnome = "org.gnome.system.proxy";

bool variabileProxy(std::string_view nome) {
    return std::find(variabiliProxy.begin(), variabiliProxy.end(), nome) != variabiliProxy.end();
}

void trovato(LetturaDiFonti& l, const std::string& proxy, const std::string& luogo) {
    l.trovati.push_back(nomeSenzaEquivoci(senzaPassword(proxy)) + " · " + luogo);
}

std::string senzaVirgolette(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// "NAME=value" lines of an environment file (systemd's environment.d,
// pam_env's /etc/environment), "export " in front allowed.
std::vector<std::pair<std::string, std::string>> assegnazioni(const std::string& testo) {
    std::vector<std::pair<std::string, std::string>> a;
    for (const std::string& grezza : righeNonVuote(testo)) {
        std::string riga = senzaSpaziEACapo(grezza);
        if (riga.starts_with('#')) continue;
        if (riga.starts_with("export ")) riga = senzaSpaziAiLati(riga.substr(7));
        const auto uguale = riga.find('=');
        if (uguale == std::string::npos) continue;
        a.emplace_back(senzaSpaziAiLati(riga.substr(0, uguale)), senzaVirgolette(senzaSpaziAiLati(riga.substr(uguale + 1))));
    }
    return a;
}

void fileDiAmbiente(const fs::path& file, const std::string& mostrato, LetturaDiFonti& l) {
    const FileConfigurazione f = leggiConfigurazione(file);
    if (f.illeggibile()) l.nonLetti.push_back(nomeSenzaEquivoci(mostrato));
    for (const auto& [nome, valore] : assegnazioni(f.testo))
        if (variabileProxy(nome) && !valore.empty()) trovato(l, valore, luogoVariabileNelFile(nome, nomeSenzaEquivoci(mostrato)));
}

// The ".conf" files of an environment.d folder, in the order systemd reads them.
void cartellaDiAmbiente(const fs::path& cartella, const std::string& mostrata, LetturaDiFonti& l) {
    std::error_code e;
    if (fs::symlink_status(cartella, e).type() == fs::file_type::not_found) return;
    fs::directory_iterator it(cartella, e);
    if (e) {
        l.nonLetti.push_back(nomeSenzaEquivoci(mostrata));
        return;
    }
    std::vector<std::string> nomi = elencaCartella(cartella.string());
    std::sort(nomi.begin(), nomi.end());
    for (const std::string& nome : nomi)
        if (nome.ends_with(".conf")) fileDiAmbiente(cartella / nome, mostrata + "/" + nome, l);
}

// GVariant's text of a string ("'proxy.lan'"), or the value as written.
std::string testoGVariant(std::string v) {
    v = senzaSpaziAiLati(v);
    if (v.size() < 2 || (v.front() != '\'' && v.front() != '"') || v.back() != v.front()) return v;
    std::string t;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\\' && i + 2 < v.size()) ++i;
        t += v[i];
    }
    return t;
}

// GNOME's settings as key → value, by schema ("" for the main one, "http", …).
using ImpostazioniGnome = std::map<std::string, std::map<std::string, std::string>>;

void proxyDiGnome(const ImpostazioniGnome& imp, LetturaDiFonti& l) {
    const auto valore = [&](const std::string& schema, const std::string& chiave) -> std::string {
        const auto s = imp.find(schema);
        if (s == imp.end()) return {};
        const auto c = s->second.find(chiave);
        return c == s->second.end() ? std::string() : testoGVariant(c->second);
    };
    const std::string modo = valore("", "mode");
    if (modo == "auto") {
        const std::string pac = valore("", "autoconfig-url");
        trovato(l, pac.empty() ? std::string(rilevamentoAutomatico) : proxyDaConfigurazioneAutomatica(pac), luogoGnome(""));
    }
    if (modo != "manual") return;
    for (std::string_view schema : schemiGnome) {
        const std::string host = valore(std::string(schema), "host");
        if (host.empty()) continue;
        const std::string porta = valore(std::string(schema), "port");
        trovato(l, porta.empty() || porta == "0" ? host : host + ":" + porta, luogoGnome(std::string(schema)));
    }
}

// "org.gnome.system.proxy.http host 'p'" lines of gsettings list-recursively.
ImpostazioniGnome daGsettings(const std::string& uscita) {
    ImpostazioniGnome imp;
    for (const std::string& riga : righeNonVuote(uscita)) {
        const auto a = riga.find(' ');
        const auto b = a == std::string::npos ? a : riga.find(' ', a + 1);
        if (b == std::string::npos || !riga.starts_with(schemaGnome)) continue;
        std::string schema = riga.substr(0, a).substr(schemaGnome.size());
        if (schema.starts_with('.')) schema.erase(0, 1);
        imp[schema][riga.substr(a + 1, b - a - 1)] = riga.substr(b + 1);
    }
    return imp;
}

// dconf's keyfile of /system/proxy/: "[/]" for the main schema, "[http]", ….
ImpostazioniGnome daDconf(const std::string& uscita) {
    ImpostazioniGnome imp;
    std::string schema;
    for (const std::string& grezza : righeNonVuote(uscita)) {
        const std::string riga = senzaSpaziEACapo(grezza);
        if (riga.starts_with('[') && riga.ends_with(']')) {
            schema = riga.substr(1, riga.size() - 2);
            if (schema == "/") schema.clear();
            continue;
        }
        const auto uguale = riga.find('=');
        if (uguale != std::string::npos) imp[schema][riga.substr(0, uguale)] = riga.substr(uguale + 1);
    }
    return imp;
}

bool strumentoQui(const char* percorso) {
    std::error_code e;
    return fs::exists(luoghi().diSistema(percorso), e);
}

// GNOME's settings as the user's own tool reads them: gsettings, else dconf.
// Without either, only a home with no dconf store has nothing to read.
void gnome(LetturaDiFonti& l) {
    const std::vector<std::string> inC{"LC_ALL=C"};
    if (strumentoQui(strumentiDiSistema::gsettings)) {
        const EsitoComando e = eseguiComandoEntro(strumentiDiSistema::gsettings,
                                                  {"list-recursively", std::string(schemaGnome)},
                                                  attesaStrumentoConfigurazione, inC);
        // Where the desktop's schema is not installed, GNOME's settings do not exist here.
        if (e.stato != 0 && e.uscita.find("No such schema") != std::string::npos) return;
        // With no store to read, gsettings answers the defaults from memory: nothing the person set.
        if (e.stato != 0 || e.uscita.find("'memory' GSettings backend") != std::string::npos)
            return l.nonLetti.push_back(luogoGnome(""));
        return proxyDiGnome(daGsettings(e.uscita), l);
    }
    if (strumentoQui(strumentiDiSistema::dconf)) {
        const EsitoComando e =
            eseguiComandoEntro(strumentiDiSistema::dconf, {"dump", "/system/proxy/"}, attesaStrumentoConfigurazione, inC);
        if (e.stato != 0) return l.nonLetti.push_back(luogoGnome(""));
        return proxyDiGnome(daDconf(e.uscita), l);
    }
    std::error_code e;
    if (fs::symlink_status(luoghi().cartellaConfig() / "dconf/user", e).type() != fs::file_type::not_found)
        l.nonLetti.push_back(luogoGnomeSenzaStrumento);
}

// KDE's kioslaverc: ProxyType 1 names each proxy, 2 a configuration script,
// 3 asks the network for one; 4 takes the environment's, listed above.
void kde(LetturaDiFonti& l) {
    const fs::path file = luoghi().cartellaConfig() / "kioslaverc";
    const std::string mostrato = nomeSenzaEquivoci(luoghi().mostrato(file));
    const FileConfigurazione f = leggiConfigurazione(file);
    if (f.illeggibile()) l.nonLetti.push_back(mostrato);
    if (!f.letto()) return;
    const auto chiavi = chiaviDelGruppo(f.testo, "Proxy Settings");
    const auto valore = [&](const char* chiave) {
        const auto it = chiavi.find(chiave);
        return it == chiavi.end() ? std::string() : senzaSpaziAiLati(it->second);
    };
    const std::string tipo = valore("ProxyType");
    if (tipo == "2") trovato(l, proxyDaConfigurazioneAutomatica(valore("Proxy Config Script")), luogoKde(mostrato));
    if (tipo == "3") trovato(l, rilevamentoAutomatico, luogoKde(mostrato));
    if (tipo != "1") return;
    for (const char* chiave : {"httpProxy", "httpsProxy", "ftpProxy", "socksProxy"}) {
        std::string proxy = valore(chiave);
        // KDE writes the port after a blank: "http://proxy 3128".
        if (const auto spazio = proxy.rfind(' '); spazio != std::string::npos)
            proxy = proxy.substr(0, spazio) + ":" + proxy.substr(spazio + 1);
        if (!proxy.empty()) trovato(l, proxy, luogoKde(mostrato));
    }
}

// Acquire::<scheme>::Proxy, its per-host form (where "DIRECT" means none) and
// the program apt asks for a proxy (Proxy-Auto-Detect).
void fileDiApt(const std::string& assoluto, LetturaDiFonti& l) {
    const FileConfigurazione f = leggiConfigurazione(luoghi().diSistema(assoluto));
    if (f.illeggibile()) l.nonLetti.push_back(nomeSenzaEquivoci(assoluto));
    for (const VoceApt& v : vociApt(f.testo)) {
        const std::string chiave = minuscolo(v.chiave);
        if (!chiave.starts_with("acquire::")) continue;
        const auto parti = chiave.substr(9);
        const auto sep = parti.find("::");
        if (sep == std::string::npos) continue;
        const std::string resto = parti.substr(sep + 2);
        const bool proxy = resto == "proxy" || resto.starts_with("proxy::");
        const bool rileva = resto == "proxy-auto-detect" || resto == "proxyautodetect";
        if ((!proxy && !rileva) || v.valore.empty() || minuscolo(v.valore) == "direct") continue;
        trovato(l, rileva ? proxyDaProgramma(v.valore) : v.valore, luogoApt(v.chiave, nomeSenzaEquivoci(assoluto)));
    }
}

void apt(LetturaDiFonti& l) {
    fileDiApt("/etc/apt/apt.conf", l);
    const std::string cartella = "/etc/apt/apt.conf.d";
    const fs::path vera = luoghi().diSistema(cartella);
    std::error_code e;
    if (fs::symlink_status(vera, e).type() == fs::file_type::not_found) return;
    fs::directory_iterator it(vera, e);
    if (e) return l.nonLetti.push_back(cartella);
    std::vector<std::string> nomi = elencaCartella(vera.string());
    std::sort(nomi.begin(), nomi.end());
    for (const std::string& nome : nomi)
        if (fileAptLetto(nome)) fileDiApt(cartella + "/" + nome, l);
}

}  // namespace

std::string senzaPassword(const std::string& indirizzo) {
    const auto schema = indirizzo.find("://");
    const std::size_t inizio = schema == std::string::npos ? 0 : schema + 3;
    const auto fine = std::min(indirizzo.find('/', inizio), indirizzo.size());
    const auto chiocciola = indirizzo.rfind('@', fine);
    if (chiocciola == std::string::npos || chiocciola < inizio) return indirizzo;
    const auto duePunti = indirizzo.find(':', inizio);
    if (duePunti == std::string::npos || duePunti > chiocciola) return indirizzo;
    return indirizzo.substr(0, duePunti + 1) + "***" + indirizzo.substr(chiocciola);
}

LetturaDiFonti proxyTrovati(const std::vector<std::string>& ambiente) {
    LetturaDiFonti l;
    for (const std::string& v : ambiente) {
        const auto uguale = v.find('=');
        if (uguale == std::string::npos || !variabileProxy(std::string_view(v).substr(0, uguale))) continue;
        if (uguale + 1 < v.size()) trovato(l, v.substr(uguale + 1), luogoVariabileDellaSessione(v.substr(0, uguale)));
    }
    const Luoghi& qui = luoghi();
    cartellaDiAmbiente(qui.cartellaConfig() / "environment.d", qui.mostrato(qui.cartellaConfig() / "environment.d"), l);
    cartellaDiAmbiente(qui.diSistema("/etc/environment.d"), "/etc/environment.d", l);
    fileDiAmbiente(qui.diSistema("/etc/environment"), "/etc/environment", l);
    gnome(l);
    kde(l);
    apt(l);
    return l;
}

ControlloMac rigaProxy(const std::vector<std::string>& ambiente) {
    return rigaDaFonti(proxyTrovati(ambiente), GruppoControllo::configurazioni, titoloProxy, notaProxy,
                       {ControlloMac::Livello::attenzione, "acceso"}, "nessuno");
}

}  // namespace velto
