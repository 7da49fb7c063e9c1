// The scan run of the antivirus model, the progress lines of its child, and
// the refresh of the page's facts.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Formato/FormatoData.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
using Fase = FaseAntivirus;
namespace fs = std::filesystem;

std::string registroDellaScansione(const EsitoAntivirus& e) {
    std::string riga = "controllo " + std::string(testoModo(e.modo)) + ": " + std::to_string(e.file) + " file in " +
                       std::to_string(static_cast<std::int64_t>(std::trunc(std::max(0.0, e.durata)))) +
                       " s, regole di Velto " + e.versioneRegole + ", " + std::to_string(e.trovati.size()) +
                       " trovati";
    for (std::size_t i = 0; i < e.trovati.size(); ++i) riga += (i == 0 ? ": " : ", ") + e.trovati[i].percorso;
    return riga;
}

UltimoAntivirus riassunto(const EsitoAntivirus& e) {
    return {e.data, std::string(testoModo(e.modo)), e.file, e.durata, static_cast<std::int64_t>(e.trovati.size())};
}

// Rules begin on a line of their own; one on the file's very first line is not counted.
std::int64_t contaRegoleElastic(const std::string& testo) {
    std::int64_t n = 0;
    // The pattern holds both the line feed and the blank after the word, so "rule" in the middle
    // of a line, or a longer word that begins with it, adds nothing.
    for (auto a = testo.find("\nrule "); a != std::string::npos; a = testo.find("\nrule ", a + 1)) ++n;
    return n;
}
}  // namespace

// Starts a scan in the background and returns the function that gives it up. While the model is
// busy, `fine` is called at once with no result and the returned function does nothing. Each run
// takes its own number from `corsa_`, and what comes back under an older number is dropped, so a
// scan that was given up cannot write over the next one.
std::function<void()> StatoAntivirus::scansiona(ModoAntivirus modo, bool svelta,
                                                std::function<void(const std::string&)> avanzamento,
                                                FineScansione fine) {
    if (occupato()) {
        if (fine) fine(std::nullopt);
        return [] {};
    }
    poni(modo_, modo);
    poni(fase_, Fase::scansione);
    poni(passo_, std::int64_t{0});
    poni(fatti_, std::int64_t{0});
    poni(totale_, std::int64_t{0});
    poni(attuale_, std::string());
    poni(testoPasso_, std::string());
    poni(inizio_, orologio().adesso());
    esito_.reset();
    // The result is emptied directly and not through `poni`, so the change has to be announced
    // here.
    avvisa();
    poni(scelti_, std::set<std::string>{});
    // Shared by the background work, the returned function and `ferma`, so the handle stays valid
    // for whichever of them lasts longest.
    auto figlio = std::make_shared<ScansioneFiglia::Figlio>();
    figlio_ = figlio;
    const std::uint64_t corsa = ++corsa_;
    if (avanzamento) avanzamento(testoAvanzamento());

    // The services are copied here, on the model's thread: the background work does not read
    // `servizi_`, and services changed later do not touch this run.
    inSfondo([this, esegui = servizi_.esegui, posta = postino(), figlio, modo, svelta, avanzamento, corsa,
              fine = std::move(fine)]() mutable {
        std::optional<EsitoAntivirus> esito;
        if (esegui)
            esito = esegui(modo, svelta, *figlio, [this, posta, avanzamento, corsa](const ScansioneFiglia::Avanzamento& a) {
                // Each line reaches the model on its own, in the order the child wrote them.
                posta([this, a, avanzamento, corsa] {
                    if (corsa == corsa_) applicaAvanzamento(a.testo, a.fatti, a.totale, avanzamento);
                });
            });
        // The end comes back the same way as the progress lines. Without an `esegui` service it
        // still comes, with an empty result, so the page does not stay in the scanning phase.
        posta([this, corsa, esito = std::move(esito), fine = std::move(fine)]() mutable {
            fineScansione(corsa, std::move(esito), std::move(fine));
        });
    });
    // The caller may keep this function longer than the model lives, so the model is reached
    // through a weak pointer and skipped once it is gone.
    return [vivo = std::weak_ptr<StatoAntivirus*>(vivo_), figlio, corsa] {
        figlio->ferma();
        if (const auto v = vivo.lock(); v && *v) (*v)->abbandona(corsa);
    };
}

