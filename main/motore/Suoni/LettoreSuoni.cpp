/*
 * Plays short interface sounds, deciding for each request whether it may be heard and how loudly.
 * A request to suona passes the mute, repeat and crowding checks, then the sound it creates stays
 * in vivi_ until its end callback reaches finito or a fade removes it. Fades and timeouts go
 * through dopo, which drops work that comes due after the player is gone. The welcome sound has
 * extra state: a silent copy kept ready and a clock that reports its position. The free functions
 * at the end forward to one replaceable player for the whole process.
 */
#include "motore/Suoni/LettoreSuoni.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "piattaforma/Sostituibile.h"

namespace velto {

using namespace suoni;

// A missing or non-numeric setting means full volume; a number is brought into 0 to 1. So the
// integer 3 gives 1, and -0.2 gives 0.
double volumeDaImpostazione(const std::optional<ValoreImpostazione>& valore) {
    if (!valore) return 1;
    double v = 0;
    if (const auto* r = std::get_if<double>(&valore->valore)) v = *r;
    else if (const auto* i = std::get_if<std::int64_t>(&valore->valore)) v = double(*i);
    else return 1;
    // NaN needs its own test: comparisons with it are false, so it would pass through std::min
    // unchanged.
    if (std::isnan(v) || v < 0) return 0;
    return std::min(v, 1.0);
}

LettoreSuoni::LettoreSuoni(std::shared_ptr<UscitaSuoni> uscita, AmbienteSuoni ambiente)
    : uscita_(std::move(uscita)), a_(std::move(ambiente)) {
    // A steady clock, because these times are only subtracted from each other and must not jump
    // when the system clock is set.
    if (!a_.adesso)
        a_.adesso = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    if (!a_.dopo)
        a_.dopo = [](double s, std::function<void()> f) {
            pianificatore().dopo(std::chrono::milliseconds(static_cast<long long>(std::max(s, 0.0) * 1000)),
                                 std::move(f));
        };
}

// A sound may outlive the player, so its callback is removed before the player's memory goes away.
LettoreSuoni::~LettoreSuoni() {
    for (auto& [_, v] : vivi_) v.suono->impostaAllaFine(nullptr);
}

// The weak pointer expires together with the player, so work that captured this is skipped instead
// of running on a destroyed object.
void LettoreSuoni::dopo(double secondi, std::function<void()> lavoro) {
    std::weak_ptr<int> vita = vita_;
    a_.dopo(std::max(secondi, 0.0), [vita, lavoro = std::move(lavoro)] {
        if (!vita.expired()) lavoro();
    });
}

// An injected source is clamped to 0..1, so the result stays between da and a even if that source
// strays.
double LettoreSuoni::casuale(double da, double a) {
    const double u = a_.caso ? std::clamp(a_.caso(), 0.0, 1.0) : std::uniform_real_distribution<double>(0, 1)(caso_);
    return da + (a - da) * u;
}

// A notice may sound with the window out of view, but it still obeys both mute checks.
bool LettoreSuoni::puoSuonare(bool conAvviso) const {
    if (a_.spenti()) return false;
    if (!a_.suoniDiSistemaAccesi()) return false;
    return conAvviso || a_.finestraInVista();
}

// A system volume that is not a finite number counts as full, so it cannot spoil the product.
double LettoreSuoni::volumeBase() const {
    const double sistema = a_.volumeSistema();
    const double s = std::isfinite(sistema) ? std::clamp(sistema, 0.0, 1.0) : 1.0;
    return s * volumeDiBase * a_.volumeSuoni();
}

std::shared_ptr<SuonoVivo> LettoreSuoni::creaSuono(const std::string& file) {
    if (!uscita_) return nullptr;
    auto s = uscita_->crea(file);
    if (!s) return nullptr;
    // The callback keeps a raw pointer, used as a key: a shared one would make the sound own
    // itself and never be released.
    SuonoVivo* id = s.get();
    std::weak_ptr<int> vita = vita_;
    s->impostaAllaFine([this, vita, id](bool allaFine) {
        if (!vita.expired()) finito(id, allaFine);
    });
    return s;
}

// The checks come before any state changes, so a refused request does not delay the next one.
void LettoreSuoni::suona(const Suono& cue, bool dalMouse, bool conAvviso, bool volumeFisso, double da) {
    if (!puoSuonare(conAvviso)) return;
    const double t = a_.adesso();
    const bool clic = cue.tipo == Suono::Tipo::clic;
    // Drops a click that arrives from elsewhere just after one made with the mouse.
    if (clic && !dalMouse && t - ultimoTocco_ < clicDopoMouseSecondi) return;
    // All click variants share one key, so the repeat limit holds between different variants too.
    const std::string chiave = clic ? "clic" : fileSuono(cue);
    if (const auto u = ultimaVolta_.find(chiave); u != ultimaVolta_.end() && t - u->second < stessoSuonoSecondi) return;
    if (vivi_.size() >= (clic ? viviMassimiConClic : viviMassimi)) return;
    // Recorded before the sound exists, so an attempt the output refuses also counts towards the
    // repeat limit.
    ultimaVolta_[chiave] = t;
    if (dalMouse) ultimoTocco_ = t;
    std::string file = fileSuono(cue);
    if (clic) {
        int v = 0;
        // Draws again until the variant differs from the last one; this needs at least two
        // variants, or the loop would not end.
        do v = std::uniform_int_distribution<int>(1, variantiClic)(caso_);
        while (v == ultimaVariante_);
        ultimaVariante_ = v;
        file = "clic-" + std::to_string(v);
    }
    // Read before the sound is created, so loading time is part of the wait tempoBenvenuto
    // measures.
    const double t0 = a_.adesso();
    auto s = creaSuono(file);
    if (!s) return;
    double volume = volumeBase();
    // Clicks vary a little in loudness, except when provaVolume asks for a fixed level so that the
    // slider is heard as set.
    if (clic && !volumeFisso) volume *= casuale(variazioneClicMinima, 1.0);
    s->impostaVolume(static_cast<float>(volume));
    if (da > 0) s->impostaTempo(std::min(da, s->durata()));
    // Registered before playback starts, so an end callback finds its entry; a failed start takes
    // it out again.
    vivi_[s.get()] = {s, chiave};
    if (!clic) abbassaRespiri();
    if (!s->suona()) {
        vivi_.erase(s.get());
        return;
    }
    if (cue.tipo == Suono::Tipo::benvenuto) {
        if (benvenutoPronto_) {
            benvenutoPronto_->ferma();
            benvenutoPronto_.reset();
        }
        benvenutoVivo_ = s;
        benvenutoChiamato_ = t0;
        ripiegoDa_.reset();
        latenzaBenvenuto_ = a_.latenza();
    }
}

// Schedules all the steps of the fade at once. Each carries a token, and a newer fade on the same
// sound replaces it in sfumature_, so the steps of the older one find a different token and do
// nothing.
void LettoreSuoni::sfuma(const std::shared_ptr<SuonoVivo>& s, float meta, double durata, std::function<void()> fatto) {
    if (!s) return;
    const int gettone = ++contatore_;
    sfumature_[s.get()] = gettone;
    // At least one step, so even a zero duration reaches the target and runs fatto.
    const int n = std::max(1, static_cast<int>(passiFadeAlSecondo * durata));
    const float da = s->volume();
    for (int k = 1; k <= n; ++k) {
        dopo(k * durata / n, [this, s, meta, da, k, n, gettone, fatto] {
            const auto e = sfumature_.find(s.get());
            if (e == sfumature_.end() || e->second != gettone) return;
            // A cosine curve, gentle at both ends: 0.5 halfway and exactly 1 at the last step.
            const double f = (1 - std::cos(std::numbers::pi * k / n)) / 2;
            s->impostaVolume(static_cast<float>(da + (meta - da) * f));
            if (k == n) {
                // Erased before fatto runs, so a fade started from there keeps its own token.
                sfumature_.erase(s.get());
                if (fatto) fatto();
            }
        });
    }
}

void LettoreSuoni::sfumaVia(const std::string& file, double durata) {
    // Matches are copied out first, because the end of a fade erases from vivi_ and must not do so
    // during the loop over it.
    std::vector<std::shared_ptr<SuonoVivo>> daSfumare;
    for (const auto& [_, v] : vivi_)
        if (v.file == file) daSfumare.push_back(v.suono);
    for (const auto& s : daSfumare)
        sfuma(s, 0, durata, [this, s] {
            // The callback goes first, so that stopping the sound does not come back through
            // finito.
            s->impostaAllaFine(nullptr);
            s->ferma();
            vivi_.erase(s.get());
            sfumature_.erase(s.get());
            if (benvenutoVivo_ == s) benvenutoVivo_.reset();
        });
}

void LettoreSuoni::finito(SuonoVivo* s, bool allaFine) {
    // Counts a sound only if it was still registered and played to its end; one that was cut short
    // is removed without counting.
    if (vivi_.erase(s) && allaFine) ++finiti_;
    sfumature_.erase(s);
    if (benvenutoVivo_.get() == s) benvenutoVivo_.reset();
    if (respiriVivi_.erase(s) && anelloVivo_.get() == s) anelloVivo_.reset();
}

void LettoreSuoni::provaVolume() {
    // Breaths that no fade drives take the new volume at once.
    for (auto& [id, r] : respiriVivi_)
        if (!sfumature_.count(id)) r.suono->impostaVolume(static_cast<float>(curva() * r.livello * volumeBase()));
    const double t = a_.adesso();
    // The breaths above follow every movement of the slider, but the test click is limited to one
    // per interval.
    if (t - ultimaProvaVolume_ < provaVolumeSecondi) return;
    ultimaProvaVolume_ = t;
    ++tocchiDellaBarra_;
    suona(Suono::di(Suono::Tipo::clic), true, false, true);
}

// Starts a looping copy at zero volume. It ends when suona plays the real welcome or when its time
// runs out, whichever comes first.
void LettoreSuoni::preparaBenvenuto() {
    if (benvenutoPronto_ || a_.spenti() || !a_.suoniDiSistemaAccesi()) return;
    auto copia = uscita_ ? uscita_->crea(fileSuono(Suono::di(Suono::Tipo::benvenuto))) : nullptr;
    if (!copia) return;
    copia->impostaVolume(0);
    copia->impostaCiclo(true);
    if (!copia->suona()) return;
    if (benvenutoVivo_) {
        copia->ferma();
        return;
    }
    benvenutoPronto_ = copia;
    dopo(prontoPerSecondi, [this, copia] {
        // The timer stops only the copy it was set for; a newer one has a timer of its own.
        if (benvenutoPronto_ != copia) return;
        copia->ferma();
        benvenutoPronto_.reset();
    });
}

// Gives the position heard, not the position sent: 0.50 s played with 0.12 s of latency gives
// 0.38. Without a live welcome there is no answer.
std::optional<double> LettoreSuoni::tempoBenvenuto() {
    if (!benvenutoVivo_) return std::nullopt;
    const double t = a_.adesso();
    if (ripiegoDa_) return t - *ripiegoDa_;
    if (const double suonato = benvenutoVivo_->tempo(); suonato > 0) return std::max(suonato - latenzaBenvenuto_, 0.0);
    // If the output still reports no progress after this wait, the plain clock takes over from
    // zero. Later calls keep using it, so the position does not jump between two sources.
    if (t - benvenutoChiamato_ >= benvenutoTardaSecondi) {
        ripiegoDa_ = t;
        return 0.0;
    }
    return 0.0;
}

namespace {
Sostituibile<LettoreSuoni>& lettoreDelProcesso() {
    // Built on first use. The default player has no output, so creaSuono returns nothing until
    // impostaLettoreSuoni installs a real one.
    static Sostituibile<LettoreSuoni> l(
        [] { return std::make_shared<LettoreSuoni>(nullptr, AmbienteSuoni{}); });
    return l;
}
}  // namespace

LettoreSuoni& lettoreSuoni() { return lettoreDelProcesso().attuale(); }
void impostaLettoreSuoni(std::shared_ptr<LettoreSuoni> nuovo) { lettoreDelProcesso().imposta(std::move(nuovo)); }

// Requests made here do not count as mouse clicks or notices, so they need the window in view.
void suona(const Suono& s, double da) { lettoreSuoni().suona(s, false, false, false, da); }

void anello(bool voluto) { lettoreSuoni().impostaAnello(voluto); }

void segnaAvanzamento(double avanzamento, std::optional<double> passo) {
    // Infinite and NaN values become 0, because clamp alone would let NaN through. Without a step
    // the overall progress is used in its place.
    auto taglia = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double p = taglia(avanzamento);
    lettoreSuoni().segnaAvanzamento(p, passo ? taglia(*passo) : p);
}

void provaVolume() { lettoreSuoni().provaVolume(); }

}  // namespace velto
