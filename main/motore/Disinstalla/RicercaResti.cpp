/*
 * Finds what an app left in the user's folders. cercaResti fills a StatoRicerca with the app's
 * identifiers, reduced names, vendor words and signing team, then passes it to one search after
 * another, which report matches through aggiungiResto. An identifier is stronger evidence than a
 * name, and matches that rest on a name are generally marked soloNome. The order matters: the
 * vendor passes skip folders already in s.visti, and the labels of the services found become
 * identifiers for the per-user folders searched afterwards. The result is sorted at the end.
 */
#include "motore/Disinstalla/RicercaResti.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <tuple>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/Disinstalla/Permesso.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/StatoRicerca.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Sistema/Firmatario.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

namespace cat = categorieResto;

bool nascosto(const std::string& nome) { return nome.starts_with("."); }

bool diApple(const std::string& nome) { return minuscolo(nome).starts_with("com.apple."); }

// perNome lets an entry match by product name as well as by identifier; personale is handed on
// with each leftover found in that place.
struct LuogoLibreria {
    std::string cartella;
    std::string_view categoria;
    bool perNome;
    bool personale;
};

// Preferences, containers, saved windows, site data and scripts are matched by identifier alone.
// The places with perNome set are those where folders are often called after the product.
std::vector<LuogoLibreria> luoghiLibreria() {
    const std::string l = cartellaLibreria().string();
    return {
        {l + "/Application Support", cat::datiApp, true, true},
        {l + "/Caches", cat::cache, true, false},
        {l + "/Preferences", cat::preferenze, false, false},
        {l + "/Preferences/ByHost", cat::preferenze, false, false},
        {l + "/Containers", cat::contenitoreApp, false, true},
        {l + "/Saved Application State", cat::finestreSalvate, false, false},
        {l + "/HTTPStorages", cat::datiSiti, false, false},
        {l + "/WebKit", cat::datiSiti, false, false},
        {l + "/Cookies", cat::datiSiti, false, false},
        {l + "/Logs", cat::registri, true, false},
        {l + "/Application Scripts", cat::copioni, false, false},
        {l + "/Internet Plug-Ins", cat::plugin, true, false},
        {l + "/PreferencePanes", cat::pannelliImpostazioni, true, false},
        {l + "/QuickLook", cat::plugin, true, false},
        {l + "/Spotlight", cat::plugin, true, false},
        {l + "/Services", cat::serviziMenu, true, false},
        {l + "/Screen Savers", cat::salvaschermo, true, false},
    };
}

std::string nomeRidotto(const std::string& nome) {
    return soloLettereECifre(senzaFinali(minuscolo(nome), {".plist", ".savedstate", ".binarycookies", ".log", ".db"}));
}

// The Library places, by identifier and, where vendors name folders
// after the product, by name.
void cercaLibreria(StatoRicerca& s) {
    for (const auto& luogo : luoghiLibreria()) {
        for (const auto& n : elencaCartella(luogo.cartella)) {
            if (nascosto(n) || diApple(n)) continue;
            const std::string percorso = luogo.cartella + "/" + n;
            // The identifier is tried first, and a match ends the work on this entry, so the
            // weaker name test cannot report it again as soloNome.
            if (const auto c = corrispondenzaId(n, s.id); c != Corrispondenza::nessuna) {
                aggiungiResto(s, {percorso, luogo.categoria, luogo.personale, {}, false, c == Corrispondenza::soloNome});
                continue;
            }
            // This list guards the name test alone: an app called "Music" must not claim Apple's
            // folder of that name, while an identifier match above has already been accepted.
            if (!luogo.perNome || nomiDiApple().contains(minuscolo(n))) continue;
            if (s.nomi.contains(nomeRidotto(n)))
                aggiungiResto(s, {percorso, luogo.categoria, luogo.personale, {}, false, true});
        }
    }
}

