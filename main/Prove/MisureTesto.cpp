/*
 * Turns one command-line switch into a report of text lines. The entry function at the end copies
 * what it needs from the arguments and hands a report builder to a detached thread, which passes
 * the finished lines to the writer that ends the process. The builders call the engine's own
 * readers and searches, then lay out the results as tab-separated columns. Clocks are read right
 * around the engine call, so formatting is not counted. The builders share no state here, so each
 * can also be called directly for its lines.
 */
#include "Prove/MisureTesto.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "interfaccia/Puntini/IconaPercorso.h"
#include "motore/Controlli/RighePrestazioni.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/Permesso.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Servizi/Servizi.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Prove {
namespace {

using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

std::string dueDecimali(double secondi) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.2f", secondi);
    return testo;
}

// The separator goes before each part but the first, so {"a", "b"} with ", " gives "a, b" and an
// empty list gives an empty string.
std::string unisci(const std::vector<std::string>& parti, const std::string& fra) {
    std::string r;
    for (std::size_t i = 0; i < parti.size(); ++i) r += (i ? fra : "") + parti[i];
    return r;
}

// Brings text to composed Unicode form: an "e" followed by a combining accent becomes the single
// letter "é", so both spellings compare equal when the groups are sorted.
std::string composta(const std::string& testo) {
    return QString::fromStdString(testo).normalized(QString::NormalizationForm_C).toStdString();
}

// Being switched off is tested first, so a service that is off reads "SPENTO" even if it still has
// a pid.
std::string parolaDiStato(const ServizioBG& s) {
    if (s.spento) return "SPENTO";
    return s.pid ? "acceso" : "pronto";
}

bool stessoNome(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Empty columns keep their tabs, so the columns stay aligned for whoever splits the line. The last
// one holds the package when the leftover has one, otherwise the path.
std::string rigaResto(const Resto& r) {
    return "  " + r.categoria + "\t" + testoByte(r.byte) + "\t" + (r.root ? "password" : "") + "\t" +
           (r.personale ? "dati tuoi" : "") + "\t" + r.label.value_or("") + "\t" +
           (r.pacchetto ? *r.pacchetto : percorsoDaCasa(r.percorso));
}

// A leftover counts as chosen only when no note applies. One that is personal and was found by
// name alone reads "non scelto" with "dati tuoi, trovato per nome".
std::string rigaRestoSegnato(const Resto& r) {
    std::vector<std::string> note;
    if (r.personale) note.push_back("dati tuoi");
    if (r.soloNome) note.push_back("trovato per nome");
    if (r.usatoDa) note.push_back("lo usa anche " + *r.usatoDa);
    return std::string("  ") + (note.empty() ? "SCELTO" : "non scelto") + "\t" + r.categoria + "\t" +
           unisci(note, ", ") + "\t" + percorsoDaCasa(r.percorso);
}

// Builds a claimant from the bundle path alone: its lowercased identifier first, when there is
// one, then those idDellApp finds for the same path.
Disinstalla::Pretendente pretendenteDaPacchetto(const std::string& percorso) {
    const AppDaTogliere app = appDaPacchetto(percorso);
    Disinstalla::Pretendente p{percorso, app.nome, {}};
    // An unreadable identifier would be an empty one, which claims nothing.
    if (!app.bid.empty()) p.id.push_back(minuscolo(app.bid));
    for (auto& id : Disinstalla::idDellApp(percorso, app.bid)) p.id.push_back(std::move(id));
    return p;
}

// Asks for the same icons twice at size 40 and drops the results, since only the time matters: the
// gap between the passes shows what keeping icons in memory saves. Milliseconds are cut, not
// rounded, so 0.0129 s prints as 12.
std::vector<std::string> righeIcone() {
    const auto pacchetti = trovaPacchettiApp();
    const auto passata = [&] {
        const auto inizio = Orologio::now();
        for (const auto& p : pacchetti) (void)iconaDelPercorso(p, 40);
        return static_cast<long long>(secondiDa(inizio) * 1000);
    };
    // The passes run in statements of their own because the operands of one long sum may be
    // evaluated in any order, and the first pass has to come first.
    const long long prima = passata();
    const long long seconda = passata();
    return {"--- icone di " + std::to_string(pacchetti.size()) + " app: " + std::to_string(prima) +
            " ms la prima volta, " + std::to_string(seconda) + " ms dalla memoria"};
}

std::vector<std::string> righeCartelleVietate() {
    const std::string casa = luoghi().casa.string();
    const std::vector<std::string> vietate{
        casa + "/.local/share/keyrings",
        casa + "/.local/share/Trash",
        casa + "/.local/share/flatpak",
        casa + "/.local/share/applications",
        casa + "/.config/autostart",
    };
    std::vector<std::string> righe{"--- cartelle vietate (devono dire no)"};
    for (const auto& c : vietate)
        righe.push_back(std::string("  sicuro: ") + (Disinstalla::restoPermesso(c) ? "SÌ (sbagliato)" : "no") + "\t" +
                        percorsoDaCasa(c));
    return righe;
}

// File name and body are moved into the thread's closure because the caller returns at once and
// its locals are gone by the time the body runs. The closure is not mutable, so the body must be
// callable as const.
template <typename Corpo>
void inUnFilo(std::string file, Corpo corpo) {
    std::thread([file = std::move(file), corpo = std::move(corpo)] { scriviEsitoEdEsci(corpo(), file); }).detach();
}

}  // namespace

