// The performance section of the check: its steps at each grade, and the
// minute of listening of the deep grade.
#include <memory>

#include "motore/Controlli/AppFerme.h"
#include "motore/Controlli/GiroControllo.h"
#include "motore/Controlli/RighePrestazioni.h"
#include "motore/Controlli/Temperatura.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Servizi/Servizi.h"
#include "piattaforma/Processore.h"
#include "piattaforma/StatoTermico.h"
#include "piattaforma/TempoAcceso.h"

namespace velto {

using namespace limiti_controllo;
using namespace limiti_prestazioni;

namespace {

// What the section holds while it runs.
struct InCorso {
    // Rows in the order the steps finish, which is the order they are shown in; they are moved out
    // when the last step ends.
    std::vector<RigaRisultato> righe;
    std::vector<VoceApp> candidate;   // the processor step's apps, for the energy step
    std::vector<ServizioBG> servizi;  // the services step's list, for the minute
    void aggiungi(std::vector<RigaRisultato> r) { righe.insert(righe.end(), r.begin(), r.end()); }
};

// Calls a probe that may not be wired: calling an empty std::function would throw, so the quiet
// value is returned instead, by default an empty optional, an empty list or zero.
template <typename T>
T oppure(const std::function<T()>& f, T quieto = T{}) {
    return f ? f() : std::move(quieto);
}

}  // namespace

// Neither claude nor mettiServizi is set here, so code that uses them must cope with their
// absence, as the services step does by testing mettiServizi first.
std::shared_ptr<const SondePrestazioni> SondePrestazioni::predefinite() {
    auto s = std::make_shared<SondePrestazioni>();
    s->ultimeApp = [] { return MotoreMonitor::condiviso().letture().ultimeApp; };
    s->accesoDaMonitor = [] { return MotoreMonitor::condiviso().letture().accesoDa; };
    s->memoria = [] { return memoriaDiSistema(); };
    s->termico = [] { return termicoGrezzo(statoTermico()); };
    s->temperatura = [] { return leggiTemperatura(); };
    // No window system here reports an app as not responding: there is nothing to count.
    s->appBloccate = [] { return std::optional<int>(); };
    s->strumenti = [] { return Strumenti::misura(intervalloStrumentiSecondi); };
    s->core = [] { return coreAttivi(); };
    s->salute = [] { return Salute::leggi(); };
    s->servizi = [] { return Servizi::leggi(); };
    s->batteria = [] { return leggiBatteria(); };
    s->accesoDa = [] { return secondiDallAvvio(); };
    s->appFerme = [] { return righeAppFerme(); };
    // Reads the crash reports afresh when the step runs, apart from the reading that Salute::leggi
    // makes earlier in the same check.
    s->chiusureDaSole = [] { return righeChiusureDaSole(leggiRapportiCrash()); };
    s->nuovoMinuto = [](const std::vector<ServizioBG>& servizi) { return std::make_shared<MinutoPrestazioni>(servizi); };
    return s;
}

// Builds the grade's steps as closures, then runs them strictly one after another: each gets a
// continuation, `dopo`, and must call it once to let the next one start. The light grade has four
// steps, the others eight, and the deep one adds the listening as a ninth. The probes must exist,
// since they are dereferenced without a test; controllaPrestazioni checks that before calling.
void GiroControllo::sezionePrestazioni(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine) {
    const auto sonde = n_.servizi().sondePrestazioni;
    auto st = std::make_shared<InCorso>();
    constexpr Sezione sez = Sezione::prestazioni;
    using Passo = std::function<void(std::function<void()>)>;
    std::vector<Passo> passi;

    // A maker of steps, because the same step sits at a different progress in each grade. It must
    // come before the energy step, which reads the candidates it stores.
    auto processore = [this, c, st, sonde](double avanzamento) -> Passo {
        return [=, this](std::function<void()> dopo) {
            // The probe is a dummy that returns 0: the step exists for its label and progress, and
            // the real reading happens in the continuation.
            eseguiPasso<int>(c, sez, passoGuardoIlProcessore, avanzamento, [] { return 0; }, [=](int) {
                // The monitor's last reading, taken now on the main thread.
                st->candidate = appCandidate(oppure(sonde->ultimeApp));
                if (auto r = rigaAppPiuAttiva(st->candidate)) st->righe.push_back(std::move(*r));
                dopo();
            });
        };
    };
    auto bloccate = [this, c, st, sonde](double avanzamento) -> Passo {
        return [=, this](std::function<void()> dopo) {
            eseguiPasso<std::optional<int>>(c, sez, passoAppCheNonRispondono, avanzamento, sonde->appBloccate,
                                            [=](std::optional<int> n) {
                if (n) st->righe.push_back(rigaAppBloccate(*n));   // unread: no row claims "nessuna"
                dopo();
            });
        };
    };

    if (g == GradoControllo::leggero) {
        passi.push_back(processore(0.2));
        passi.push_back([=, this](std::function<void()> dopo) {
            eseguiPasso<MemoriaSistema>(c, sez, passoMemoriaECache, 0.45, sonde->memoria, [=](MemoriaSistema m) {
                st->aggiungi(righeMemoria(m));
                dopo();
            });
        });
        passi.push_back([=, this](std::function<void()> dopo) {
            auto sonda = [sonde] { return rigaTemperatura(oppure(sonde->termico), oppure(sonde->temperatura)); };
            eseguiPasso<RigaRisultato>(c, sez, "Temperatura", 0.7, sonda, [=](RigaRisultato r) {
                st->righe.push_back(std::move(r));
                dopo();
            });
        });
        passi.push_back(bloccate(0.95));
    } else {
        // The deep grade squeezes these steps into the first quarter of the bar to leave room for
        // the listening. The last of them stands at 0.95 * 0.25 = 0.2375, just below the 0.25
        // where the listening begins; at the middle grade it stands at 0.95.
        const double x = g == GradoControllo::profondo ? 0.25 : 1.0;
        passi.push_back(processore(0.15 * x));
        passi.push_back([=, this](std::function<void()> dopo) {
            auto sonda = [sonde] {
                // A missing core probe counts as one core, not as the zero that oppure would give.
                return std::make_pair(oppure(sonde->strumenti), sonde->core ? sonde->core() : 1);
            };
            eseguiPasso<std::pair<SondePrestazioni::Misure, int>>(
                c, sez, passoEnergia, 0.3 * x, sonda, [=](std::pair<SondePrestazioni::Misure, int> m) {
                    st->aggiungi(righeConsumi(st->candidate, m.first.first, m.first.second, m.second));
                    dopo();
                });
        });
        passi.push_back(bloccate(0.45 * x));
        passi.push_back([=, this](std::function<void()> dopo) {
            eseguiPasso<MemoriaSistema>(c, sez, passoMemoriaESwap, 0.6 * x, sonde->memoria, [=](MemoriaSistema m) {
                st->righe.push_back(rigaPressione(m.pressione));
                dopo();
            });
        });
        passi.push_back([=, this](std::function<void()> dopo) {
            eseguiPasso<Salute::Lettura>(c, sez, passoTemperaturaDiscoRapporti, 0.8 * x, sonde->salute,
                                         [=](Salute::Lettura l) {
                                             st->aggiungi(righeSalute(l));
                                             dopo();
                                         });
        });
        passi.push_back([=, this](std::function<void()> dopo) {
            eseguiPasso<std::vector<RigaRisultato>>(c, sez, passoClaudeEChat, 0.9 * x, sonde->claude,
                                                    [=](std::vector<RigaRisultato> r) {
                                                        st->aggiungi(std::move(r));
                                                        dopo();
                                                    });
        });
        passi.push_back([=, this](std::function<void()> dopo) {
            eseguiPasso<std::vector<ServizioBG>>(c, sez, passoServizi, 0.93 * x, sonde->servizi,
                                                 [=](std::vector<ServizioBG> l) {
                                                     // The list is handed on and turned into rows before
                                                     // it is moved into the shared state; moving it
                                                     // earlier would leave both with an emptied list.
                                                     if (sonde->mettiServizi) sonde->mettiServizi(l);
                                                     st->aggiungi(righeServiziInBackground(l));
                                                     st->servizi = std::move(l);
                                                     dopo();
                                                 });
        });
        passi.push_back([=, this](std::function<void()> dopo) {
            using Lettura = std::pair<std::optional<SaluteBatteria>, std::optional<double>>;
            auto sonda = [sonde] { return Lettura{oppure(sonde->batteria), oppure(sonde->accesoDa)}; };
            eseguiPasso<Lettura>(c, sez, passoSalute, 0.95 * x, sonda, [=](Lettura l) {
                // The uptime probe wins and the monitor's figure only fills in when it gave
                // nothing. With neither there is no row, rather than one that claims zero.
                const auto acceso = l.second ? l.second : oppure(sonde->accesoDaMonitor);
                if (acceso) st->righe.push_back(rigaAccesoDa(*acceso));
                if (l.first) st->righe.push_back(rigaBatteria(*l.first));
                dopo();
            });
        });
        if (g == GradoControllo::profondo)
            passi.push_back([=, this](std::function<void()> dopo) {
                // The services are read from the shared state when this step runs, not when the
                // list of steps is built, at which time they are still empty.
                ascoltaUnMinuto(c, st->servizi, [st, dopo](std::vector<RigaRisultato> r) {
                    st->aggiungi(std::move(r));
                    dopo();
                });
            });
    }

    // Each step's continuation holds the chain; the chain holds itself only weakly.
    auto lista = std::make_shared<std::vector<Passo>>(std::move(passi));
    auto prossimo = std::make_shared<std::function<void(std::size_t)>>();
    // A strong pointer captured inside the function it points to would be a cycle and never be
    // freed. Locking inside a call works because whoever calls holds a strong one: first the local
    // `prossimo`, then the continuation of the running step. If a step drops its continuation, the
    // chain is freed and `fine` is not called.
    std::weak_ptr<std::function<void(std::size_t)>> debole = prossimo;
    *prossimo = [lista, st, debole, fine = std::move(fine)](std::size_t i) mutable {
        // With four steps the calls run from i = 0 to 3, and i = 4 lands here. The rows are moved
        // out, so this branch can serve only once.
        if (i == lista->size()) return fine(std::move(st->righe));
        (*lista)[i]([catena = debole.lock(), i] { (*catena)(i + 1); });
    };
    (*prossimo)(0);
}

// Runs the performance section alone: marks it active, and at the end clears that mark, sets the
// section as done and reports the rows with the seconds spent. `fine` may be empty.
void GiroControllo::controllaPrestazioni(GradoControllo g,
                                          std::function<void(std::vector<RigaRisultato>, double secondi)> fine) {
    n_.impostaAttiva(Sezione::prestazioni);
    n_.impostaInizioAttiva(orologio().adesso());
    // The length is taken from the monotonic clock, so a change of the system time during the run
    // does not distort it; the start shown to the user comes from the other reading.
    const auto inizio = orologio().monotono();
    auto alla = [this, inizio, fine = std::move(fine)](std::optional<std::vector<RigaRisultato>> righe) {
        if (n_.attiva()) n_.impostaAttiva(std::nullopt);
        impostaStato(Sezione::prestazioni, StatoControllo::fatto());
        if (fine) fine(righe.value_or(std::vector<RigaRisultato>{}),
                       std::chrono::duration<double>(orologio().monotono() - inizio).count());
    };
    // Without probes the section still ends as done, with no rows, through the same closing code.
    if (!n_.servizi().sondePrestazioni) return alla(std::nullopt);
    sezionePrestazioni(std::make_shared<CompitoControllo>(), g, std::move(alla));
}

// Samples in rounds until the listening time is over, then runs two closing steps, the stopped
// apps and the apps that closed by themselves. Rows come out in that order: the minute's, then
// those of each closing step.
void GiroControllo::ascoltaUnMinuto(const std::shared_ptr<CompitoControllo>& c, const std::vector<ServizioBG>& servizi,
                                      std::function<void(std::vector<RigaRisultato>)> fine) {
    const auto sonde = n_.servizi().sondePrestazioni;
    // With no sampler the first round goes straight to the closing steps.
    std::shared_ptr<MinutoPrestazioni> minuto = sonde->nuovoMinuto ? sonde->nuovoMinuto(servizi) : nullptr;
    const auto inizio = orologio().monotono();
    auto righe = std::make_shared<std::vector<RigaRisultato>>();

    // Moves `fine` along when called, so it can run only once; the round calls it from its single
    // way out.
    auto cerca = [this, c, sonde, righe, fine = std::move(fine)]() mutable {
        eseguiPasso<std::vector<RigaRisultato>>(
            c, Sezione::prestazioni, passoAppFerme, 0.9, sonde->appFerme,
            [this, c, sonde, righe, fine = std::move(fine)](std::vector<RigaRisultato> r) mutable {
                righe->insert(righe->end(), r.begin(), r.end());
                eseguiPasso<std::vector<RigaRisultato>>(
                    c, Sezione::prestazioni, passoChiusureDaSole, 0.97, sonde->chiusureDaSole,
                    [righe, fine = std::move(fine)](std::vector<RigaRisultato> chiuse) {
                        righe->insert(righe->end(), chiuse.begin(), chiuse.end());
                        fine(std::move(*righe));
                    });
            });
    };

    auto giro = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> debole = giro;
    *giro = [this, c, minuto, inizio, righe, debole, cerca = std::move(cerca)]() mutable {
        const auto passati = orologio().monotono() - inizio;
        // Time is measured, not rounds counted: a round lasts as long as its sample plus the
        // pause, so the listening may run slightly past its limit. A stopped task leaves by this
        // way too.
        if (!minuto || c->annullato || passati >= durataAscolto) {
            // This assignment replaces the whole list, so it must come before the closing steps
            // append to it. No sample is running at this point, because a round starts only after
            // the previous sample has returned.
            if (minuto) *righe = minuto->righe();
            return cerca();
        }
        const double secondi = std::chrono::duration<double>(passati).count();
        // Progress goes from 0.25 to 0.85, staying under the 0.9 of the first closing step:
        // halfway through it is 0.5 * 0.6 + 0.25 = 0.55. The seconds in the text are cut, not
        // rounded, so 12.9 shows as 12.
        impostaStato(Sezione::prestazioni,
                     StatoControllo::inCorso(ascoltoUnMinuto + std::to_string(static_cast<long long>(secondi)) +
                                                 " s di " + std::to_string(durataAscolto.count()),
                                             secondi * 0.6 / static_cast<double>(durataAscolto.count()) + 0.25));
        // The sample carries a strong pointer to the round, since the local one is gone once
        // ascoltaUnMinuto returns; without it the next round would have nothing left to call.
        auto campione = [this, c, minuto, catena = debole.lock()] {
            minuto->campiona();
            // Back on the main thread before waiting, because the next round sets the section's
            // state and may start the closing steps.
            eseguiSulPrincipale([this, c, catena] { n_.attendi(c, pausaAscolto, [catena] { (*catena)(); }); });
        };
        n_.inSfondo(std::move(campione));
    };
    (*giro)();
}

}  // namespace velto
