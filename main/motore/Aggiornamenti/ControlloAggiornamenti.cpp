/*
 * Builds the list of updates: the installed bundles are checked by a few threads through the given
 * sources, the package managers' apps are added from what their tools report, and the whole is
 * sorted. controllaAggiornamenti runs these steps in order, controllaPacchetti shares the bundles
 * among the threads and controllaApp makes one record. The threads share the index of the next
 * bundle, the finished records and the feed counts under one mutex, while the sources are asked
 * outside it.
 */
#include "motore/Aggiornamenti/ControlloAggiornamenti.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "motore/Aggiornamenti/CanaleSparkle.h"
#include "motore/Aggiornamenti/PacchettiAggiornabili.h"
#include "motore/Aggiornamenti/RichiestaHttps.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/VersioneSistema.h"

namespace velto::Aggiornamenti {
namespace fs = std::filesystem;

std::optional<VersioneTrovata> FontiAggiornamenti::chiediAppStore(const std::string&) { return std::nullopt; }

RispostaCanale FontiAggiornamenti::leggiCanale(const std::string& indirizzo, const std::string& corta,
                                               const std::string& build) {
    const auto risposta = richiediHttps(indirizzo);
    if (!risposta) return {};
    // A refusal such as 404 still shows that the server answered, so the feed counts as reached
    // without a version.
    if (risposta->stato > 399) return {true, std::nullopt};
    return {true, CanaleSparkle::sceltaDalCanale(CanaleSparkle::leggi(risposta->corpo), versioneDelSistema(), corta, build)};
}

FontiAggiornamenti& fontiDelProdotto() {
    static FontiAggiornamenti fonti;
    return fonti;
}

std::string nomeDaPercorso(const std::string& percorso) {
    std::string nome = percorso.substr(percorso.rfind('/') == std::string::npos ? 0 : percorso.rfind('/') + 1);
    // Each search starts again from the beginning, so a ".app" formed by joining the two sides of
    // a removed one goes too: "x.a.apppp" becomes "x.app", then "x".
    for (std::size_t i; (i = nome.find(".app")) != std::string::npos;) nome.erase(i, 4);
    return nome;
}

namespace {

bool feedHttps(const std::string& indirizzo) {
    const auto due = indirizzo.find("://");
    return due != std::string::npos && indirizzo.compare(0, due, "https") == 0 && due + 3 < indirizzo.size();
}

bool ricevutaDelloStore(const std::string& percorso) {
    std::error_code e;
    // The link itself is looked at, so a dangling one counts as present; a path that cannot be
    // examined counts as no receipt.
    return fs::symlink_status(percorso + "/Contents/_MASReceipt", e).type() != fs::file_type::not_found && !e;
}

}  // namespace

Aggiornamento controllaApp(const std::string& percorso, const MappaImpostazioni& info, FontiAggiornamenti& fonti,
                           ContoCanali* canali) {
    const std::string corta = testoDelPlist(info, "CFBundleShortVersionString").value_or("");
    const std::string build = testoDelPlist(info, "CFBundleVersion").value_or("");
    Aggiornamento a{percorso, nomeDaPercorso(percorso), corta.empty() ? build : corta, std::nullopt,
                    Aggiornamento::Fonte::propria, std::nullopt};
    const auto id = testoDelPlist(info, "CFBundleIdentifier");
    if (id && ricevutaDelloStore(percorso)) {
        // An answer here ends the check and the feed is not asked; without one the app goes on to
        // its feed.
        if (auto trovata = fonti.chiediAppStore(*id)) {
            a.nuova = std::move(trovata->first), a.novita = std::move(trovata->second);
            a.fonte = Aggiornamento::Fonte::appStore;
            return a;
        }
    }
    const auto feed = testoDelPlist(info, "SUFeedURL");
    if (feed && feedHttps(*feed)) {
        RispostaCanale risposta = fonti.leggiCanale(*feed, corta, build);
        if (canali) {
            ++canali->chiesti;
            if (risposta.raggiunto) ++canali->raggiunti;
        }
        // The version may be the installed one again, so this source alone does not mean an
        // update; daAggiornare compares the two.
        if (auto& trovata = risposta.trovata) {
            a.nuova = std::move(trovata->first), a.novita = std::move(trovata->second);
            a.fonte = Aggiornamento::Fonte::sparkle;
        }
    }
    return a;
}

std::vector<Aggiornamento> controllaPacchetti(const std::vector<std::pair<std::string, MappaImpostazioni>>& app,
                                              FontiAggiornamenti& fonti, ContoCanali* canali) {
    std::vector<Aggiornamento> finiti;
    ContoCanali contati;
    std::mutex lucchetto;
    std::size_t prossimo = 0;
    // Six workers take the next bundle in list order as each finishes one:
    // at most six checks are ever in flight.
    const auto lavora = [&] {
        for (;;) {
            std::size_t mio;
            {
                std::lock_guard l(lucchetto);
                if (prossimo == app.size()) return;
                mio = prossimo++;
            }
            // A count of its own lets controllaApp run without the lock; it is added to the shared
            // one afterwards.
            ContoCanali suoi;
            Aggiornamento a = controllaApp(app[mio].first, app[mio].second, fonti, &suoi);
            std::lock_guard l(lucchetto);
            finiti.push_back(std::move(a));
            contati.chiesti += suoi.chiesti;
            contati.raggiunti += suoi.raggiunti;
        }
    };
    std::vector<std::jthread> operai;
    for (std::size_t i = 0; i < std::min(appInVoloAlMassimo, app.size()); ++i) operai.emplace_back(lavora);
    // Destroying the jthreads joins them, so from here finiti and contati are complete and can be
    // read without the lock.
    operai.clear();
    if (canali) {
        canali->chiesti += contati.chiesti;
        canali->raggiunti += contati.raggiunti;
    }
    return finiti;
}

namespace {

// Root-locale lowercasing keeps the order independent of the user's language, and NFC makes a
// letter with a combining accent equal to its single-character form; if ICU fails, the lowercased
// name still serves.
icu::UnicodeString chiaveNome(const std::string& nome) {
    UErrorCode stato = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(stato);
    icu::UnicodeString minuscolo = icu::UnicodeString::fromUTF8(nome).toLower(icu::Locale::getRoot());
    if (U_FAILURE(stato)) return minuscolo;
    icu::UnicodeString composto = nfc->normalize(minuscolo, stato);
    return U_FAILURE(stato) ? minuscolo : composto;
}

}  // namespace

void ordinaAggiornamenti(std::vector<Aggiornamento>& elenco) {
    std::vector<std::pair<icu::UnicodeString, Aggiornamento>> chiavi;
    // The key is computed before emplace_back moves the record, so a.nome is still whole, and each
    // name is folded once rather than at every comparison.
    for (auto& a : elenco) chiavi.emplace_back(chiaveNome(a.nome), std::move(a));
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const auto& x, const auto& y) {
        if (x.second.daAggiornare() != y.second.daAggiornare()) return x.second.daAggiornare();
        return x.first.compareCodePointOrder(y.first) < 0;
    });
    elenco.clear();
    for (auto& [chiave, a] : chiavi) elenco.push_back(std::move(a));
}

EsitoAggiornamenti controllaAggiornamenti(FontiAggiornamenti& fonti) {
    std::vector<std::pair<std::string, MappaImpostazioni>> pacchetti;
    for (const AppDaTogliere& app : leggiAppInstallate()) {
        if (app.tua) continue;   // the person's own apps are theirs to update
        if (auto info = leggiDizionarioPlist(app.percorso + "/Contents/Info.plist"))
            pacchetti.emplace_back(app.percorso, std::move(*info));
    }
    EsitoAggiornamenti esito;
    esito.elenco = controllaPacchetti(pacchetti, fonti, &esito.fonti.canali);
    // Read once, so the records and the dates reported below come from the same answers.
    const VersioniNote note = leggiVersioniNote();
    for (Aggiornamento& a : aggiornamentiDelDesktop(Disinstalla::leggiAppDelDesktop(), note)) esito.elenco.push_back(std::move(a));
    ordinaAggiornamenti(esito.elenco);
    esito.fonti.apt = note.apt;
    esito.fonti.aptAggiornati = note.aptAggiornati;
    esito.fonti.flatpak = note.flatpak;
    esito.fonti.flatpakAggiornati = note.flatpakAggiornati;
    return esito;
}

}  // namespace velto::Aggiornamenti
