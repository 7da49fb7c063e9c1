/*
 * Keeps the login items of the last reading and takes the user from ticking them, through a
 * confirmation, to their removal and its outcome. The system work goes through the functions in
 * d_, and results come back in callbacks that write the fields. Putting an item back runs beside
 * those steps: its job only leaves a note in daRileggere_, and the reading that follows decides
 * whether it worked. Each successful reading replaces the list and drops the ticks that no longer
 * match it.
 */
#include "interfaccia/ServiziVista/PannelloAccesso.h"

#include <algorithm>

#include "motore/Servizi/Servizi.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

PannelloAccesso::Dipendenze PannelloAccesso::diSistema() {
    return {[] { return ElementiLogin::leggi(); },
            [](const std::vector<ElementoLogin>& e) { return ElementiLogin::togli(e); }, Servizi::lavoroMinimoSecondi,
            [](const std::string& voce) { return ElementiLogin::rimetti(voce); }};
}

PannelloAccesso::PannelloAccesso(Dipendenze d, QObject* genitore) : PannelloAPassi(genitore), d_(std::move(d)) {}

// The wait has to be here: by the time the base destructor runs, the fields that the callbacks
// write are already destroyed.
PannelloAccesso::~PannelloAccesso() { aspettaLavori(); }

PannelloAccesso& PannelloAccesso::condiviso() {
    // Created on first use and never deleted, so no wait for jobs runs at exit.
    static auto* p = new PannelloAccesso;
    return *p;
}

std::vector<ElementoLogin> PannelloAccesso::scelti() const {
    // Walks the items rather than the ticks, so the result keeps the list's order and a tick
    // without an item is ignored.
    std::vector<ElementoLogin> r;
    for (const auto& e : elementi_)
        if (scelte_.count(e.id())) r.push_back(e);
    return r;
}

std::size_t PannelloAccesso::accesi() const {
    return static_cast<std::size_t>(
        std::count_if(elementi_.begin(), elementi_.end(), [](const ElementoLogin& e) { return !e.spento && !e.altroDesktop; }));
}

void PannelloAccesso::alComparire() {
    impostaPasso(Passo::scelta);
    // A missing setting counts as false, so the very first reading waits for the user to ask for
    // it.
    if (Impostazioni::condivise().booleano(chiaveGiaLette).value_or(false) && !leggendo()) leggi();
}

void PannelloAccesso::leggi() {
    if (leggendo()) return;
    cambia(errore_, std::optional<ElementiLogin::Errore>{});
    leggiCon<ElementiLogin::Lettura>(
        d_.leggi,
        [this](ElementiLogin::Lettura l) {
            // A failed reading leaves the earlier items, ticks and letti_ as they were.
            if (const auto* e = std::get_if<ElementiLogin::Errore>(&l)) {
                daRileggere_.reset();   // nothing read back: nothing said of the put-back
                cambia(rimettendo_, std::optional<std::string>{});
                cambia(errore_, std::optional<ElementiLogin::Errore>(*e));
                return;
            }
            // The put-back's outcome is there before its row changes: the
            // keyboard on its button goes to those words, not to the row.
            auto letti = std::get<std::vector<ElementoLogin>>(std::move(l));
            diciRimesso(letti);
            cambia(elementi_, std::move(letti));
            cambia(rimettendo_, std::optional<std::string>{});
            cambia(letti_, true);
            // With ticks {a, b} and a new list of b and c, only {b} stays.
            std::set<std::string> restano;
            for (const auto& e : elementi_)
                if (scelte_.count(e.id())) restano.insert(e.id());
            cambia(scelte_, std::move(restano));
            Impostazioni::condivise().scrivi(chiaveGiaLette, ValoreImpostazione{true});
        },
        false);
}

