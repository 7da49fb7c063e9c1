/*
 * Drives the interface through a chain of continuations over one shared run record. A pass opens a
 * window, waits for it to settle, plays a list of steps and closes the window again; the light
 * pass first runs the whole check, and its closing starts the dark pass, whose closing writes the
 * collected lines and ends the tour. No step blocks: each hands its continuation to a waiting
 * helper, and the captured shared pointer keeps the record alive meanwhile. The functions after
 * the unnamed namespace make the report lines, choose the items and the depth, and start the tour.
 */
#include "Prove/ProvaFlusso.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "Prove/PassiGiro.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "Prove/Motore/GradoImposto.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/ApriPagina.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Finestra/NomiStatoLavori.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Pulizia/PreparaPassi.h"

namespace velto::Prove {
namespace {

using Orologio = std::chrono::steady_clock;

// One run of the tour: its folder, its lines, the window of the current appearance.
struct Flusso {
    std::string cartella;
    GradoControllo grado = GradoControllo::intermedio;
    std::vector<std::string> righe;
    // 0 during the light pass, 1 during the dark one; chiudiPassata moves it on.
    int aspetto = 0;
    // Becomes null by itself if Qt destroys the window, so later steps can test it instead of
    // holding a dangling pointer.
    QPointer<QWidget> finestra;
    // The user's choice as it was before restringiEProva narrowed it; annullaConferma puts it
    // back.
    std::set<std::string> sceltaSalvata;
    // The tour's depth stands before the stored one while the tour runs.
    std::unique_ptr<GradoImposto> gradoImposto;