// Only asks the child to stop. The run keeps its number, so its end still passes through
// `fineScansione`; the function returned by `scansiona` instead abandons the run as well.
void StatoAntivirus::ferma() {
    if (figlio_) figlio_->ferma();
}

void StatoAntivirus::abbandona(std::uint64_t corsa) {
    // A stop that comes late, after its scan has ended or another has begun, changes nothing.
    if (corsa != corsa_ || fase_ != Fase::scansione) return;
    // Makes the lines and the end still on their way out of date. The abandoned run's `fine` is
    // therefore never called.
    ++corsa_;
    figlio_.reset();
    poni(passo_, std::int64_t{0});
    poni(fatti_, std::int64_t{0});
    poni(totale_, std::int64_t{0});
    poni(fase_, Fase::scelta);
}

void StatoAntivirus::fineScansione(std::uint64_t corsa, std::optional<EsitoAntivirus> esito, FineScansione fine) {
    // The result of an abandoned scan is nobody's: it neither shows nor arms the quarantine.
    if (corsa != corsa_) return;
    figlio_.reset();
    poni(passo_, std::int64_t{6});
    esito_ = std::move(esito);
    avvisa();
    std::set<std::string> scelti;
    // Findings start out ticked, except those the service recognises as the owner's own tools;
    // without that service all are ticked. No result leaves no ticks.
    if (esito_)
        for (const auto& t : esito_->trovati)
            if (!servizi_.strumentoDelProprietario || !servizi_.strumentoDelProprietario(t.percorso))
                scelti.insert(t.percorso);
    poni(scelti_, std::move(scelti));
    // A stopped scan is still shown, but it does not replace the last summary and is neither saved
    // nor logged.
    if (esito_ && !esito_->fermata) {
        ultimo_ = riassunto(*esito_);
        avvisa();
        const auto json = codificaUltimo(*ultimo_);
        if (json && servizi_.impostazioni)
            servizi_.impostazioni().scrivi(chiaveUltimoAntivirus, {DatiImpostazione(json->begin(), json->end())});
        if (servizi_.registro) servizi_.registro(registroDellaScansione(*esito_));
    }
    // Set after the result and the ticks, so whoever reacts to this phase finds both in place;
    // `fine` comes last for the same reason.
    poni(fase_, Fase::risultati);
    if (fine) fine(esito_);
}

// Takes a line from outside a run's own callback. It carries no run number, so only the phase
// check in `applicaAvanzamento` can turn it away.
void StatoAntivirus::riceviAvanzamento(std::string testo, std::int64_t fatti, std::int64_t totale,
                                       std::function<void(const std::string&)> avanzamento) {
    postino()([this, testo = std::move(testo), fatti, totale, avanzamento = std::move(avanzamento)] {
        applicaAvanzamento(testo, fatti, totale, avanzamento);
    });
}