void PannelloAccesso::invertiScelta(const std::string& id) {
    if (passo() != Passo::scelta) return;
    const auto e = std::find_if(elementi_.begin(), elementi_.end(), [&](const ElementoLogin& x) { return x.id() == id; });
    if (e != elementi_.end() && e->spento) return;   // already off: its way back is "Riaccendi"
    if (e != elementi_.end() && e->altroDesktop) return;   // starts nothing here: nothing to take off

    // erase() returns 0 when the id was not ticked, and only then is it inserted.
    auto s = scelte_;
    if (!s.erase(id)) s.insert(id);
    cambia(scelte_, std::move(s));
}

void PannelloAccesso::chiedi() {
    if (!scelti().empty()) impostaPasso(Passo::conferma);
}

void PannelloAccesso::togli() {
    // The job gets its own copies of the function and of the ticked items, so it reads no field of
    // the panel from its thread.
    auto togli = d_.togli;
    eseguiConfermato<Tolti>(
        d_.minimoSecondi, [togli, scelti = scelti()] { return togli(scelti); },
        [this](Tolti t) {
            cambia(tolti_, std::move(t.first));
            cambia(saltati_, std::move(t.second));
            cambia(scelte_, {});
        },
        [this] { leggi(); });
}

void PannelloAccesso::finisci() {
    // The step goes back first, so the outcome step never stands with its names already cleared.
    impostaPasso(Passo::scelta);
    cambia(tolti_, {});
    cambia(saltati_, {});
}

void PannelloAccesso::rimetti(const ElementoLogin& e) {
    // One put-back at a time, and only from the choice step. The last test matters because calling
    // an empty std::function throws.
    if (!e.spento || rimettendo_ || passo() != Passo::scelta || !d_.rimetti) return;
    cambia(rimettendo_, std::optional<std::string>(e.voce));
    cambia(erroreRimetti_, std::optional<std::string>{});
    cambia(fattoRimetti_, std::optional<std::string>{});
    auto rimetti = d_.rimetti;
    // Entry and name are copied into the lambdas, since e belongs to the caller and the job
    // outlasts this call.
    lavora<std::optional<std::string>>(
        0, [rimetti, voce = e.voce] { return rimetti(voce); },
        [this, nome = e.nome, voce = e.voce](std::optional<std::string> motivo) {
            // Still at work until the list is read again: its outcome is told only then.
            if (motivo) cambia(erroreRimetti_, std::optional<std::string>(nome + ": " + *motivo));
            else daRileggere_ = std::pair{voce, nome};
            leggi();
        });
}

// A put-back is told done only when the list read from the disk after it shows the item on.
void PannelloAccesso::diciRimesso(const std::vector<ElementoLogin>& letti) {
    if (!daRileggere_) return;
    // Emptied as it is taken, so the outcome is told once and later readings say nothing more
    // about it.
    const auto [voce, nome] = *std::exchange(daRileggere_, std::nullopt);
    const auto e = std::find_if(letti.begin(), letti.end(), [&](const ElementoLogin& x) { return x.voce == voce; });
    if (e != letti.end() && !e->spento) return cambia(fattoRimetti_, std::optional<std::string>(nome + siApreDiNuovoAllAccesso));
    cambia(erroreRimetti_, std::optional<std::string>(nome + (e == letti.end() ? nonPiuNellElenco : risultaAncoraSpenta)));
}

void PannelloAccesso::imposta(std::vector<ElementoLogin> elementi, std::set<std::string> scelte, Passo passo,
                              std::optional<ElementiLogin::Errore> errore) {
    // Worked out before the arguments are moved into the fields. With step fatta, the ticked items
    // count as the ones removed.
    std::vector<std::string> tolti;
    if (passo == Passo::fatta)
        for (const auto& e : elementi)
            if (scelte.count(e.id())) tolti.push_back(e.nome);
    cambia(elementi_, std::move(elementi));
    cambia(letti_, !errore.has_value());
    cambia(scelte_, std::move(scelte));
    impostaPasso(passo);
    cambia(errore_, std::move(errore));
    cambia(tolti_, std::move(tolti));
}

}  // namespace velto