// The Application Support entries that may be a vendor's folder.
std::vector<std::string> cartelleVenditore(const StatoRicerca& s, const std::string& radice, bool saltaDiagnostica) {
    std::vector<std::string> cartelle;
    for (const auto& v : elencaCartella(radice)) {
        // DiagnosticReports is skipped on request because cercaRapportiCrash goes through it with
        // rules of its own; it is not a vendor's folder.
        if (nascosto(v) || diApple(v) || v == "Apple" || (saltaDiagnostica && v == "DiagnosticReports")) continue;
        if (nomiDiApple().contains(minuscolo(v))) continue;
        const std::string p = radice + "/" + v;
        // A folder already in s.visti is not opened, so its contents are not examined as separate
        // products.
        if (!haTipoFile(p, TipoFile::cartella) || s.visti.contains(p)) continue;
        cartelle.push_back(v);
    }
    return cartelle;
}

// A product's folder inside its vendor's folder.
void cercaVenditoriPrimo(StatoRicerca& s) {
    {
        const std::string radice = (cartellaLibreria() / "Application Support").string();
        // Looks one level further down than cercaLibreria, for layouts such as "Application
        // Support/Acme/Writer". The vendor folder need not be recognised: the inner name must
        // equal one of the app's names, and the match is marked soloNome.
        for (const auto& v : cartelleVenditore(s, radice, false)) {
            const std::string p = radice + "/" + v;
            for (const auto& w : elencaCartella(p))
                if (s.nomi.contains(soloLettereECifre(minuscolo(w))))
                    aggiungiResto(s, {p + "/" + w, cat::datiApp, true, {}, false, true});
        }
    }
}

// The shared containers of the app's identifiers or of its own team.
void cercaContenitoriCondivisi(StatoRicerca& s) {
    const std::string cartella = (cartellaLibreria() / "Group Containers").string();
    // The closing dot keeps a team from matching a longer one that begins with the same
    // characters.
    const std::string team = s.team ? minuscolo(*s.team) + "." : std::string();
    for (const auto& x : elencaCartella(cartella)) {
        if (nascosto(x)) continue;
        const std::string b = minuscolo(x);
        Corrispondenza trovata = Corrispondenza::nessuna;
        // An identifier may be the whole name or a run of it bounded by dots:
        // "group.com.acme.writer", "com.acme.writer.shared" and "x.com.acme.writer.y" all match
        // "com.acme.writer". One without a dot is just a word, so a partial match on it is
        // soloNome. std::max keeps the strongest result and relies on the order nessuna, soloNome,
        // piena.
        for (const auto& i : s.id) {
            if (b == i) trovata = Corrispondenza::piena;
            else if (b.ends_with("." + i) || b.starts_with(i + ".") || b.find("." + i + ".") != std::string::npos)
                trovata = std::max(trovata, i.find('.') == std::string::npos ? Corrispondenza::soloNome
                                                                             : Corrispondenza::piena);
        }
        // The team is a last resort, used when no identifier matched and no other installed app
        // has the same team; otherwise the container could belong to that other app.
        if (trovata == Corrispondenza::nessuna && s.team && !s.teamCondiviso && b.starts_with(team))
            trovata = Corrispondenza::piena;
        if (trovata != Corrispondenza::nessuna)
            aggiungiResto(s, {cartella + "/" + x, cat::contenitoreCondiviso, true, {}, false,
                              trovata == Corrispondenza::soloNome});
    }
}

// Crash reports named after the app.
void cercaRapportiCrash(StatoRicerca& s) {
    const std::string l = cartellaLibreria().string();
    for (const auto& cartella : {l + "/Logs/DiagnosticReports", l + "/Application Support/CrashReporter"}) {
        for (const auto& n : elencaCartella(cartella)) {
            // Report names put the program first, followed by "_" or "-", so both are tried.
            // "Foo-12.ips" split at "-" yields "foo", while splitting at "_" leaves the name
            // whole. A name made of separators alone has no parts and is used as it is.
            const auto primaParte = [&](char sep) {
                const auto parti = partiNonVuote(n, sep);
                return soloLettereECifre(minuscolo(parti.empty() ? n : parti.front()));
            };
            const auto c = corrispondenzaId(n, s.id);
            // Unlike the other searches, a match on the app's name is firm here. soloNome is set
            // just when a weak identifier match is the only evidence.
            if (s.nomi.contains(primaParte('_')) || s.nomi.contains(primaParte('-')) || c != Corrispondenza::nessuna)
                aggiungiResto(s, {cartella + "/" + n, cat::rapportiCrash, false, {}, false,
                                  c == Corrispondenza::soloNome && !s.nomi.contains(primaParte('_')) &&
                                      !s.nomi.contains(primaParte('-'))});
        }
    }
}

