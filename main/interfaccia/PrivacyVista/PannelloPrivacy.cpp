/*
 * Keeps the user's ticks in step with two things that change under them: the traces found and the
 * browsers running. A reading replaces the traces, drops ticks with no trace left, then looks at
 * the browsers, which splits the ticks between chosen and set aside. The timer repeats only that
 * second half, from opening until it is stopped at closing. Going on to the confirmation reads
 * afresh first, and a removal is followed by another reading.
 */
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"

#include <algorithm>

#include "motore/Rimedi/TempiRimedi.h"
#include "piattaforma/Luoghi.h"

namespace velto {

PannelloPrivacy::Servizi PannelloPrivacy::serviziDiSistema() {
    return {[] { return Privacy::leggi(luoghi().casa.string()); },
            [](const std::string& b) { return Privacy::browserAperto(b); },
            [](const std::vector<VocePrivacy>& v) { return Privacy::lavoroDiPulizia(v); },
            TempiRimedi::lavoroMinimoSecondi};
}

PannelloPrivacy::PannelloPrivacy(Servizi servizi, QObject* genitore)
    : PannelloAPassi(genitore), servizi_(std::move(servizi)) {
    giroBrowser_.setInterval(TempiRimedi::giroBrowserMs);
    connect(&giroBrowser_, &QTimer::timeout, this, &PannelloPrivacy::aggiornaAperti);
}

// A job still running reads what the panel handed it: it ends first.
PannelloPrivacy::~PannelloPrivacy() { aspettaLavori(); }

// Made at the first call and never deleted, so references to it stay valid until the process ends.
PannelloPrivacy& PannelloPrivacy::condiviso() {
    static auto* p = new PannelloPrivacy;
    return *p;
}

std::vector<PannelloPrivacy::Gruppo> PannelloPrivacy::gruppi() const {
    std::vector<Gruppo> r;
    for (const VocePrivacy& v : voci_) {
        auto it = std::find_if(r.begin(), r.end(), [&](const Gruppo& g) { return g.first == v.gruppo; });
        // Groups come out in the order their first trace appears: traces of groups A, B, A give A
        // with two traces, then B with one.
        if (it == r.end()) it = r.insert(r.end(), {v.gruppo, {}});
        it->second.push_back(v);
    }
    return r;
}

std::vector<VocePrivacy> PannelloPrivacy::vociScelte() const {
    std::vector<VocePrivacy> r;
    for (const VocePrivacy& v : voci_)
        if (scelte_.count(v.id())) r.push_back(v);
    return r;
}

// Only a trace tied to a browser that is now open is refused. An id that no trace carries counts
// as choosable, so ids that are gone have to be pruned elsewhere, as the reading does.
bool PannelloPrivacy::puoScegliere(const std::string& id) const {
    for (const VocePrivacy& v : voci_)
        if (v.id() == id) return !(v.bundle && aperti_.count(*v.bundle));
    return true;
}

void PannelloPrivacy::apri() {
    // The ticks stay: the reading keeps those of the traces it still finds.
    comincia([this] { esito_.reset(); }, Suono::strumentoLavora(Strumento::sicurezza));
    leggi();
    giroBrowser_.start();
}

void PannelloPrivacy::leggi(std::function<void()> poi) {
    leggiCon<std::vector<VocePrivacy>>(
        servizi_.leggi,
        [this](std::vector<VocePrivacy> voci) {
            // The new traces go in before the ticks are sorted: the loop below and puoScegliere
            // both look ids up in voci_.
            imposta(voci_, std::move(voci));
            imposta(letti_, true);
            std::set<std::string> restano, sospese;
            for (const VocePrivacy& v : voci_) {
                if (scelte_.count(v.id())) restano.insert(v.id());
                if (sospese_.count(v.id())) sospese.insert(v.id());
            }
            imposta(scelte_, std::move(restano));
            imposta(sospese_, std::move(sospese));
            aggiornaAperti();
        },
        false, std::move(poi));
}

void PannelloPrivacy::aggiornaAperti() {
    std::set<std::string> ora;
    // With no service to ask, the set stays empty, and every tick set aside comes back.
    for (const Privacy::Browser& b : Privacy::browser())
        if (servizi_.aperto && servizi_.aperto(b.bundle)) ora.insert(b.bundle);
    imposta(aperti_, std::move(ora));
    // A tick whose browser opened waits aside, and comes back once it closes:
    // the person's choice is neither removed nor lost without a word.
    std::set<std::string> restano, sospese;
    // Both old sets are walked into two new ones before either is overwritten, so each id lands in
    // exactly one of them.
    for (const std::string& id : scelte_) (puoScegliere(id) ? restano : sospese).insert(id);
    for (const std::string& id : sospese_) (puoScegliere(id) ? restano : sospese).insert(id);
    imposta(scelte_, std::move(restano));
    imposta(sospese_, std::move(sospese));
}

void PannelloPrivacy::continua() {
    if (scelte_.empty() || passo() != Passo::scelta) return;
    // The reading may drop the last tick or set it aside, so the choice is tested again before the
    // step moves on.
    leggi([this] {
        if (!scelte_.empty()) impostaPasso(Passo::conferma);
    });
}

void PannelloPrivacy::togli() {
    // The job gets copies of the function and of the chosen traces, so it touches no member while
    // the main thread goes on.
    auto pulisci = servizi_.pulisci;
    std::int64_t scelti = 0;
    // Summed now, because the ticks are emptied at the end and the next reading replaces the
    // traces.
    for (const VocePrivacy& v : vociScelte()) scelti += v.byte;
    eseguiConfermato<Privacy::Esito>(
        servizi_.minimoSecondi, [pulisci, scelte = vociScelte()] { return pulisci(scelte); },
        [this, scelti](Privacy::Esito e) {
            esito_ = std::move(e);
            byteScelti_ = scelti;
            // The traces that went are no longer to choose; a tick set aside was not removed and still waits.
            imposta(scelte_, {});
        },
        [this] { leggi(); });
}

void PannelloPrivacy::allaChiusura() { giroBrowser_.stop(); }

void PannelloPrivacy::invertiScelta(const std::string& id) {
    if (!puoScegliere(id)) return;
    auto s = scelte_;
    // erase returns 0 when the id was not ticked, and only then is it inserted.
    if (!s.erase(id)) s.insert(id);
    imposta(scelte_, std::move(s));
}

void PannelloPrivacy::invertiGruppo(const std::string& gruppo) {
    std::vector<std::string> ids;
    for (const VocePrivacy& v : voci_)
        if (v.gruppo == gruppo && puoScegliere(v.id())) ids.push_back(v.id());
    // Only choosable traces count. With three traces, one of them held by an open browser and one
    // of the others ticked, the first press ticks both free ones and the next unticks both.
    const bool tutti = std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return scelte_.count(id); });
    auto s = scelte_;
    for (const std::string& id : ids) tutti ? (void)s.erase(id) : (void)s.insert(id);
    imposta(scelte_, std::move(s));
}

void PannelloPrivacy::invertiTendina(const std::string& gruppo) {
    auto t = tendine_;
    if (!t.erase(gruppo)) t.insert(gruppo);
    imposta(tendine_, std::move(t));
}

}  // namespace velto
