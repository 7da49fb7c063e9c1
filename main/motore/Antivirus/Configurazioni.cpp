#include "motore/Antivirus/Configurazioni.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <sstream>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/CertificatiAggiunti.h"
#include "motore/Antivirus/ComandiProgrammati.h"
#include "motore/Antivirus/EstensioniBrowser.h"
#include "motore/Antivirus/LetturaDiFonti.h"
#include "motore/Antivirus/ProxyTrovati.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/NomeMacchina.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
constexpr GruppoControllo gruppoConfigurazioni = GruppoControllo::configurazioni;
constexpr std::size_t massimoByteFileTesto = 16u << 20;
constexpr std::size_t massimoSitiDeviati = 20;
constexpr std::size_t massimeRigheProfili = 15;

constexpr std::array<std::string_view, 7> indirizziCheBloccano = {"0.0.0.0", "127.0.0.1", "::1", "255.255.255.255",
                                                                 "fe80::1%lo0", "::", "::0"};
// Addresses of the system's own multicast and local-network names (Debian's
// stock entries): no site is sent there.
constexpr std::array<std::string_view, 4> indirizziDiRete = {"ff02::1", "ff02::2", "fe00::0", "ff00::0"};
// The loopback's own names, which the stock hosts files of Debian, Fedora
// and macOS list: not sites.
constexpr std::array<std::string_view, 9> nomiDelLoopback = {
    "localhost",    "broadcasthost",         "ip6-localhost", "ip6-loopback",          "localhost.localdomain",
    "localhost4",   "localhost4.localdomain4", "localhost6",  "localhost6.localdomain6"};

template <std::size_t N>
bool tra(const std::array<std::string_view, N>& elenco, std::string_view t) {
    return std::find(elenco.begin(), elenco.end(), t) != elenco.end();
}

std::vector<std::string> campi(std::string_view riga) {
    std::vector<std::string> c;
    std::istringstream s{std::string(riga)};
    for (std::string parola; s >> parola;) c.push_back(parola);
    return c;
}

bool nomeProprio(const std::string& nome, const std::set<std::string>& nomiDellaMacchina) {
    if (tra(nomiDelLoopback, nome)) return true;
    return std::any_of(nomiDellaMacchina.begin(), nomiDellaMacchina.end(),
                       [&](const std::string& n) { return nome == n || nome.starts_with(n + "."); });
}

// 127.0.0.0/8 and ::1: the computer itself.
bool diLoopback(std::string_view indirizzo) { return indirizzo.starts_with("127.") || indirizzo == "::1"; }

// A blocked site has a domain: a name without a dot (the machine's own
// names that a container or an installer wrote, "runsc", "vm") reaches no
// site, and an address written where a name goes ("0.0.0.0 0.0.0.0") is none.
bool sitoBloccabile(const std::string& nome) {
    if (nome.find('.') == std::string::npos || nome.find(':') != std::string::npos) return false;
    return nome.find_first_not_of("0123456789.") != std::string::npos;
}

// The machine's names, with the other names of every loopback line that
// carries one of them (Debian's "127.0.1.1 macchina.lan macchina"): those are
// its aliases. A line to any other address adds nothing, so an entry that
// also lists the machine's name never makes a real site its own.
std::set<std::string> conGliAlias(const std::vector<std::vector<std::string>>& righe, std::set<std::string> nomi) {
    for (const auto& c : righe) {
        if (c.size() < 2 || !diLoopback(c[0])) continue;
        const bool sua = std::any_of(c.begin() + 1, c.end(), [&](const std::string& n) { return nomi.contains(n); });
        if (sua) nomi.insert(c.begin() + 1, c.end());
    }
    return nomi;
}

// "1 sito bloccato", "1.500 siti bloccati".
std::string quantiSiti(std::int64_t n, std::string_view uno, std::string_view tanti) {
    return testoNumero(static_cast<double>(n), 0, false) + " " + std::string(n == 1 ? uno : tanti);
}

// The runner takes the tool's path under the system root itself.
std::string strumento(const char* percorso, const std::vector<std::string>& argomenti) {
    return eseguiComando(percorso, argomenti);
}