// Program wins over the first of ProgramArguments. When neither holds text the result is empty,
// which programmaDellApp takes as no match.
std::string programmaDelServizio(const MappaImpostazioni& plist) {
    if (const auto p = testoDelPlist(plist, "Program")) return *p;
    const auto argomenti = plist.find("ProgramArguments");
    if (argomenti != plist.end())
        if (const auto* lista = std::get_if<ListaImpostazioni>(&argomenti->second.valore); lista && !lista->empty())
            if (const auto* primo = std::get_if<std::string>(&lista->front().valore)) return *primo;
    return {};
}

// Accepts a program inside the bundle, under the path as recorded or as percorsoSulSistema gives
// it. The slash keeps "/Applications/Foo.app2" from passing for "/Applications/Foo.app".
bool programmaDellApp(const std::string& programma, const AppDaTogliere& app) {
    if (programma.empty()) return false;
    return programma.starts_with(app.percorso + "/") || programma.starts_with(percorsoSulSistema(app.percorso) + "/");
}

// Launch agents and daemons of the app, and the helper programs they start.
void cercaServizi(StatoRicerca& s) {
    const std::array<std::pair<std::string, bool>, 1> cartelle{{{(cartellaLibreria() / "LaunchAgents").string(), false}}};
    for (const auto& [cartella, diSistema] : cartelle) {
        for (const auto& n : elencaCartella(cartella)) {
            if (!n.ends_with(".plist") || diApple(n)) continue;
            // A plist that cannot be read becomes an empty map: the service can still match by its
            // file name, which then serves as its label too.
            const auto plist = leggiDizionarioPlist(cartella + "/" + n).value_or(MappaImpostazioni{});
            // Six is the length of ".plist", which the test above has guaranteed.
            const std::string senza = n.substr(0, n.size() - 6);
            const std::string label = testoDelPlist(plist, "Label").value_or(senza);
            const std::string programma = programmaDelServizio(plist);
            // Label and file name may differ, so the stronger of the two matches counts.
            const auto c = std::max(corrispondenzaId(label, s.id), corrispondenzaId(senza, s.id));
            // A service that starts a program inside the app belongs to it whatever it is called,
            // so this both admits the entry and clears soloNome.
            const bool dalProgramma = programmaDellApp(programma, s.app);
            if (c == Corrispondenza::nessuna && !dalProgramma) continue;
            aggiungiResto(s, {cartella + "/" + n, cat::servizioAvvio, false, label, diSistema,
                              !dalProgramma && c == Corrispondenza::soloNome});
        }
    }
}

// Cuts at the last dot, so "a.tar.gz" becomes "a.tar"; a dot in first position is part of the name
// and stays.
std::string senzaEstensione(const std::string& nome) {
    const auto punto = nome.rfind('.');
    return punto == std::string::npos || punto == 0 ? nome : nome.substr(0, punto);
}

// What sits in the vendor's own folder under a product's name.
void cercaVenditoriSecondo(StatoRicerca& s) {
    const std::string l = cartellaLibreria().string();
    const std::string casaRidotta = soloLettereECifre(minuscolo(s.app.casa));
    const std::array<std::tuple<std::string, std::string_view, bool>, 2> luoghiVenditore{{
        {l + "/Logs", cat::registri, false},
        {l + "/Application Support", cat::datiApp, true},
    }};
    for (const auto& [radice, categoria, personale] : luoghiVenditore) {
        for (const auto& v : cartelleVenditore(s, radice, true)) {
            const std::string vRidotto = soloLettereECifre(minuscolo(v));
            // The vendor is recognised by the second part of the identifier or by the app's casa.
            // The empty checks matter because a folder whose name reduces to nothing would
            // otherwise equal a missing vendor.
            const bool delVenditore = (!s.parolaVenditore.empty() && vRidotto == s.parolaVenditore) ||
                                      (!casaRidotta.empty() && vRidotto == casaRidotta);
            const std::string p = radice + "/" + v;
            for (const auto& w : elencaCartella(p)) {
                if (nascosto(w)) continue;
                const std::string n = soloLettereECifre(minuscolo(senzaEstensione(w)));
                // Inside the vendor's own folder a distinctive word at the end is enough: with
                // "writer" among the words, "AcmeWriter" reduces to "acmewriter" and matches. The
                // word must be shorter than the entry, so an entry equal to it has to match
                // through s.nomi instead.
                const bool perParola = delVenditore && std::any_of(s.paroleNome.begin(), s.paroleNome.end(),
                    [&](const std::string& parola) { return parola.size() < n.size() && n.ends_with(parola); });
                if (s.nomi.contains(n) || perParola) aggiungiResto(s, {p + "/" + w, categoria, personale, {}, false, true});
            }
        }
    }
}

