// The driver's second phase: the background measures, the sources in their
// order with one progress report each, the Homebrew item and the wait for
// the measures.
#include <algorithm>
#include <chrono>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/MisuratoriParalleli.h"
#include "motore/Analisi/MisureRicordate.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

using Sorgente = SorgentiAnalisi::Sorgente;

bool eLibreriaMedia(const std::string& nome) {
    const std::string b = minuscolo(nome);
    return b.ends_with(".photoslibrary") || b.ends_with(".musiclibrary") || b.ends_with(".tvlibrary");
}

std::vector<std::string> cartelleNascoste(const std::string& casa) {
    std::vector<std::string> nascoste;
    for (const auto& nome : elencaCartella(casa)) {
        if (!nome.starts_with(".")) continue;
        const std::string p = casa + "/" + nome;
        if (haTipoFile(p, TipoFile::cartella)) nascoste.push_back(p);
    }
    return nascoste;
}

std::vector<std::string> librerieMedia(const std::string& casa) {
    std::vector<std::string> trovate;
    std::vector<std::string> cartelle;
    for (const auto tipo : {CartellaUtente::immagini, CartellaUtente::musica, CartellaUtente::video})
        for (const auto& c : cartelleUtente(luoghi(), tipo))
            if (c.string().starts_with(casa + "/")) cartelle.push_back(c.string());
    for (const std::string& c : cartelle) {
        if (eRiservata(c)) continue;
        for (const auto& nome : elencaCartella(c)) {
            const std::string p = c + "/" + nome;
            if (eLibreriaMedia(nome)) {
                trovate.push_back(p);
            } else if (haTipoFile(p, TipoFile::cartella) && !eRiservata(p)) {
                for (const auto& dentro : elencaCartella(p))
                    if (eLibreriaMedia(dentro)) trovate.push_back(p + "/" + dentro);
            }
        }
    }
    return trovate;
}

// The homes of the other users, where Linux keeps them as well as under /Users.
std::vector<std::string> altriUtenti(const std::string& casa) {
    std::vector<std::string> altri;
    for (const char* cartella : {"/Users", "/home"}) {
        const std::string utenti = luoghi().diSistema(cartella).string();
        for (const auto& nome : elencaCartella(utenti)) {
            const std::string p = utenti + "/" + nome;
            if (p != casa && haTipoFile(p, TipoFile::cartella)) altri.push_back(p);
        }
    }
    return altri;
}

std::vector<GruppoDaMisurare> gruppiDaMisurare(const std::string& casa, bool accesso, bool nascosteNelGiro) {
    const auto& l = luoghi();
    std::vector<GruppoDaMisurare> gruppi{
        {"Applicazioni", {l.diSistema("/Applications").string(), casa + "/Applications"}, {}},
        {"Homebrew", {l.diSistema("/opt/homebrew").string()}, {}},
        // The Trash sits in ~/.local/share and has a row of its own.
        {gruppoNascoste, cartelleNascoste(casa), {l.cestino().string()}, nascosteNelGiro},
    };
    if (accesso) {
        // The system's own files are /usr here, and the map opens that same
        // folder; other users' homes are no system folder and have a row of their own.
        gruppi.push_back({nomeFileDiSistema, {l.diSistema("/usr").string()}, {}});
        if (auto altri = altriUtenti(casa); !altri.empty()) gruppi.push_back({nomeAltriUtenti, std::move(altri), {}});
    }
    // A media library copied from the other system is one package the tour
    // does not enter: its bytes have this row, named for what it holds.
    const auto librerie = librerieMedia(casa);
    if (!librerie.empty()) {
        GruppoDaMisurare media{nomeLibrerieMedia, {}, {}};
        for (const auto& p : librerie) media.percorsi.push_back("libreria:" + p);
        gruppi.push_back(std::move(media));
    }
    return gruppi;
}

void esegui(const Sorgente& s, TabelleCorsa& a) {
    if (s) s(a);
}

}  // namespace