// Configuration profiles are the other system's: where their tool is missing
// there is nothing to check and no row, rather than a row about something
// that cannot exist here ("nessuno" would also claim a check that never ran).
std::optional<ControlloMac> rigaProfili() {
    constexpr const char* profiler = "/usr/sbin/system_profiler";
    std::error_code e;
    if (!std::filesystem::exists(luoghi().diSistema(profiler), e)) return std::nullopt;
    const std::string uscita = senzaSpaziEACapo(strumento(profiler, {"SPConfigurationProfileDataType"}));
    const bool nessuno = uscita.empty();
    const auto righe = prime(righeNonVuote(uscita), massimeRigheProfili);
    return ControlloMac{gruppoConfigurazioni, titoloProfiliDiConfigurazione, nessuno ? Livello::ok : Livello::attenzione,
                        nessuno ? "nessuno" : "presenti", notaProfiliPresenti, righe};
}

// A key file that is there and cannot be read may let anyone in: it is said, never "nessuna".
ControlloMac rigaChiaviSsh() {
    const std::filesystem::path file = luoghi().casa / ".ssh/authorized_keys";
    const FileConfigurazione f = leggiConfigurazione(file);
    LetturaDiFonti chiavi;
    if (f.illeggibile()) chiavi.nonLetti.push_back(nomeSenzaEquivoci(luoghi().mostrato(file)));
    for (const auto& r : righeNonVuote(riparaUtf8(f.testo))) {
        if (r.starts_with("#") || senzaSpaziEACapo(r).empty()) continue;
        const auto c = campi(r);
        chiavi.trovati.push_back(nomeSenzaEquivoci(c.empty() ? r : c.back()));
    }
    return rigaDaFonti(chiavi, gruppoConfigurazioni, titoloChiaviSsh, notaChiaviSsh,
                       {Livello::attenzione, std::to_string(chiavi.trovati.size())}, "nessuna");
}

}  // namespace

ControlloMac rigaFileHosts(std::string_view testo, const std::set<std::string>& nomiDellaMacchina) {
    std::vector<std::vector<std::string>> righe;
    for (const auto& riga : righeNonVuote(testo)) righe.push_back(campi(std::string_view(riga).substr(0, riga.find('#'))));
    const std::set<std::string> propri = conGliAlias(righe, nomiDellaMacchina);
    std::int64_t bloccati = 0;
    std::vector<std::string> deviati;
    for (auto& c : righe) {
        if (c.size() < 2 || tra(indirizziDiRete, c[0])) continue;
        const std::string indirizzo = c[0];
        c.erase(c.begin());
        std::erase_if(c, [&](const std::string& n) { return nomeProprio(n, propri); });
        if (c.empty()) continue;
        if (tra(indirizziCheBloccano, indirizzo)) {
            bloccati += std::count_if(c.begin(), c.end(), sitoBloccabile);
        } else {
            deviati.push_back((c.size() > 1 ? c[0] + " " + c[1] : c[0]) + " → " + indirizzo);
        }
    }
    const std::string titolo = titoloFileHosts;
    if (!deviati.empty())
        return {gruppoConfigurazioni, titolo, Livello::problema,
                quantiSiti(static_cast<std::int64_t>(deviati.size()), sitoDeviato, sitiDeviati), notaSitiDeviati,
                prime(deviati, massimoSitiDeviati)};
    if (bloccati >= 1)
        return {gruppoConfigurazioni, titolo, Livello::info, quantiSiti(bloccati, sitoBloccato, sitiBloccati),
                notaSitiBloccati, {}};
    return {gruppoConfigurazioni, titolo, Livello::ok, "pulito", notaHostsPulito, {}};
}

std::vector<ControlloMac> controllaConfigurazioni() {
    std::vector<ControlloMac> righe;
    if (const auto hosts = leggiFileRegolare(luoghi().diSistema("/etc/hosts").string(), massimoByteFileTesto,
                                             Collegamenti::segui))
        righe.push_back(rigaFileHosts(riparaUtf8(*hosts), nomiDellaMacchina()));
    if (auto profili = rigaProfili()) righe.push_back(std::move(*profili));
    righe.push_back(rigaCertificati());
    righe.push_back(rigaProxy(ambienteDelProcesso()));
    if (auto cron = rigaCron()) righe.push_back(std::move(*cron));
    righe.push_back(rigaChiaviSsh());
    for (auto& r : righeEstensioniBrowser()) righe.push_back(std::move(r));
    return righe;
}

}  // namespace velto
