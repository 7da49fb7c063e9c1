/*
 * Turns search results, ticks and the removal plan into what the screens show: three-state marks,
 * grouped leftovers, totals and the sentences of the confirmation. The functions keep no state of
 * their own; the two click handlers change the sets the caller passes in. Leftovers are first
 * split by kind, and the split decides what an app's mark covers and what a click on it changes.
 * The confirmation texts read the plan instead of the ticks, except where they must tell which
 * personal data stays behind.
 */
#include "motore/Disinstalla/TestiSchermi.h"

#include <algorithm>

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Formato/ElencaConE.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto::Disinstalla {
namespace {

// How many leftover names a closed group lists before the rest shrink to an ellipsis.
constexpr std::size_t nomiNelSottotitolo = 3;

bool contiene(const std::set<std::string>& s, const std::string& k) { return s.contains(k); }

// Zero is tested first, so a group with nothing in it (0 of 0) reads as empty and not as full.
StatoGruppo stato(std::size_t presi, std::size_t tutti) {
    if (presi == 0) return StatoGruppo::vuoto;
    return presi == tutti ? StatoGruppo::pieno : StatoGruppo::mezzo;
}

std::vector<std::string> percorsi(const std::vector<Resto>& resti) {
    std::vector<std::string> p;
    for (const auto& r : resti) p.push_back(r.percorso);
    return p;
}

// Names listed in a sentence, each as every view shows a name.
std::string elencaNomiMostrati(const std::vector<std::string>& nomi) {
    std::vector<std::string> mostrati;
    for (const auto& n : nomi) mostrati.push_back(nomeSenzaEquivoci(n));
    return elencaConE(mostrati);
}

}  // namespace

// The order of the tests matters: a leftover used by another app goes to `daControllare` even when
// it is personal, while a personal one matched by name alone goes to `personali`. What reaches
// `normali` meets the same three conditions as the default choice in SceltaResti.
TipiResti dividiResti(const std::vector<Resto>& resti) {
    TipiResti t;
    for (const auto& r : resti) {
        if (r.usatoDa || (r.soloNome && !r.personale)) t.daControllare.push_back(r);
        else if (r.personale) t.personali.push_back(r);
        else t.normali.push_back(r);
    }
    return t;
}

// No places give an empty string, so the caller can append the result as it is. Four places give
// the first name followed by " e altri 3"; the count is at least 2 here, which keeps the plural
// right.
std::string restiDelLAvviso(const std::vector<std::string>& luoghi) {
    if (luoghi.empty()) return {};
    std::vector<std::string> nomi;
    for (const auto& l : luoghi) nomi.push_back(nomeSenzaEquivoci(l));
    // Two places fit an alert; from three on, the first says where and a count the rest.
    if (nomi.size() <= 2) return ": " + elencaConE(nomi);
    return ": " + nomi.front() + " e altri " + std::to_string(nomi.size() - 1);
}

bool giaNelCestino(const AppDaTogliere& app) {
    // The user's own Trash, or a disk's: ".Trash-<uid>" or the shared ".Trash/<uid>" at its top.
    const std::string& p = app.percorso;
    // The slash after "files" keeps a sibling folder whose name merely begins that way from
    // matching. The disk forms are searched anywhere in the path, because what comes before them
    // depends on where the disk is mounted.
    return p.starts_with((luoghi().cestino() / "files").string() + "/") || p.find("/.Trash-") != std::string::npos ||
           p.find("/.Trash/") != std::string::npos;
}

// The app counts as one item beside its normal leftovers: app ticked and 2 of 3 leftovers ticked
// is 3 of 4, so half. An app already in the Trash is left out of both numbers, otherwise its mark
// could not become full. Personal leftovers and those to check do not weigh on it.
StatoGruppo statoDellApp(const Disinstallazione& d, const std::set<std::string>& togliApp,
                         const std::set<std::string>& resti) {
    const auto normali = dividiResti(d.resti).normali;
    const bool nelCestino = giaNelCestino(d.app);
    std::size_t presi = !nelCestino && contiene(togliApp, d.app.percorso) ? 1 : 0;
    for (const auto& r : normali) presi += contiene(resti, r.percorso) ? 1 : 0;
    return stato(presi, normali.size() + (nelCestino ? 0 : 1));
}

// Only a full mark clears; an empty or half one fills up. Personal leftovers and those to check
// keep their ticks either way, and an app already in the Trash is not added.
void cliccaPuntoApp(const Disinstallazione& d, std::set<std::string>& togliApp, std::set<std::string>& resti) {
    const auto normali = percorsi(dividiResti(d.resti).normali);
    if (statoDellApp(d, togliApp, resti) == StatoGruppo::pieno) {
        togliApp.erase(d.app.percorso);
        sottraiElenco(resti, normali);
        return;
    }
    if (!giaNelCestino(d.app)) togliApp.insert(d.app.percorso);
    resti.insert(normali.begin(), normali.end());
}

// Groups start in the order their category first appears, then go by size, largest first. The sort
// is stable, so groups of equal size keep that first order, and leftovers inside a group keep the
// order they came in.
std::vector<GruppoResti> gruppiPerCategoria(const std::vector<Resto>& resti) {
    std::vector<GruppoResti> gruppi;
    for (const auto& r : resti) {
        auto it = std::find_if(gruppi.begin(), gruppi.end(), [&](const GruppoResti& g) { return g.categoria == r.categoria; });
        // Inserting may move the vector's storage, so the iterator is taken again from `insert`
        // before it is used below.
        if (it == gruppi.end()) it = gruppi.insert(gruppi.end(), GruppoResti{r.categoria, {}, 0});
        it->resti.push_back(r);
        it->byte += r.byte;
    }
    std::stable_sort(gruppi.begin(), gruppi.end(), [](const GruppoResti& a, const GruppoResti& b) { return a.byte > b.byte; });
    return gruppi;
}

StatoGruppo statoGruppoResti(const GruppoResti& g, const std::set<std::string>& resti) {
    const auto presi = std::count_if(g.resti.begin(), g.resti.end(), [&](const Resto& r) { return contiene(resti, r.percorso); });
    return stato(static_cast<std::size_t>(presi), g.resti.size());
}

// A half-ticked group is completed by the click; it takes a second click to clear it.
void cliccaGruppoResti(const GruppoResti& g, std::set<std::string>& resti) {
    const auto p = percorsi(g.resti);
    if (statoGruppoResti(g, resti) == StatoGruppo::pieno) sottraiElenco(resti, p);
    else resti.insert(p.begin(), p.end());
}

// The count appears from two leftovers on: three under "Cache" give "Cache (3)", one gives plain
// "Cache".
std::string titoloGruppoResti(const GruppoResti& g) {
    return g.resti.size() >= 2 ? g.categoria + " (" + std::to_string(g.resti.size()) + ")" : g.categoria;
}

// A single leftover shows its shortened path whether the group is open or not. With more, an open
// group shows nothing here and a closed one lists names: five leftovers give three names and an
// ellipsis, three give just the names.
std::string sottotitoloGruppoResti(const GruppoResti& g, bool aperto, const std::string& casa) {
    if (g.resti.size() == 1) return nomeSenzaEquivoci(accorciaPercorso(g.resti.front().percorso, casa));
    if (aperto || g.resti.empty()) return {};
    std::string s;
    for (std::size_t i = 0; i < g.resti.size() && i < nomiNelSottotitolo; ++i)
        s += (i ? ", " : "") + nomeSenzaEquivoci(nomeDelResto(g.resti[i].percorso));
    if (g.resti.size() > nomiNelSottotitolo) s += "…";
    return s;
}

// The note stands only when the whole group was matched by name alone; one firm match removes it.
// The empty test is needed because `all_of` is true for an empty list.
std::optional<std::string> notaGruppoResti(const GruppoResti& g) {
    const bool tutti = !g.resti.empty() && std::all_of(g.resti.begin(), g.resti.end(), [](const Resto& r) { return r.soloNome; });
    return tutti ? std::optional<std::string>("trovato per nome") : std::nullopt;
}

// Paths that are not in the set are passed over, so the list may hold more than was ticked.
void sottraiElenco(std::set<std::string>& insieme, const std::vector<std::string>& elenco) {
    for (const auto& s : elenco) insieme.erase(s);
}

// The sum walks what was found, not the ticks, so a ticked path that is absent from `trovate` adds
// nothing.
std::int64_t totaleScelto(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& togliApp,
                          const std::set<std::string>& resti) {
    std::int64_t totale = 0;
    for (const auto& d : trovate) {
        if (contiene(togliApp, d.app.percorso)) totale += d.app.byte;
        for (const auto& r : d.resti)
            if (contiene(resti, r.percorso)) totale += r.byte;
    }
    return totale;
}

// An empty home is a prefix of every string; without the first test each path would gain a "~".
std::string accorciaPercorso(const std::string& percorso, const std::string& casa) {
    if (!casa.empty() && percorso.starts_with(casa)) return "~" + percorso.substr(casa.size());
    return percorso;
}

std::string nomeDelResto(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

std::string cartellaDelResto(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos) return {};
    // For an entry directly under the root, such as "/x", the cut would leave an empty string, so
    // the root is returned by hand.
    return barra == 0 ? "/" : percorso.substr(0, barra);
}

std::string contaResti(std::size_t n) { return conteggio(static_cast<std::int64_t>(n), "resto", "resti"); }

// True also for an app that stays while some of its leftovers go. The app is matched by path, but
// a leftover carries its app's name, so that is what is compared.
bool nellaProva(const Disinstallazione& d, const Prova& prova) {
    return std::any_of(prova.app.begin(), prova.app.end(), [&](const AppDaTogliere& a) { return a.percorso == d.app.percorso; }) ||
           std::any_of(prova.elementi.begin(), prova.elementi.end(), [&](const ElementoProva& e) { return e.app == d.app.nome; });
}

std::vector<ElementoProva> elementiDellApp(const Prova& prova, const std::string& nome) {
    std::vector<ElementoProva> e;
    std::copy_if(prova.elementi.begin(), prova.elementi.end(), std::back_inserter(e),
                 [&](const ElementoProva& x) { return x.app == nome; });
    return e;
}

namespace {
// Narrower than `nellaProva`: the app itself must be in the plan, not just its leftovers.
bool appScelta(const Disinstallazione& d, const Prova& prova) {
    return std::any_of(prova.app.begin(), prova.app.end(), [&](const AppDaTogliere& a) { return a.percorso == d.app.percorso; });
}
}  // namespace

// The joining word follows the first half: " e " after "l'app", a comma after "l'app resta".
// Without leftovers in the plan the count is dropped.
std::string testoRigaConferma(const Disinstallazione& d, const Prova& prova) {
    const bool scelta = appScelta(d, prova);
    const auto n = elementiDellApp(prova, d.app.nome).size();
    std::string t = nomeSenzaEquivoci(d.app.nome) + ": " + (scelta ? "l'app" : "solo i resti, l'app resta");
    if (n > 0) t += (scelta ? " e " : ", ") + contaResti(n);
    return t;
}

// Counts the same items that `testoRigaConferma` names on the row, so the app's own size enters
// only when the app is being removed.
std::int64_t byteRigaConferma(const Disinstallazione& d, const Prova& prova) {
    std::int64_t b = appScelta(d, prova) ? d.app.byte : 0;
    for (const auto& e : elementiDellApp(prova, d.app.nome)) b += e.resto.byte;
    return b;
}

// The button promises one outcome only when everything in the plan shares it. A mix of both, or an
// empty plan, gets the neutral "Sì, togli".
std::string titoloConferma(const Prova& prova) {
    bool perSempre = false, nelCestino = false;
    for (const auto& a : prova.app) {
        const bool cestinata = a.tipo() == TipoApp::appImage || a.tipo() == TipoApp::programmaInCasa;
        (cestinata ? nelCestino : perSempre) = true;
    }
    // The person's own data goes to the Trash; every other leftover is removed.
    for (const auto& e : prova.elementi) (e.resto.personale ? nelCestino : perSempre) = true;
    if (perSempre && !nelCestino) return "Sì, togli per sempre";
    if (nelCestino && !perSempre) return "Sì, metti nel Cestino";
    return "Sì, togli";
}

std::vector<Frase> frasiConferma(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& resti,
                                 const Prova& prova, std::size_t nelDock, bool manca) {
    std::vector<Frase> f;
    // An AppImage or a program in the home goes to the Trash; every other app and the leftovers do not.
    std::vector<std::string> cestinate;
    for (const auto& a : prova.app)
        if (a.tipo() == TipoApp::appImage || a.tipo() == TipoApp::programmaInCasa) cestinate.push_back(a.nome);
    if (cestinate.empty()) {
        f.push_back({appERestiNonNelCestino, true, true});
    } else {
        const bool una = cestinate.size() == 1;
        f.push_back({elencaNomiMostrati(cestinate) + (una ? " va nel Cestino: la recuperi" : " vanno nel Cestino: le recuperi") +
                         " da lì finché non lo svuoti.",
                     true, true});
        // With two such apps in a plan of two, only leftovers remain to be mentioned; with two in
        // a plan of three, the sentence must cover the other app as well.
        f.push_back({cestinate.size() == prova.app.size() ? restiNonNelCestino : altreEResti, true, true});
    }
    if (const auto tuoi = appConDatiTuoi(prova.elementi); !tuoi.empty())
        f.push_back({"Hai scelto anche dati tuoi di " + elencaNomiMostrati(tuoi) +
                         ": account, chat, documenti e impostazioni salvati dentro l'app. Questi vanno nel Cestino: li "
                         "recuperi da lì finché non lo svuoti.",
                     true, true});
    std::vector<std::string> restano;
    for (const auto& d : trovate) {
        // One unticked personal leftover is enough to name the app, but only if the app takes part
        // in the plan; apps the person left alone are not mentioned.
        const bool lasciati = std::any_of(d.resti.begin(), d.resti.end(),
                                          [&](const Resto& r) { return r.personale && !resti.contains(r.percorso); });
        if (lasciati && nellaProva(d, prova)) restano.push_back(d.app.nome);
    }
    if (!restano.empty())
        f.push_back({"I dati tuoi di " + elencaNomiMostrati(restano) + restanoSulComputer});
    if (const int n = quantiServizi(prova.elementi); n >= 1)
        f.push_back({"Fermo " + conteggio(n, "servizio", "servizi") + " all'avvio prima di " +
                     secondoNumero(n, "toglierlo", "toglierli") + "."});
    if (nelDock > 0)
        f.push_back({tolgoDaiPreferiti + std::string(nelDock == 1 ? "la sua icona." : "le loro icone.")});
    if (const int k = quantiDiSistema(prova.elementi, prova.app); k >= 1)
        f.push_back({(k == 1 ? std::string("Un elemento è") : std::to_string(k) + " elementi sono") + " di sistema: " +
                     secondoNumero(k, "lo", "li") + chiedeLaPassword});
    if (!prova.aperte.empty())
        f.push_back({elencaNomiMostrati(prova.aperte) + " " +
                         (prova.aperte.size() == 1 ? "è ancora aperta: la salto" : "sono ancora aperte: le salto") + ".",
                     true});
    if (manca) f.push_back({testoGestioneMancante, true});
    return f;
}

// Zero and negative values both come out as 0, so the screen does not show a negative amount.
std::int64_t byteLiberati(const Esito& esito) { return esito.tolti < 1 ? 0 : esito.tolti; }

// Bytes moved to the Trash are reported apart from the free space before and after, since they
// come free only when it is emptied; the sentence is left out when there are none.
std::string didascaliaFatto(const Esito& esito) {
    std::string t = testoLiberiPrimaEDopo(esito.prima, esito.dopo) + " Scritto nel Registro.";
    if (esito.nelCestino >= 1)
        t += " " + std::string(registroNelCestino) + testoByte(esito.nelCestino) + ", tornano liberi quando lo svuoti.";
    return t;
}

}  // namespace velto::Disinstalla
