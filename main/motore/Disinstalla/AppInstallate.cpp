/*
 * Finds the .app bundles in the system's and the home's Applications folders and turns them into
 * records sorted by name. trovaPacchettiApp only collects paths; appDa then reads each bundle's
 * Info.plist and yields nothing if that is unreadable, has no identifier or belongs to a protected
 * app. Size, last use and signature are gathered only for bundles that pass. ProprietarioApp comes
 * from the caller and affects just the tua mark.
 */
#include "motore/Disinstalla/AppInstallate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/Resto.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Formato/Lingua.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "motore/Sistema/Firmatario.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

bool terminaCon(const std::string& t, std::string_view fine) { return t.ends_with(fine); }

bool eRiservata(const std::string& percorso) {
    const auto riservate = cartelleRiservate();
    return riservate && riservate->contains(percorso);
}

// The names of a folder as the file manager lists them; empty on failure.
std::vector<std::string> nomiIn(const std::string& cartella) {
    std::vector<std::string> nomi;
    std::error_code ec;
    // The error-code overloads keep an unreadable folder from throwing; an error midway ends the
    // loop with the names read so far.
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec))
        nomi.push_back(it->path().filename().string());
    return nomi;
}

// lstat does not follow links, so a link to a folder is not entered by the search.
bool cartellaVera(const std::string& percorso) {
    struct stat st {};
    return ::lstat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Takes X.app and Sub/X.app but not Sub/Deeper/X.app, and does not look inside a bundle. A name
// ending in .app is enough here; appDa later drops what has no readable Info.plist.
void aggiungiDallaRadice(const std::string& radice, std::vector<std::string>& trovati) {
    if (eRiservata(radice)) return;
    std::vector<std::string> nomi = nomiIn(radice);
    std::sort(nomi.begin(), nomi.end());
    for (const auto& nome : nomi) {
        const std::string percorso = radice + "/" + nome;
        if (terminaCon(nome, ".app")) {
            trovati.push_back(percorso);
        } else if (cartellaVera(percorso) && !eRiservata(percorso)) {
            for (const auto& dentro : nomiIn(percorso))
                if (terminaCon(dentro, ".app")) trovati.push_back(percorso + "/" + dentro);
        }
    }
}

// A value that is not a string counts as missing; it is not converted.
std::optional<std::string> testoDi(const MappaImpostazioni& m, const char* chiave) {
    const auto it = m.find(chiave);
    if (it == m.end()) return std::nullopt;
    if (const auto* t = std::get_if<std::string>(&it->second.valore)) return *t;
    return std::nullopt;
}

// A path that cannot be examined counts as not the system's. access asks on behalf of the real
// user, and root may normally write, so under root this usually gives false.
bool diSistema(const std::string& percorso) {
    struct stat st {};
    if (::lstat(percorso.c_str(), &st) != 0) return false;
    return st.st_uid == 0 && ::access(percorso.c_str(), W_OK) != 0;
}

// A team in the keychain set counts on any computer. The bundle prefix and the name count only on
// the producer's own, because any app could carry them; there even an unsigned app can match.
bool eTua(const TeamEFirmatario& firma, const std::string& bid, const std::string& nome, const ProprietarioApp& p) {
    if (firma.team && p.macDelProprietario && *firma.team == AppDelProduttore::team) return true;
    if (firma.team && p.teamDelPortachiavi.contains(*firma.team)) return true;
    if (!p.macDelProprietario) return false;
    for (const auto& prefisso : AppDelProduttore::prefissi())
        if (bid.starts_with(prefisso)) return true;
    const auto& nomi = AppDelProduttore::nomi();
    return std::find(nomi.begin(), nomi.end(), nome) != nomi.end();
}

std::optional<AppDaTogliere> appDa(const std::string& percorso, const ProprietarioApp& proprietario) {
    const auto plist = leggiPlist(percorso + "/Contents/Info.plist");
    if (!plist) return std::nullopt;
    const auto* info = std::get_if<MappaImpostazioni>(&plist->valore);
    if (info == nullptr) return std::nullopt;
    const auto bid = testoDi(*info, "CFBundleIdentifier");
    if (!bid || bid->empty() || Disinstalla::appProtetta(*bid, percorso)) return std::nullopt;

    AppDaTogliere app;
    app.percorso = percorso;
    app.nome = nomeDaPercorsoApp(percorso);
    app.bid = *bid;
    app.versione = testoDi(*info, "CFBundleShortVersionString").value_or("");
    // No desktop index keeps sizes or last uses here, so the bundle is measured.
    app.ultimoUso = ultimoUsoSpotlight(percorso);
    if (const auto peso = pesaPercorso(percorso)) app.byte = peso->liberabile;
    app.diSistema = diSistema(percorso);
    const TeamEFirmatario firma = leggiTeamEFirmatario(percorso);
    app.tua = eTua(firma, app.bid, app.nome, proprietario);
    app.casa = ricavaCasa(firma.firmatario.value_or(""), app.bid);
    return app;
}

// Stable sort by name in the user's locale, case ignored.
void ordinaPerNome(std::vector<AppDaTogliere>& app) {
    UErrorCode stato = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> confronto(icu::Collator::createInstance(icu::Locale(lingua().locale.c_str()), stato));
    if (U_FAILURE(stato) || !confronto) {
        std::stable_sort(app.begin(), app.end(),
                         [](const auto& a, const auto& b) { return minuscolo(a.nome) < minuscolo(b.nome); });
        return;
    }
    // Secondary strength ignores case but not accents: "Note" and "note" tie, "Caffe" and "Caffè"
    // do not. Ties keep the order of discovery, the system's folder before the home's.
    confronto->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(app.begin(), app.end(), [&](const AppDaTogliere& a, const AppDaTogliere& b) {
        // A fresh status for each comparison: ICU functions do nothing when handed one that
        // already holds a failure.
        UErrorCode s = U_ZERO_ERROR;
        return confronto->compareUTF8(a.nome, b.nome, s) == UCOL_LESS;
    });
}

}  // namespace

// Each prefix ends with a dot, so "com.zelk." cannot match "com.zelkova.app".
const std::vector<std::string>& AppDelProduttore::prefissi() {
    static const std::vector<std::string> p{"com.zelk.", "it.zelk.", "dev.zelk.", "app.zelk."};
    return p;
}

const std::vector<std::string>& AppDelProduttore::nomi() {
    static const std::vector<std::string> n{"Velto",      "Velto Beta", "Zelk",      "Zelk Note",
                                            "Zelk Foto",  "Zelk Mappe", "Zelk Chat", "Zelk Musica",
                                            "Zelk Libri", "Zelk Conti", "Zelk Meteo", "Zelk Timer"};
    return n;
}

// The keychain set is always empty here, so with this default the keychain test in eTua never
// matches, and off the producer's machine tua stays false.
ProprietarioApp proprietarioDiQuestoMac() { return {macDelProprietario(), {}}; }

std::vector<std::string> trovaPacchettiApp() {
    std::vector<std::string> trovati;
    aggiungiDallaRadice(luoghi().diSistema("/Applications").string(), trovati);
    aggiungiDallaRadice((luoghi().casa / "Applications").string(), trovati);
    return trovati;
}

std::vector<AppDaTogliere> leggiAppInstallate(const ProprietarioApp& proprietario) {
    std::vector<AppDaTogliere> app;
    for (const auto& percorso : trovaPacchettiApp())
        if (auto a = appDa(percorso, proprietario)) app.push_back(std::move(*a));
    ordinaPerNome(app);
    return app;
}

}  // namespace velto