// The per-user cache and temporary folders, by identifier.
void cercaCartelleDarwin(StatoRicerca& s) {
    const std::array<std::pair<int, std::string_view>, 2> cartelle{{{limitiDisinstalla::confstrCache, cat::cache},
                                                                     {limitiDisinstalla::confstrTemporanei, cat::fileTemporanei}}};
    for (const auto& [nome, categoria] : cartelle) {
        const auto cartella = cartellaDarwin(nome);
        if (!cartella) continue;
        for (const auto& n : elencaCartella(*cartella)) {
            const std::string b = minuscolo(n);
            Corrispondenza c = Corrispondenza::nessuna;
            // Besides the plain identifier, accepts it followed by a dot or as an ending after
            // "+". By now s.id also holds the labels of the services found, so the folders of an
            // app's helpers are recognised too.
            for (const auto& i : s.id) {
                if (b == i) c = Corrispondenza::piena;
                else if (b.starts_with(i + ".") || b.ends_with("+" + i))
                    c = std::max(c, i.find('.') == std::string::npos ? Corrispondenza::soloNome : Corrispondenza::piena);
            }
            if (c != Corrispondenza::nessuna)
                aggiungiResto(s, {*cartella + "/" + n, categoria, false, {}, false, c == Corrispondenza::soloNome});
        }
    }
}

// Shared containers of the identifier without its trailing number.
void cercaContenitoriSenzaNumero(StatoRicerca& s) {
    const std::string bid = minuscolo(s.app.bid);
    std::string d = bid;
    while (!d.empty() && d.back() >= '0' && d.back() <= '9') d.pop_back();
    // Stops when there was no number to remove or when too little is left. "com.acme.writer3"
    // becomes "com.acme.writer" and goes on; "com.acme2" becomes "com.acme", which would match
    // anything of that vendor. What is found is marked soloNome, since it may belong to another
    // release.
    if (d == bid || partiNonVuote(d, '.').size() <= 2) return;
    const std::string cartella = (cartellaLibreria() / "Group Containers").string();
    for (const auto& x : elencaCartella(cartella)) {
        if (nascosto(x)) continue;
        const std::string b = minuscolo(x);
        if (b == d || b.ends_with("." + d)) aggiungiResto(s, {cartella + "/" + x, cat::contenitoreCondiviso, true, {}, false, true});
    }
}

// Collects the reduced names that may identify the app by equality. Short and generic ones are
// dropped because they would claim unrelated folders; an app left with no name is still searched
// by identifier. The bundle's own name is read only for apps without a desktop entry.
std::set<std::string> insiemeNomi(const AppDaTogliere& app) {
    std::set<std::string> nomi;
    std::vector<std::string> candidati{minuscolo(app.nome)};
    if (!app.desktop)
        if (const auto info = leggiDizionarioPlist(app.percorso + "/Contents/Info.plist"))
            candidati.push_back(minuscolo(testoDelPlist(*info, "CFBundleName").value_or("")));
    for (const auto& c : candidati) {
        const std::string ridotto = soloLettereECifre(c);
        if (ridotto.size() >= limitiDisinstalla::minimoCaratteriNome && !paroleGeneriche().contains(ridotto))
            nomi.insert(ridotto);
    }
    return nomi;
}

