// The analysis driver: its state and the first phase (installed apps and
// launch services, running processes, access to the protected places).
#include "motore/Analisi/AnalisiProfonda.h"

#include <sys/stat.h>

#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/MisuratoriParalleli.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Analisi/AppDesktopAperte.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// The app bundles of one folder and of its subfolders, two levels, no more.
void pacchettiIn(const std::string& cartella, std::vector<std::string>& pacchetti) {
    // A reserved folder gives nothing, not even an error, so its apps stay unknown to the run.
    if (eRiservata(cartella)) return;
    for (const auto& nome : elencaCartella(cartella)) {
        const std::string p = cartella + "/" + nome;
        if (nome.ends_with(".app")) {
            // A bundle is taken whole and not opened, so an app nested inside another one is not
            // collected.
            pacchetti.push_back(p);
        } else if (haTipoFile(p, TipoFile::cartella) && !eRiservata(p)) {
            for (const auto& dentro : elencaCartella(p))
                if (dentro.ends_with(".app")) pacchetti.push_back(p + "/" + dentro);
        }
    }
}

// Gives nothing for a plist that cannot be read, a top level that is not a map, a missing key or a
// value that is not text. An empty text still comes back as a value.
std::optional<std::string> idDelPacchetto(const std::string& pacchetto) {
    const auto plist = leggiPlist(pacchetto + "/Contents/Info.plist");
    if (!plist) return std::nullopt;
    const auto* m = std::get_if<MappaImpostazioni>(&plist->valore);
    if (!m) return std::nullopt;
    const auto it = m->find("CFBundleIdentifier");
    if (it == m->end()) return std::nullopt;
    const auto* t = std::get_if<std::string>(&it->second.valore);
    if (!t) return std::nullopt;
    return *t;
}

}  // namespace

bool eRiservata(const std::string& percorso) {
    const auto r = cartelleRiservate();
    return r && r->contains(percorso);
}

std::optional<std::string> idPacchettoDi(const std::string& pacchetto) { return idDelPacchetto(pacchetto); }

// Only a reference to the table of sources is kept, so a table passed in must outlive this object.
AnalisiProfonda::AnalisiProfonda(GradoControllo g, const SorgentiAnalisi& sorgenti)
    : sorgenti_(sorgenti),
      tabelle_(tabelleDellaCorsa(g)),
      misuratori_(std::make_unique<MisuratoriDellaCorsa>()) {}

// Defined here and not in the header, where MisuratoriDellaCorsa is only declared: the unique_ptr
// needs the complete type to delete it.
AnalisiProfonda::~AnalisiProfonda() = default;

AnalisiSpazio AnalisiProfonda::analizza(const Avanzamento& avanzamento) {
    // One object serves one run: a second call returns an empty result at once and reports no
    // progress.
    if (eseguita_) return AnalisiSpazio::vuota();
    eseguita_ = true;
    Inizio inizio;
    primaFase(avanzamento, inizio);
    secondaFase(avanzamento, inizio);
    return faseFinale(avanzamento, inizio);
}

void AnalisiProfonda::primaFase(const Avanzamento& avanzamento, Inizio& inizio) {
    senzaMaterializzare();
    inizio.momento = Momento::adesso();
    // When the volume cannot be read the three sizes stay 0 and the run goes on.
    if (const auto v = volumeDati()) {
        inizio.totale = v->totale;
        inizio.libero = v->libero;
        inizio.usato = v->usato;
    }
    avanzamento(passoAppInstallate, 0.03);
    // Must come before raccogliApp, which uses the process list to tell which desktop-entry apps
    // are open.
    tabelle_.app.processi = eseguibiliAttivi();
    raccogliApp();
    inizio.accessoCompleto = haAccessoCompleto();
    impostaCartelleRiservate({});
}

void AnalisiProfonda::raccogliApp() {
    // No desktop index of app bundles exists here: the folder listing is the whole gathering.
    std::vector<std::string> pacchetti;
    const auto& l = luoghi();
    const std::string& casa = tabelle_.contesto.casa;
    AppDellaCorsa& app = tabelle_.app;
    for (const auto& cartella : {l.diSistema("/Applications").string(), casa + "/Applications",
                                 l.diSistema("/System/Applications").string(),
                                 l.diSistema("/System/Applications/Utilities").string(),
                                 l.diSistema("/System/Library/CoreServices").string()})
        pacchettiIn(cartella, pacchetti);
    // The Utilities folder is reached twice, as a subfolder of /System/Applications and by itself;
    // the set keeps each path once. It also sorts them, so of two bundles with the same identifier
    // the later path wins in this loop.
    const std::set<std::string> unici(pacchetti.begin(), pacchetti.end());
    for (const auto& p : unici) {
        if (const auto id = idDelPacchetto(p)) {
            const std::string basso = minuscolo(*id);
            if (!basso.empty()) app.ids[basso] = p;
        }
        // "/Applications/My App.app" gives "my app". Only the last extension goes, so "My.App.app"
        // gives "my.app".
        std::string nome = p.substr(p.rfind('/') + 1);
        nome = minuscolo(nome.substr(0, nome.rfind('.')));
        app.nomi.insert(nome);
        app.nomi.insert(soloLettereECifre(nome));
    }
    // Needs the identifiers of the bundles already in the table, because they take precedence over
    // those of desktop entries.
    raccogliAppDesktop();
    for (const auto& cartella : {casa + "/Library/LaunchAgents", l.diSistema("/Library/LaunchAgents").string(),
                                 l.diSistema("/Library/LaunchDaemons").string()}) {
        if (eRiservata(cartella)) continue;
        for (const auto& nome : elencaCartella(cartella)) {
            if (!nome.ends_with(".plist")) continue;
            // 6 is the length of ".plist". The label comes from the file name, not from the
            // content: "com.example.Agent.plist" gives "com.example.agent".
            const std::string etichetta = minuscolo(nome.substr(0, nome.size() - 6));
            app.ids[etichetta] = cartella + "/" + nome;
            const auto parti = partiNonVuote(etichetta, '.');
            // Of "com.example.agent" only "agent" goes on as a name; a label without parts, such
            // as one made of dots, is used whole.
            app.nomi.insert(soloLettereECifre(parti.empty() ? etichetta : parti.back()));
        }
    }
    // Runs once bundles, desktop entries and launch services are all in. "com.example.agent" adds
    // "com.example", while a key of a single part adds nothing.
    for (const auto& [chiave, percorso] : app.ids) {
        const auto parti = partiNonVuote(chiave, '.');
        if (parti.size() >= 2) app.fornitori.insert(parti[0] + "." + parti[1]);
    }
    // Last, once the bundles and the running desktop-entry apps are all known.
    app.idAperti = idApertiDi(app);
}

void AnalisiProfonda::raccogliAppDesktop() {
    // A bundle keeps its identifier when a desktop entry has the same one.
    const auto desktop = leggiAppDesktop();
    AppDellaCorsa& app = tabelle_.app;
    aggiungiAppDesktop(app, desktop, idAppDesktopAperte(desktop, app.processi, appFlatpakAttive()));
}

}  // namespace velto
