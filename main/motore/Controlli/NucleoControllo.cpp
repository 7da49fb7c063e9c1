/*
 * Keeps the state the parts of the check share and tells the observers when it changes. Changes to
 * a section's rows or to the active section move the version of that section before the observers
 * are called, so whoever is woken reads version and field together. The step list is watched from
 * here too, and its notifications are passed on to the same observers. Waits race a timer against
 * a run's stop, and whichever comes first runs the continuation.
 */
#include "motore/Controlli/NucleoControllo.h"

#include <algorithm>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

NucleoControllo::NucleoControllo(ServiziControlli servizi)
    : servizi_(std::move(servizi)), passiVelto_(servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi()) {
    seguiPassi();
}

// The shared step list outlives this object and its callback holds `this`, so the registration has
// to end here.
NucleoControllo::~NucleoControllo() { passiVelto_->smettiDiOsservare(gettonePassi_); }

void NucleoControllo::seguiPassi() {
    // The pages that show the step list follow the controller alone.
    gettonePassi_ = passiVelto_->osserva([this] { avvisa(); });
}

void NucleoControllo::impostaServizi(ServiziControlli servizi) {
    servizi_ = std::move(servizi);
    PassiVelto* nuovi = servizi_.passiVelto ? servizi_.passiVelto : &PassiVelto::condivisi();
    if (nuovi == passiVelto_) return;
    // The token belongs to the old list, so it is given back before the pointer moves on.
    passiVelto_->smettiDiOsservare(gettonePassi_);
    passiVelto_ = nuovi;
    seguiPassi();
}

int NucleoControllo::osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }

void NucleoControllo::smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

void NucleoControllo::avvisa() { osservatori_.avvisa(); }

void NucleoControllo::suona(SuonoControllo s, int indice) const {
    if (!servizi_.suona) return;
    // The function is copied into the closure, so replacing the services before it runs does not
    // touch this sound.
    eseguiSulPrincipale([f = servizi_.suona, s, indice] { f(s, indice); });
}

void NucleoControllo::inSfondo(std::function<void()> lavoro) const {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void NucleoControllo::attendi(const std::shared_ptr<CompitoControllo>& c, std::chrono::milliseconds quanto,
                              std::function<void()> poi) {
    if (c && c->annullato) return poi();   // a stopped run's waits end at once
    // The wait's continuation usually holds the run, so the run holds the
    // wait only weakly: a scheduler that drops the wait unrun (at exit) frees
    // both instead of leaving them holding each other.
    auto una = std::make_shared<std::function<void()>>(std::move(poi));
    // Runs the continuation at most once: the first caller moves it out and empties the shared
    // slot before calling, so the later one, timer or stop, finds nothing.
    auto sveglia = [](const std::shared_ptr<std::function<void()>>& u) {
        if (auto f = std::move(*u)) {
            *u = nullptr;
            f();
        }
    };
    int numero = -1;
    // Without a run the number stays -1 and the weak pointer is empty, so only the timer can end
    // the wait.
    if (c) {
        numero = c->prossimo++;
        c->risvegli[numero] = [attesa = std::weak_ptr(una), sveglia] {
            if (auto u = attesa.lock()) sveglia(u);
        };
    }
    std::weak_ptr<CompitoControllo> debole = c;
    pianificatore().dopo(quanto, [una, sveglia, debole, numero] {
        if (auto cc = debole.lock()) cc->risvegli.erase(numero);
        sveglia(una);
    });
}

bool NucleoControllo::prendiMonitor(Lavoro lavoro) {
    if (lavoroMonitor_) return false;
    // The local slot is checked first, so a second request is refused without asking the monitor;
    // with no `prendiPosto` service the local slot decides alone.
    if (servizi_.monitor.prendiPosto && !servizi_.monitor.prendiPosto(lavoro)) return false;
    imposta(lavoroMonitor_, std::optional<Lavoro>{lavoro});
    return true;
}

void NucleoControllo::lasciaMonitor() {
    if (!lavoroMonitor_) return;
    if (servizi_.monitor.lasciaPosto) servizi_.monitor.lasciaPosto();
    imposta(lavoroMonitor_, std::optional<Lavoro>{});
}

const VersioneModello& NucleoControllo::versioneSezione(Sezione s) const {
    return versioniSezioni_[static_cast<std::size_t>(indiceSezione(s))];
}

void NucleoControllo::avanzaSezione(Sezione s) { versioniSezioni_[static_cast<std::size_t>(indiceSezione(s))].avanza(); }

void NucleoControllo::impostaAttiva(std::optional<Sezione> s) {
    // Setting the same section again moves no version, which spares its view a rebuild.
    if (s == attiva_) return;
    if (attiva_) avanzaSezione(*attiva_);
    if (s) avanzaSezione(*s);
    imposta(attiva_, s);
}

void NucleoControllo::impostaRisultati(Sezione s, std::vector<RigaRisultato> righe) {
    risultati_[s] = std::move(righe);
    avanzaSezione(s);
    avvisa();
}

void NucleoControllo::togliRisultati(Sezione s) {
    risultati_.erase(s);
    avanzaSezione(s);
    avvisa();
}

void NucleoControllo::impostaAnalisi(AnalisiSpazio analisi) {
    analisi_ = std::move(analisi);
    avvisa();
}

// Observers are told even if none of the ids matches an item.
void NucleoControllo::togliDallAnalisi(const std::set<std::string>& ids) {
    if (!analisi_ || ids.empty()) return;
    togliVoci(ids);
    avvisa();
}

void NucleoControllo::togliVoci(const std::set<std::string>& ids) {
    if (!analisi_) return;
    std::erase_if(analisi_->voci, [&](const VoceSpazio& v) { return ids.contains(v.id); });
}

// Copies in the analysis's order; chosen ids that are excluded or no longer present are left out.
std::vector<VoceSpazio> NucleoControllo::vociScelteSpazio() const {
    std::vector<VoceSpazio> v;
    if (!analisi_) return v;
    for (const VoceSpazio& x : analisi_->voci)
        if (scelteSpazio_.contains(x.id) && !x.esclusa) v.push_back(x);
    return v;
}

}  // namespace velto