std::string percorsoDaCasa(const std::string& percorso) {
    const std::string casa = luoghi().casa.string();
    // Every string starts with an empty one, so without the first test an unknown home would put
    // "~" before every path.
    if (!casa.empty() && percorso.starts_with(casa)) return "~" + percorso.substr(casa.size());
    return percorso;
}

// Only path, name and identifier are filled in; the other fields keep their defaults. An
// identifier that cannot be read becomes an empty string.
AppDaTogliere appDaPacchetto(const std::string& percorso) {
    AppDaTogliere app;
    app.percorso = percorso;
    app.nome = nomeDaPercorsoApp(percorso);
    app.bid = idDelPacchetto(percorso).value_or("");
    return app;
}

std::vector<std::string> righeServizi() {
    const auto inizio = Orologio::now();
    const auto servizi = Servizi::leggi();
    const double secondi = secondiDa(inizio);
    std::vector<std::string> righe{"tempo: " + dueDecimali(secondi) + " s · " + std::to_string(servizi.size()) +
                                   " servizi"};
    std::vector<std::pair<std::string, std::vector<ServizioBG>>> gruppi;
    for (auto& [marca, elenco] : raggruppaPerMarca(servizi)) gruppi.emplace_back(marca, std::move(elenco));
    // Names compare by their UTF-8 bytes, so "Z" comes before "a". Being stable, the sort leaves
    // groups with equal composed names in the order they arrived.
    std::stable_sort(gruppi.begin(), gruppi.end(),
                     [](const auto& a, const auto& b) { return composta(a.first) < composta(b.first); });
    for (const auto& [marca, elenco] : gruppi) {
        righe.push_back("--- " + marca);
        for (const auto& s : elenco)
            righe.push_back("  " + parolaDiStato(s) + "\t" + s.nomeLeggibile() + "\t" + s.label + "\t" + s.descrivi() +
                            (s.sospetto ? "\tSOSPETTO: " + *s.sospetto : "") + "\t" + s.plist);
    }
    // Built from the same reading as the list above, so the summary and the list describe the same
    // moment.
    for (const auto& r : righeServiziInBackground(servizi)) righe.push_back("riga: " + r.testo + " · " + r.valore);
    return righe;
}

