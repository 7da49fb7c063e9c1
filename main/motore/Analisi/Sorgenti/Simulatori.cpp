/*
 * Turns the JSON listings of simctl into items that free space by running a simulator command.
 * guardaSimulatori locates the tool, then reads the devices and after them the runtimes; the order
 * matters, because the device pass also collects which devices use each runtime, and the runtime
 * texts need those names. A listing of the wrong shape adds nothing. Identifiers must have the
 * UUID shape before they enter a command, and the finished command must pass comandoAmmesso before
 * its item is added.
 */
#include "motore/Analisi/Sorgenti/Simulatori.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiSviluppo.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Analisi/ComandoPermesso.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {
namespace {

using Json = nlohmann::json;
using Utenti = std::map<std::string, std::vector<std::string>>;

constexpr const char* prefissoRuntime = "SimRuntime.";

// The tool's path as the system names it: the developer folder was found
// under the system root, and the command runner resolves system paths there.
std::string percorsoDiSistema(const std::string& sottoRadice) {
    // With the root "/tmp/r", "/tmp/r/Applications/Xcode.app" becomes "/Applications/Xcode.app";
    // with the root "/" the path comes out unchanged.
    return "/" + std::filesystem::path(sottoRadice).lexically_relative(luoghi().radice).string();
}

// An internet date and time: "2024-03-05T10:20:30Z" or with a "+01:00" offset.
std::optional<Momento> dataInternet(const Json& valore) {
    if (!valore.is_string()) return std::nullopt;
    const std::string& t = valore.get_ref<const std::string&>();
    std::tm tm{};
    char zona = 0;
    int n = 0;
    // Seven fields are converted, since %n does not count as one. Date and time take 19 characters
    // and the zone mark one, so n must be 20: a one-digit month, as in "2024-3-05T10:20:30Z",
    // stops at 19 and is refused.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &zona, &n) != 7 || n != 20)
        return std::nullopt;
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    long scarto = 0;
    // Nothing may follow the Z, and an offset must fill exactly the five characters after its
    // sign. Fractions of a second are refused, because the dot lands in the place of the zone
    // mark.
    if (zona == 'Z') {
        if (t.size() != 20) return std::nullopt;
    } else if (zona == '+' || zona == '-') {
        int ore = 0, minuti = 0, fine = 0;
        if (t.size() != 25 || std::sscanf(t.c_str() + 20, "%2d:%2d%n", &ore, &minuti, &fine) != 2 || fine != 5 ||
            ore > 23 || minuti > 59)
            return std::nullopt;
        // The offset is how far local time runs ahead of UTC, so it is subtracted below:
        // 10:20:30+01:00 gives 3600 and becomes 09:20:30 UTC.
        scarto = (ore * 3600L + minuti * 60L) * (zona == '+' ? 1 : -1);
    } else {
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from zero.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const std::time_t secondi = timegm(&tm) - scarto;
    // timegm counts from 1970, while Momento has its own origin; the constant moves the count from
    // one to the other.
    return Momento{static_cast<double>(secondi) - Momento::differenza1970};
}

// Returns the whole text when the marker is not in it.
std::string dopoUltimo(const std::string& testo, const std::string& segno) {
    const auto i = testo.rfind(segno);
    return i == std::string::npos ? testo : testo.substr(i + segno.size());
}

// com.apple.CoreSimulator.SimRuntime.iOS-17-2 → "iOS 17.2".
std::string etichettaRuntime(const std::string& identificativo) {
    std::string e = dopoUltimo(identificativo, prefissoRuntime);
    // "iOS-17-2" first becomes "iOS 17 2"; the expression then joins the two numbers with a dot,
    // leaving the space after the system's name.
    std::replace(e.begin(), e.end(), '-', ' ');
    static const std::regex numeri(R"((\d+) (\d+))");
    return std::regex_replace(e, numeri, "$1.$2");
}

// A size the listing gives as a number: whole or fractional (truncated),
// nothing when negative, not a number or beyond what 64 bits hold.
std::optional<std::int64_t> byteDa(const Json& valore) {
    // Must come before the integer test, which is also true for unsigned values: a number above
    // the signed maximum would otherwise wrap to a negative one.
    if (valore.is_number_unsigned()) {
        const auto n = valore.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (valore.is_number_integer()) return valore.get<std::int64_t>();
    if (valore.is_number_float()) {
        const double d = valore.get<double>();
        // 2^63 is the first double past the largest 64-bit integer.
        if (!std::isfinite(d) || d < 0 || d >= 9223372036854775808.0) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// The pointer looks into the parsed document and lasts only as long as that does; a missing key
// gives null.
const Json* campo(const Json& oggetto, const char* chiave) {
    const auto it = oggetto.find(chiave);
    return it == oggetto.end() ? nullptr : &*it;
}

bool comandoValido(const std::string& comando) { return comandoAmmesso(comando).has_value(); }

// Fills what devices and runtimes share. The path handed in here is only the name of the tool,
// since the work is done by the command; texts and date are left to the caller.
Ritrovamento diSimulatore(std::string titolo, std::string percorso, std::int64_t byte, std::string comando) {
    Ritrovamento r;
    r.grado = 2;
    r.gruppo = "Xcode";
    r.titolo = std::move(titolo);
    r.percorsi = {std::move(percorso)};
    r.byte = byte;
    r.azione = VoceSpazio::Azione::comandoDi(std::move(comando));
    return r;
}

// Makes at most one item for a device: deletion when Xcode reports it unavailable, otherwise
// erasing its contents. It also notes the device's name under its runtime.
void dispositivo(const std::string& cartella, const std::string& runtime, const Json& d, Utenti& utenti,
                 VociDellaCorsa& voci) {
    const Json* udid = campo(d, "udid");
    const Json* nome = campo(d, "name");
    if (!udid || !nome || !udid->is_string() || !nome->is_string()) return;
    const std::string& id = udid->get_ref<const std::string&>();
    const std::string& chi = nome->get_ref<const std::string&>();
    // Noted before the checks on identifier and size, so that a device too small for an item of
    // its own still counts as a user of its runtime.
    utenti[runtime].push_back(chi);
    // The identifier becomes a folder name here and an argument at cleaning
    // time: only the UUID shape is taken.
    if (!identificativoSimulatore(id)) return;
    const std::string percorso = cartella + "/" + id;
    const auto peso = pesaPercorso(percorso);
    if (!peso || peso->liberabile < limiti::sogliaSimulatoreByte) return;

    const Json* avvio = campo(d, "lastBootedAt");
    auto data = avvio ? dataInternet(*avvio) : std::nullopt;
    // A device without a readable boot date is dated by the last change in its folder.
    if (!data) data = ultimaModifica(percorso, 1);
    const Json* disponibile = campo(d, "isAvailable");
    // Only an explicit false leads to deletion; when the field is missing or is not a boolean, the
    // device is treated as available.
    if (disponibile && disponibile->is_boolean() && !disponibile->get<bool>()) {
        auto r = diSimulatore(titoloSimulatoreInutile(chi), "xcrun simctl", peso->liberabile,
                              "xcrun simctl delete " + id);
        r.spiegazione = spiegaSimulatoreInutile;
        r.cosaPerdi = perdiSimulatoreInutile;
        r.consigliato = true;
        r.data = data;
        if (comandoValido(r.azione.comando)) voci.aggiungi(std::move(r));
        return;
    }
    auto r = diSimulatore(titoloSimulatore(chi, etichettaRuntime(runtime)), "xcrun simctl", peso->liberabile,
                          "xcrun simctl erase " + id);
    r.spiegazione = spiegaSimulatore;
    r.cosaPerdi = perdiSimulatore;
    r.data = data;
    r.app = "Simulator";
    r.appChiusa = true;
    if (comandoValido(r.azione.comando)) voci.aggiungi(std::move(r));
}

// Checks the whole listing before any of it is used, so that a malformed entry near the end cannot
// leave the items of the earlier ones behind. An empty object passes.
bool oggettoDiArrayDiOggetti(const Json& j) {
    if (!j.is_object()) return false;
    for (const auto& [_, elenco] : j.items()) {
        if (!elenco.is_array()) return false;
        for (const auto& d : elenco)
            if (!d.is_object()) return false;
    }
    return true;
}

// Returns the device names by runtime identifier. The map is empty when the listing cannot be
// read, and the runtimes are then still examined, with no users to name.
Utenti dispositivi(const std::string& strumento, const std::string& cartella, VociDellaCorsa& voci) {
    Utenti utenti;
    const auto elenco = leggiSimctl({"list", "devices", "-j"}, strumento);
    if (!elenco || !elenco->is_object()) return utenti;
    const Json* perRuntime = campo(*elenco, "devices");
    if (!perRuntime || !oggettoDiArrayDiOggetti(*perRuntime)) return utenti;
    for (const auto& [runtime, elencoDispositivi] : perRuntime->items())
        for (const auto& d : elencoDispositivi) dispositivo(cartella, runtime, d, utenti, voci);
    return utenti;
}

std::string testoUtenti(const std::vector<std::string>& nomi) {
    return testoUtentiRuntime(nomi, limiti::utentiRuntimeNominati);
}

void runtime(const std::string& chiave, const Json& r, const Utenti& utenti, VociDellaCorsa& voci) {
    const Json* cancellabile = campo(r, "deletable");
    if (cancellabile && cancellabile->is_boolean() && !cancellabile->get<bool>()) return;
    const Json* dimensione = campo(r, "sizeBytes");
    const auto byte = dimensione ? byteDa(*dimensione) : std::nullopt;
    // A runtime without a usable size, or with a size below one byte, is left out.
    if (!byte || *byte < 1) return;
    // The key is the argument of the delete command: only the UUID shape.
    if (!identificativoSimulatore(chiave)) return;
    const Json* id = campo(r, "runtimeIdentifier");
    const std::string identificativo = id && id->is_string() ? id->get<std::string>() : "";
    // "com.apple.CoreSimulator.SimRuntime.iOS-17-2" leaves "iOS-17-2"; the part before the first
    // dash, "iOS", is joined with the version field, say "17.2", into "iOS 17.2".
    const std::string dopo = dopoUltimo(identificativo, prefissoRuntime);
    const Json* versione = campo(r, "version");
    const std::string nome =
        dopo.substr(0, dopo.find('-')) + " " + (versione && versione->is_string() ? versione->get<std::string>() : "");
    const Json* uso = campo(r, "lastUsedAt");
    const auto ultimoUso = uso ? dataInternet(*uso) : std::nullopt;
    // The devices are grouped by runtime identifier, not by the UUID key of this listing, so the
    // lookup needs the identifier.
    const auto trovati = utenti.find(identificativo);
    const std::vector<std::string> nomi = trovati == utenti.end() ? std::vector<std::string>{} : trovati->second;

    auto v = diSimulatore(titoloRuntime(nome, ultimoUso.has_value()), "xcrun simctl runtime", *byte,
                          "xcrun simctl runtime delete " + chiave);
    v.spiegazione = spiegaRuntime(nome, ultimoUso ? std::optional(testoUltimoUsoRuntime(*ultimoUso)) : std::nullopt,
                                  testoUtenti(nomi));
    v.cosaPerdi = perdiRuntime(nome, testoByte(*byte), !nomi.empty());
    v.data = ultimoUso;
    if (comandoValido(v.azione.comando)) voci.aggiungi(std::move(v));
}

void runtimes(const std::string& strumento, const Utenti& utenti, VociDellaCorsa& voci) {
    const auto elenco = leggiSimctl({"runtime", "list", "-j"}, strumento);
    if (!elenco || !elenco->is_object()) return;
    // One entry that is not an object discards the whole listing before any item is added.
    for (const auto& [_, r] : elenco->items())
        if (!r.is_object()) return;
    // The parsed object keeps its keys sorted, ascending.
    for (const auto& [chiave, r] : elenco->items()) runtime(chiave, r, utenti, voci);
}

}  // namespace

std::optional<nlohmann::json> leggiSimctl(const std::vector<std::string>& argomenti, const std::string& strumento) {
    const std::string testo = eseguiConLimite(percorsoDiSistema(strumento), argomenti, limiti::attesaSimctlSecondi);
    Json j = jsonLimitato(testo);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string testoUltimoUsoRuntime(const Momento& data) { return testoUsatoIl(giornoEMeseEsteso(data.istante())); }

void guardaSimulatori(const std::string& cartellaDispositivi, VociDellaCorsa& voci) {
    const auto sviluppo = cartellaSviluppatoreXcode();
    if (!sviluppo) return;
    const std::string strumento = *sviluppo + "/usr/bin/simctl";
    // Has to come before the runtimes, which read the names gathered here.
    const Utenti utenti = dispositivi(strumento, cartellaDispositivi, voci);
    runtimes(strumento, utenti, voci);
}

}  // namespace velto