void preparaTeam(StatoRicerca& s) {
    if (s.app.desktop) return;
    s.team = leggiTeamEFirmatario(s.app.percorso).team;
    if (!s.team) return;
    // Cleared only once a team is known, then set again at the first other bundle signed by the
    // same team. cercaContenitoriCondivisi trusts the team prefix only while this is false.
    s.teamCondiviso = false;
    for (const auto& altro : trovaPacchettiApp()) {
        if (altro == s.app.percorso) continue;
        if (leggiTeamEFirmatario(altro).team == s.team) {
            s.teamCondiviso = true;
            return;
        }
    }
}

}  // namespace

// Tries each ending once, in the order given, so the order of the list matters. With ".plist"
// before ".db", "foo.db.plist" becomes "foo" but "foo.plist.db" becomes "foo.plist". The
// comparison is case-sensitive, so callers lowercase the name first.
std::string senzaFinali(std::string nome, std::initializer_list<std::string_view> finali) {
    for (const auto f : finali)
        if (nome.ends_with(f)) nome.erase(nome.size() - f.size());
    return nome;
}

// Only the name is lowercased here, so the identifiers must already be. "com.acme.writer.plist"
// matches "com.acme.writer" in full, while "com.acme.writer2" does not match, since a dot must
// follow. For the dotless identifier "gimp", "gimp" itself is piena but "gimp.conf" is soloNome.
Corrispondenza corrispondenzaId(const std::string& nome, const std::vector<std::string>& id) {
    const std::string b = minuscolo(nome);
    Corrispondenza trovata = Corrispondenza::nessuna;
    for (const auto& i : id) {
        // An empty identifier would otherwise match any name that starts with a dot.
        if (i.empty()) continue;
        if (b == i) return Corrispondenza::piena;
        if (b.starts_with(i + "."))
            trovata = std::max(trovata, i.find('.') == std::string::npos ? Corrispondenza::soloNome : Corrispondenza::piena);
    }
    return trovata;
}

bool corrispondeAId(const std::string& nome, const std::vector<std::string>& id) {
    return corrispondenzaId(nome, id) != Corrispondenza::nessuna;
}

// Splits the name into words worth searching for, leaving out the vendor's, which is taken as the
// second part of the identifier. "Acme Writer" with "com.acme.writer" keeps "writer" if it is long
// enough. The identifier must be lowercase, because it is compared with lowercased words.
std::vector<std::string> paroleDelNome(const std::string& nome, const std::string& bidMinuscolo) {
    const auto partiBid = partiNonVuote(bidMinuscolo, '.');
    const std::string venditore = partiBid.size() > 1 ? partiBid[1] : std::string();
    std::vector<std::string> parole;
    std::string parola;
    const auto chiudi = [&] {
        const std::string ridotta = soloLettereECifre(parola);
        if (ridotta.size() >= limitiDisinstalla::minimoCaratteriNome && !paroleGeneriche().contains(ridotta))
            parole.push_back(ridotta);
        parola.clear();
    };
    // Letters and digits of any script count as word characters: bytes of
    // multi-byte UTF-8 sequences stay inside the word, as a Unicode split would keep them.
    for (const char c : minuscolo(nome)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || std::isalnum(u)) parola += c;
        else chiudi();
    }
    // The last word has no separator after it, so it is closed here.
    chiudi();
    std::vector<std::string> senzaVenditore;
    for (const auto& p : parole)
        if (p != venditore) senzaVenditore.push_back(p);
    // If the vendor's word was the only one, it is kept: an app named just after its vendor would
    // otherwise have no words at all.
    return senzaVenditore.empty() ? parole : senzaVenditore;
}