std::vector<std::string> righeCercaResti(const std::vector<std::string>& nomi) {
    auto inizio = Orologio::now();
    const auto app = leggiAppInstallate();
    std::vector<std::string> righe{"elenco: " + std::to_string(app.size()) + " app in " + dueDecimali(secondiDa(inizio)) +
                                   " s"};
    for (const auto& a : app)
        righe.push_back("  " + a.nome + "\t" + testoByte(a.byte) + "\t" + a.bid + (a.tua ? "\ttua" : "") +
                        (a.diSistema ? "\tdi sistema" : ""));
    for (const auto& nome : nomi) {
        // The first app with the name wins; a second one of the same name is listed above but not
        // searched.
        const auto trovata = std::find_if(app.begin(), app.end(), [&](const auto& a) { return stessoNome(a.nome, nome); });
        if (trovata == app.end()) {
            righe.push_back("--- " + nome + ": non trovata");
            continue;
        }
        // The clock restarts for each name, so a search's time includes neither the listing nor
        // earlier searches.
        inizio = Orologio::now();
        const auto d = Disinstalla::cercaResti(*trovata);
        const double secondi = secondiDa(inizio);
        righe.push_back("--- " + trovata->nome + " (" + trovata->bid + ") · " + std::to_string(d.resti.size()) +
                        " resti · totale " + testoByte(d.byteTotali()) + " · " + dueDecimali(secondi) + " s");
        righe.push_back("  interni: " + unisci(Disinstalla::idDellApp(trovata->percorso, trovata->bid), ", "));
        for (const auto& r : d.resti) righe.push_back(rigaResto(r));
    }
    return righe;
}

// The flag tells "--altre" followed by nothing, which means no claimants, from a missing
// "--altre", which means every installed app is one. The claimants are gathered once and serve all
// the searches.
std::vector<std::string> righeRestiDi(const std::vector<std::string>& pacchetti, const std::vector<std::string>& altre,
                                      bool conAltre) {
    std::vector<Disinstalla::Pretendente> pretendenti;
    if (conAltre)
        for (const auto& p : altre) pretendenti.push_back(pretendenteDaPacchetto(p));
    else
        pretendenti = Disinstalla::idDelleAppInstallate();
    std::vector<std::string> righe;
    for (const auto& p : pacchetti) {
        const auto d = Disinstalla::cercaResti(appDaPacchetto(p), pretendenti);
        righe.push_back("--- " + d.app.nome + " (" + d.app.bid + ") · " + std::to_string(d.resti.size()) + " resti");
        for (const auto& r : d.resti) righe.push_back(rigaRestoSegnato(r));
    }
    for (auto& r : righeIcone()) righe.push_back(std::move(r));
    for (auto& r : righeCartelleVietate()) righe.push_back(std::move(r));
    return righe;
}

// Switches are tried in this order and the first match wins. Reading the element after the switch
// is not checked here: it relies on posizione matching only when that value is present.
bool avviaMisureTesto(const ArgomentiProve& a) {
    const auto& tutti = a.tutti();
    if (const auto i = a.posizione("--servizi")) {
        inUnFilo(tutti[*i + 1], [] { return righeServizi(); });
        return true;
    }
    if (const auto i = a.posizione("--disinstalla-cerca", 2)) {
        std::vector<std::string> nomi(tutti.begin() + static_cast<long>(*i) + 2, tutti.end());
        inUnFilo(tutti[*i + 1], [nomi] { return righeCercaResti(nomi); });
        return true;
    }
    if (const auto i = a.posizione("--resti-di", 2)) {
        const auto inizio = tutti.begin() + static_cast<long>(*i) + 2;
        // Splits the bundles at "--altre": "--resti-di out.txt A B --altre C" gives {A, B} to
        // search and {C} as claimants. Without the word, the first list runs to the end.
        const auto altre = std::find(inizio, tutti.end(), "--altre");
        std::vector<std::string> pacchetti(inizio, altre);
        // The step past "--altre" is taken only when the word was found, as the end iterator must
        // not be advanced.
        std::vector<std::string> dopoAltre(altre == tutti.end() ? altre : altre + 1, tutti.end());
        const bool conAltre = altre != tutti.end();
        inUnFilo(tutti[*i + 1], [=] { return righeRestiDi(pacchetti, dopoAltre, conAltre); });
        return true;
    }
    return false;
}

}  // namespace velto::Prove