void StatoAntivirus::applicaAvanzamento(const std::string& testo, std::int64_t fatti, std::int64_t totale,
                                        const std::function<void(const std::string&)>& avanzamento) {
    // A line that arrives after the scan has ended is dropped.
    if (fase_ != Fase::scansione) return;
    // The text is compared before and after, so the callback hears only of changes that can be
    // seen.
    const std::string prima = testoAvanzamento();
    // Tested before the total: this line carries counts of its own and would otherwise be taken
    // for the file step.
    if (testo.starts_with("Guardo l'inizio")) {
        poni(passo_, std::int64_t{7});
        poni(fatti_, fatti);
        poni(totale_, totale);
    } else if (totale < 1) {
        // Lines without a total are known by how they begin. "Cerco" sets step 1 and keeps the
        // whole line as the step's text; "Chiedo le impronte" sets step 3 and leaves the earlier
        // text alone.
        struct Prefisso {
            std::string_view inizio;
            std::int64_t passo;
            bool conTesto;
        };
        static constexpr Prefisso prefissi[] = {
            {"Aspetto la password", 8, true}, {"Leggo gli elementi di login", 8, true},
            {"Guardo chi si installa", 9, true}, {"Cerco", 1, true},
            {"Chiedo le impronte", 3, false}, {"Controllo le firme", 4, false},
            {"Guardo i servizi", 5, false},
        };
        const auto p = std::find_if(std::begin(prefissi), std::end(prefissi),
                                    [&](const Prefisso& x) { return testo.starts_with(x.inizio); });
        // A line with no known beginning leaves the step as it was.
        if (p != std::end(prefissi)) {
            poni(passo_, p->passo);
            if (p->conTesto) poni(testoPasso_, testo);
        }
    } else {
        poni(passo_, std::int64_t{2});
        poni(fatti_, fatti);
        poni(totale_, totale);
        // At 0 of 500 only the counts change; from 1 of 500 on, the line's text is kept as well.
        if (fatti > 0) poni(attuale_, testo);
    }
    const std::string dopo = testoAvanzamento();
    if (dopo != prima && avanzamento) avanzamento(dopo);
}

void StatoAntivirus::aggiorna() {
    if ((fase_ == Fase::conferma || fase_ == Fase::fatta || fase_ == Fase::quarantena) && !quarantenaDallaPagina_)
        poni(fase_, Fase::scelta);
    ricaricaQuarantena();
    leggiRegole();
    if (!servizi_.statoXProtect) return;
    // The reading may take time, so it runs in the background and only its output comes back to
    // the model.
    inSfondo([this, leggi = servizi_.statoXProtect, posta = postino()] {
        std::string uscita = leggi();
        posta([this, uscita = std::move(uscita)] {
            // No output means the state is not known, which is stored as no value and not as
            // "off".
            if (uscita.empty()) return poni(automatici_, std::optional<bool>());
            std::string minuscolo = uscita;
            // `tolower` is undefined for negative values, so each character is taken as unsigned
            // first.
            std::transform(minuscolo.begin(), minuscolo.end(), minuscolo.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            poni(automatici_, std::optional<bool>(minuscolo.find("disabled") == std::string::npos));
        });
    });
}

void StatoAntivirus::leggiRegole() {
    // When the text cannot be had, the number counted earlier stays.
    if (servizi_.testoRegoleElastic)
        if (const auto testo = servizi_.testoRegoleElastic()) poni(numeroElastic_, contaRegoleElastic(*testo));
    const auto pacchetto = servizi_.pacchettoRegole ? servizi_.pacchettoRegole() : std::nullopt;
    // Without a package, the version and date already held stay as they are.
    if (!pacchetto) return;
    const fs::path cartella(*pacchetto);
    const Impostazioni info(cartella / "Contents/Info.plist", true);
    poni(versione_, info.testo("CFBundleShortVersionString").value_or("–"));
    std::error_code ec;
    const auto quando = fs::last_write_time(cartella / "Contents/Resources/XProtect.yara", ec);
    // A file whose time cannot be read leaves the earlier date, while the version above has
    // already been updated.
    if (ec) return;
    // The file clock may count from another starting point, so the time is moved to the system
    // clock before it is written as a date.
    const auto istante = std::chrono::file_clock::to_sys(quando);
    poni(aggiornate_, std::optional<std::string>(
                          dataEstesa(std::chrono::time_point_cast<Orologio::Istante::duration>(istante))));
}

}  // namespace velto