Disinstallazione cercaResti(const AppDaTogliere& app, const std::optional<std::vector<Pretendente>>& installate) {
    StatoRicerca s{app};
    const std::string bid = minuscolo(app.bid);
    // An AppImage's own identifier may be only its file's name (one thrown in
    // the Trash): a name, not an identity, unless its desktop entry declares
    // it too. What answers to a name alone is never chosen for the person.
    const bool appImage = app.tipo() == TipoApp::appImage;
    // The entry is dereferenced unchecked, so an AppImage must come with its desktop data.
    auto altri = appImage ? idDellAppDesktop(*app.desktop, "") : idDiQualunqueApp(app);
    if (!appImage || std::find(altri.begin(), altri.end(), bid) != altri.end()) s.id.push_back(bid);
    // The app's own identifier, when accepted, is already first in s.id, so its duplicate is
    // skipped here.
    for (auto& i : altri)
        if (i != bid) s.id.push_back(std::move(i));
    s.nomi = insiemeNomi(app);
    const auto partiBid = partiNonVuote(bid, '.');
    s.parolaVenditore = partiBid.size() > 1 ? soloLettereECifre(partiBid[1]) : std::string();
    s.prefisso = prefissoVenditore(bid);
    s.paroleNome = paroleDelNome(app.nome, bid);
    preparaTeam(s);
    // A caller that already has the installed apps can pass them in; otherwise they are gathered
    // for this search.
    s.installate = installate ? *installate : idDelleAppInstallate();
    if (app.desktop && app.desktop->debian) s.fileDelPacchetto = fileDelPacchettoDebian(*app.desktop->debian);

    cercaLibreria(s);
    cercaVenditoriPrimo(s);
    cercaContenitoriCondivisi(s);
    cercaRapportiCrash(s);
    cercaServizi(s);
    cercaLuoghiLinux(s);
    cercaPlugin(s);
    cercaVenditoriSecondo(s);
    // Must follow the service searches, which supply the labels, and precede cercaCartelleDarwin,
    // which uses them. They are lowercased like every identifier in s.id. Adding them earlier
    // would widen the other searches as well.
    for (const auto& r : s.resti)
        if (r.label) s.id.push_back(minuscolo(*r.label));
    cercaCartelleDarwin(s);
    cercaContenitoriSenzaNumero(s);

    // Sorting by category and then path makes the result independent of the order in which the
    // searches ran.
    std::sort(s.resti.begin(), s.resti.end(), [](const Resto& a, const Resto& b) {
        return std::tie(a.categoria, a.percorso) < std::tie(b.categoria, b.percorso);
    });
    return {app, std::move(s.resti)};
}

// Entries are whole names in lowercase, spaces included, and callers lowercase before looking them
// up. restoPermesso relies on this set too: a name added here is no longer matched by name and
// also becomes refused for removal below Application Support.
const std::set<std::string>& nomiDiApple() {
    static const std::set<std::string> nomi{
        "addressbook", "animoji", "askpermission", "callhistorydb", "callhistorytransactions", "clouddocs",
        "controlcenter", "differentialprivacy", "diskimages", "facetime", "fileprovider", "instruments",
        "intelligenceflow", "knowledge", "mobilesync", "music", "sesstorage", "spotlight", "syncservices", "xcode",
        "appplaceholdersyncd", "contactsd", "homeenergyd", "icloud", "icdd", "identityservicesd",
        "locationaccessstored", "networkserviceproxy", "tipsd", "apple", "app store", "btserver", "proapps",
        "script editor", "ilifemediabrowser", "livefsd", "dock", "accounts", "applemediaservices", "family", "homed",
        "mobile documents", "keychains", "mail", "messages", "photos", "safari", "calendars", "notes", "reminders",
        "voicememos", "shortcuts", "biome", "trial"};
    return nomi;
}

// Words too common to identify an app, compared after reduction, so entries must be plain
// lowercase letters or digits. They are dropped both from the full names and from the single words
// of a name.
const std::set<std::string>& paroleGeneriche() {
    static const std::set<std::string> parole{
        "backup", "backups", "data", "dati", "support", "shared", "library", "cache", "caches", "logs", "temp",
        "default", "user", "users", "documents", "downloads", "desktop", "music", "pictures", "movies", "settings",
        "config", "update", "updates", "updater", "helper", "helpers", "plugins", "files", "apps", "application",
        "applications", "common", "local", "sync", "cloud", "mail", "photos", "notes", "calendar", "contacts",
        "messages", "safari", "preview", "home", "system", "tools", "utility", "utilities", "agent", "service",
        "services", "launcher", "installer", "uninstaller", "assistant", "manager", "client", "server", "player",
        "editor", "viewer", "reader"};
    return parole;
}

}  // namespace velto::Disinstalla