    std::string nomeAspetto() const { return parolaAspetto(aspetto == 1); }
};
using PFlusso = std::shared_ptr<Flusso>;
using Passo = std::function<void(PFlusso, std::function<void()>)>;

MotoreControlli& controllore() { return Controlli::condiviso().motore(); }

// The picture and its state line carry the same base name and appearance, so one can be matched
// with the other.
void foto(const PFlusso& f, const std::string& base) {
    fotoDelGiro(f->finestra, f->cartella, base, f->aspetto == 1);
    f->righe.push_back(rigaStatoFlusso(f->nomeAspetto(), base, controllore()));
}

// Runs the steps one after the other; each calls its continuation when done.
void inSequenza(PFlusso f, std::shared_ptr<const std::vector<Passo>> passi, std::size_t i, std::function<void()> fine) {
    // The end of the list, or an empty list, hands control to the final continuation.
    if (i >= passi->size()) return fine();
    (*passi)[i](f, [f, passi, i, fine = std::move(fine)]() mutable { inSequenza(f, passi, i + 1, std::move(fine)); });
}

// A step: what comes before the picture, then the picture.
Passo passoFoto(std::string base, std::function<void(PFlusso, std::function<void()>)> prima) {
    // The base name is copied into the inner continuation and not moved, because the step itself
    // lives in a const list.
    return [base = std::move(base), prima = std::move(prima)](PFlusso f, std::function<void()> poi) {
        prima(f, [f, base, poi = std::move(poi)] {
            foto(f, base);
            poi();
        });
    };
}

auto mostra(VoceIndice v) {
    return [v](PFlusso, std::function<void()> poi) { mostraPaginaEAspetta(v, std::move(poi)); };
}

// Unlike mostra, this goes through the section opener, which is given the shared controls.
auto apriSezioneEAspetta(Sezione s) {
    return [s](PFlusso, std::function<void()> poi) {
        apriPaginaSezione(s, Controlli::condiviso());
        quandoFerme("sezione " + std::string(nomeSezione(s)), std::move(poi));
    };
}

// Goes on when the check has ended, not merely when the pages are still.
auto ricontrollaSezione(Sezione s) {
    return [s](PFlusso, std::function<void()> poi) {
        controllore().giro().controllaSezione(s);
        aspettaFineControllo(std::move(poi));
    };
}

// Keeps what can be trialled now: items of apps still open would stop at the close-apps step.
void restringiEProva(PFlusso f, std::function<void()> poi) {
    auto& c = controllore();
    // Must be saved before the choice is overwritten below.
    f->sceltaSalvata = c.spazio().scelteSpazio();
    const auto voci = c.spazio().vociScelteSpazio();
    // The controller's own service answers when one is set; otherwise the free function of the
    // same name does.
    const auto aperte = c.servizi().appAncoraAperte ? c.servizi().appAncoraAperte(voci) : appAncoraAperte(voci);
    c.spazio().impostaScelteSpazio(scelteSenzaAppAperte(voci, aperte));
    c.spazio().avviaPuliziaSpazio();
    quandoFerme("pulizia dello spazio", std::move(poi));
}

// Undoes restringiEProva in reverse: out of the confirmation, back to the choice, then the saved
// items again. The section page is opened only after that state has settled, hence the two nested
// waits.
void annullaConferma(PFlusso f, std::function<void()> poi) {
    auto& c = controllore();
    // The closing step is cancelled only while apps are waiting to be closed and the closing has
    // not begun.
    if (!c.chiusura().daChiudere().empty() && !c.chiusura().chiudendo()) c.chiusura().annullaChiusura();
    c.spazio().tornaAllaSceltaSpazio();
    c.spazio().impostaScelteSpazio(f->sceltaSalvata);
    quandoFerme("scelta dello spazio", [poi = std::move(poi)]() mutable {
        apriPaginaSezione(Sezione::spazio, Controlli::condiviso());
        quandoFerme("sezione spazio", std::move(poi));
    });
}

// The order is part of the meaning, as each step starts from the state the one before it left:
// "spazio-3-rifai" restores the choice that "spazio-2-conferma" saved.
std::shared_ptr<const std::vector<Passo>> serieChiara() {
    // Goes straight to the picture, for the first step shows what the whole check has just left on
    // screen.
    auto nessuno = [](PFlusso, std::function<void()> poi) { poi(); };
    return std::make_shared<const std::vector<Passo>>(std::vector<Passo>{
        passoFoto("0-resoconto", nessuno),
        passoFoto("spazio-1-risultati", mostra(VoceIndice::spazio)),
        passoFoto("spazio-2-conferma", restringiEProva),
        passoFoto("spazio-3-rifai", annullaConferma),
        passoFoto("spazio-4-dopo-controlla", ricontrollaSezione(Sezione::spazio)),
        passoFoto("sicurezza-1-risultati", mostra(VoceIndice::sicurezza)),
        passoFoto("sicurezza-3-rifai", apriSezioneEAspetta(Sezione::sicurezza)),
        passoFoto("sicurezza-4-vedi-risultati",
                  [](PFlusso, std::function<void()> poi) {
                      controllore().giro().togliDallInizio(Sezione::sicurezza);
                      quandoFerme("risultati della sicurezza", std::move(poi));
                  }),
        passoFoto("prestazioni-1-risultati", mostra(VoceIndice::prestazioni)),
        passoFoto("prestazioni-3-rifai", apriSezioneEAspetta(Sezione::prestazioni)),
        passoFoto("prestazioni-4-dopo-controlla", ricontrollaSezione(Sezione::prestazioni)),
    });
}

struct PaginaScura {
    VoceIndice voce;
    const char* base;
};
// The same base names as in the light series, so the two appearances of a page can be set side by
// side.
constexpr PaginaScura risultatiScuri[] = {{VoceIndice::spazio, "spazio-1-risultati"},
                                          {VoceIndice::sicurezza, "sicurezza-1-risultati"},
                                          {VoceIndice::prestazioni, "prestazioni-1-risultati"}};

// Starts no check and no cleaning: the dark pictures show results the light pass left in the
// shared controller.
std::shared_ptr<const std::vector<Passo>> serieScura() {
    std::vector<Passo> passi;
    for (const auto& p : risultatiScuri) passi.push_back(passoFoto(p.base, mostra(p.voce)));
    passi.push_back(passoFoto("prestazioni-3-rifai", apriSezioneEAspetta(Sezione::prestazioni)));
    passi.push_back(passoFoto("spazio-3-rifai", [](PFlusso f, std::function<void()> poi) {
        // Two waits in one step: the page must have settled before the section is opened on it.
        mostraPaginaEAspetta(VoceIndice::spazio, [f, poi = std::move(poi)]() mutable {
            apriSezioneEAspetta(Sezione::spazio)(f, std::move(poi));
        });
    }));
    return std::make_shared<const std::vector<Passo>>(std::move(passi));
}

// The whole check at the tour's depth (the imposed one), timed on the wall clock.
void controlloIntero(PFlusso f, std::function<void()> poi) {
    // The depth passed here only names the timing line; the check itself runs at the depth imposed
    // on the controller.
    misuraControlloIntero(controllore(), f->grado, [f, poi = std::move(poi)](std::string riga) mutable {
        f->righe.push_back(std::move(riga));
        quandoFerme("resoconto", std::move(poi));
    });
}

// Being visible is not enough, since Qt also says so of a covered window; the native handle must
// exist and be exposed. A null window counts as out of view.
bool inVista(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized() && w->windowHandle() && w->windowHandle()->isExposed();
}

// Declared ahead because chiudiPassata starts the next pass and passata ends in chiudiPassata.
void passata(PFlusso f);

void fineTour(const PFlusso& f) {
    scriviRighe(f->righe, f->cartella, std::string("stato.txt"));
    // Released by hand, since ending the process need not destroy the shared record that holds it.
    f->gradoImposto.reset();
    fineGiro();
}

void chiudiPassata(PFlusso f) {
    // Has to be read before the window is closed.
    f->righe.push_back(f->nomeAspetto() + ": in vista " + (inVista(f->finestra) ? "sì" : "no"));
    mostraPaginaEAspetta(VoceIndice::generale, [f] {
        if (f->finestra) f->finestra->close();
        quandoFerme("finestra chiusa", [f] {
            f->finestra = nullptr;
            // Only the light pass leads to another one, so the tour makes two passes and then
            // stops.
            if (f->aspetto == 0) {
                f->aspetto = 1;
                return passata(f);
            }
            fineTour(f);
        });
    });
}

void passata(PFlusso f) {
    f->finestra = apriFinestraProve(f->aspetto == 1);
    rendiVisibile(f->finestra, [f] {
        quandoFerme("finestra " + f->nomeAspetto(), [f] {
            if (f->aspetto == 1) return inSequenza(f, serieScura(), 0, [f] { chiudiPassata(f); });
            // The check belongs to the light pass alone; its timing line therefore precedes every
            // picture's line.
            controlloIntero(f, [f] { inSequenza(f, serieChiara(), 0, [f] { chiudiPassata(f); }); });
        });
    });
}

}  // namespace

std::string_view etichettaGradoFlusso(GradoControllo grado) {
    switch (grado) {
        case GradoControllo::leggero: return "Leggero";
        case GradoControllo::intermedio: return "Intermedio";
        case GradoControllo::profondo: return "Profondissimo";
    }
    // Reached only by a value outside the enumeration; it gives the same depth gradoDelFlusso
    // falls back to.
    return "Intermedio";
}

std::string rigaTempoFlusso(GradoControllo grado, double secondi) {
    // Negative times become 0, and 12.9 gives 12.
    const auto interi = static_cast<long long>(std::max(0.0, secondi));
    return "controllo " + std::string(etichettaGradoFlusso(grado)) + ": " + std::to_string(interi) + " s";
}

std::string rigaStatoFlusso(std::string_view aspetto, std::string_view base, const MotoreControlli& c) {
    std::string fase(nomeFaseControllo(c.giro().fase().caso));
    // In this phase alone the section being checked is added in brackets.
    if (c.giro().fase().caso == FaseControllo::giro) fase += "(" + std::string(nomeSezione(c.giro().fase().sezione)) + ")";
    std::vector<std::string> inizio;
    for (Sezione s : c.giro().inizioArea()) inizio.emplace_back(nomeSezione(s));
    // Sorted so that the line does not depend on the order in which the controller lists the
    // sections.
    std::sort(inizio.begin(), inizio.end());
    std::string elenco = "[";
    for (std::size_t i = 0; i < inizio.size(); ++i) elenco += (i ? ", \"" : "\"") + inizio[i] + "\"";
    elenco += "]";
    return std::string(aspetto) + " " + std::string(base) + ": fase " + fase + ", inizio " + elenco + ", spazio " +
           std::string(nomeRifinitura(c.spazio().rifSpazio()));
}

std::set<std::string> scelteSenzaAppAperte(const std::vector<VoceSpazio>& scelte,
                                           const std::vector<std::string>& ancoraAperte) {
    const std::set<std::string> aperte(ancoraAperte.begin(), ancoraAperte.end());
    std::set<std::string> tenute;
    // An item tied to no app is always kept. With "A" open, an item of app "A" is dropped and one
    // of app "B" stays.
    for (const VoceSpazio& v : scelte)
        if (!v.app || !aperte.contains(*v.app)) tenute.insert(v.id);
    return tenute;
}

void misuraControlloIntero(MotoreControlli& c, GradoControllo grado, std::function<void(std::string riga)> fine) {
    const auto inizio = Orologio::now();
    c.giro().controllaTutto();
    // The controller is captured by reference and must outlive the wait. The continuation also
    // runs when the limit passes, so the tour goes on and the line then shows roughly that limit.
    aspettaFinche([&c] { return c.giro().fase().caso == FaseControllo::resoconto; }, 0.3,
                  fraSecondi(attesaMassimaFlussoSecondi), [inizio, grado, fine = std::move(fine)] {
                      fine(rigaTempoFlusso(grado, std::chrono::duration<double>(Orologio::now() - inizio).count()));
                  });
}

GradoControllo gradoDelFlusso(const ArgomentiProve& a) {
    const auto parola = a.primaParolaFra({"leggero", "intermedio", "profondo"});
    return parola ? gradoDaTesto(*parola).value_or(GradoControllo::intermedio) : GradoControllo::intermedio;
}

// Once this returns, the pending callbacks are the only owners of the record. The depth is imposed
// before the first pass, because that pass runs the check.
void provaFlusso(const std::string& cartella, GradoControllo grado) {
    auto f = std::make_shared<Flusso>();
    f->gradoImposto = std::make_unique<GradoImposto>(controllore(), grado);
    f->cartella = cartella;
    f->grado = grado;
    passata(f);
}

bool avviaProvaFlusso(const ArgomentiProve& a) {
    // The depth is read now and kept by value, so the callback needs no access to the argument
    // list.
    return avviaGiroInCartella(a, "--prova-flusso",
                               [g = gradoDelFlusso(a)](const std::string& cartella) { provaFlusso(cartella, g); });
}

}  // namespace velto::Prove