void AnalisiProfonda::secondaFase(const Avanzamento& avanzamento, const Inizio& inizio) {
    const GradoControllo grado = tabelle_.contesto.grado;
    const std::string& casa = tabelle_.contesto.casa;
    const bool leggero = grado == GradoControllo::leggero;
    const bool accesso = inizio.accessoCompleto;
    auto& m = *misuratori_;
    if (!leggero) m.brew->avvia();
    if (grado == GradoControllo::profondo) m.dentroLeApp->avvia();

    if (!leggero && processoFiglio()) MisureRicordate::condivise().carica();
    // The hidden folders are read in the same walk as the tour, when a plain
    // weighing of allocated bytes is what their measure is.
    const bool unGiro = !leggero && sorgenti_.percorriCasa && sorgenti_.giraFileUtente && bastaLaPesaturaCondivisa();
    if (!leggero) {
        m.libreria->avvia(casa + "/Library", {}, {});
        m.misure->avvia(gruppiDaMisurare(casa, accesso, unGiro));
    }

    const SorgentiAnalisi& s = sorgenti_;
    avanzamento(passoCacheDelleApp, 0.08);
    esegui(s.guardaCacheUtente, tabelle_);
    if (!leggero) {
        avanzamento(passoDatiDelleApp, 0.16);
        esegui(s.guardaSupportoApp, tabelle_);
    }
    avanzamento(passoCacheDiSistema, 0.19);
    esegui(s.guardaContenitori, tabelle_);
    esegui(s.guardaCacheCompilatori, tabelle_);
    esegui(s.guardaCacheServizi, tabelle_);
    avanzamento(passoClaude, 0.22);
    esegui(s.guardaAppClaude, tabelle_);
    avanzamento(passoLog, 0.25);
    esegui(s.guardaLog, tabelle_);
    avanzamento(passoCestino, 0.34);
    esegui(s.guardaCestiniEBackup, tabelle_);
    if (!leggero) {
        avanzamento(passoCartelleNascoste, 0.38);
        if (unGiro) percorriLaCasa(avanzamento);
        esegui(s.guardaCacheStrumenti, tabelle_);
        if (s.giraFileUtente) fileUtente_ = s.giraFileUtente(tabelle_, avanzamento);
        avanzamento(passoAppPocoUsate, 0.86);
        esegui(s.guardaAppInutilizzate, tabelle_);
    }
    avanzamento(passoAttesaHomebrew, 0.9);
    aggiungiVoceBrew();
    attendiMisure(avanzamento);
}

void AnalisiProfonda::percorriLaCasa(const Avanzamento& avanzamento) {
    const auto nascoste = cartelleNascoste(tabelle_.contesto.casa);
    sorgenti_.percorriCasa(tabelle_, avanzamento, nascoste);
    const auto& pesiDelGiro = tabelle_.contesto.pesiDelGiro;
    std::int64_t somma = 0;
    for (const auto& p : nascoste) {
        const auto it = pesiDelGiro.find(p);
        if (it == pesiDelGiro.end()) continue;   // unreadable: 0, and not remembered
        somma += it->second;
        MisureRicordate::condivise().annota(p, it->second);
    }
    // The Trash has a row of its own: the hidden folders' row leaves it out.
    const auto cestino = pesiDelGiro.find(luoghi().cestino().string());
    if (cestino != pesiDelGiro.end()) somma = std::max<std::int64_t>(0, somma - cestino->second);
    misuratori_->misure->annota(gruppoNascoste, somma);
}

void AnalisiProfonda::aggiungiVoceBrew() {
    auto& brew = *misuratori_->brew;
    if (!brew.attendi(std::chrono::duration<double>(limiti::attesaBrewSecondi))) return;
    if (!brew.risultato() || brew.risultato()->first < limiti::mebibyte) return;
    // The item's "path" is the fixed name of a command, not a place on the
    // disk: the path protection (which refuses every relative path) does not
    // apply to it, and the cleaning executor admits the command by its exact shape.
    const std::string percorso = "brew cleanup";
    VoceSpazio v;
    v.grado = 1;
    v.gruppo = gruppoVecchieVersioni;
    v.titolo = titoloPuliziaHomebrew;
    v.percorsi = {percorso};
    v.byte = brew.risultato()->first;
    v.contato = v.byte;
    v.spiegazione = spiegaPuliziaHomebrew;
    v.cosaPerdi = perdiPuliziaHomebrew;
    v.azione = VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all");
    v.consigliato = !primaPuliziaProfonda();
    v.id = "1|" + v.gruppo + "|" + v.titolo + "|" + percorso;
    tabelle_.voci.aggiungiFatta(std::move(v));
}

void AnalisiProfonda::attendiMisure(const Avanzamento& avanzamento) {
    double ultimo = limiti::avanzamentoMisure;
    avanzamento(passoGrandiCartelle, ultimo);
    auto& libreria = *misuratori_->libreria;
    auto& misure = *misuratori_->misure;
    const std::chrono::duration<double> fetta(limiti::attesaMisureFetteSecondi);
    for (;;) {
        if (libreria.attendi(fetta) && misure.attendi(fetta)) break;
        const double parte = libreria.parte() + misure.parte();
        const double valore =
            std::min(limiti::avanzamentoMassimoMisure, limiti::avanzamentoMisure + parte * limiti::ampiezzaMisure);
        if (valore >= ultimo + limiti::passoMinimoAvanzamento) {
            avanzamento(passoGrandiCartelle, valore);
            ultimo = valore;
        }
    }
}

}  // namespace velto
