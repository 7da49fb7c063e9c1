// The breathing loop of the sound player: overlapping breaths whose pitch
// follows a running check's progress and whose volume swells as a step fills.
#include <algorithm>
#include <array>
#include <string>
#include <cmath>

#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

using namespace suoni;

namespace {

// Smoothstep: input outside 0…1 is clamped and the slope is zero at both ends, so a level driven
// by it starts and stops without a jolt; 0.25 gives 0.156, 0.5 gives 0.5.
double liscia(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// The table is built once and lives as long as the process, so the returned reference stays valid.
// `tono` counts from 0 but file names from 1: tono 2 with lato 1 is "respiro-3b".
const std::string& fileRespiro(int tono, int lato) {
    static const auto tabella = [] {
        std::array<std::array<std::string, 2>, tonalitaMassima + 1> t;
        for (int i = 0; i <= tonalitaMassima; ++i)
            for (int l = 0; l < 2; ++l)
                t[std::size_t(i)][std::size_t(l)] = "respiro-" + std::to_string(i + 1) + (l == 0 ? "a" : "b");
        return t;
    }();
    return tabella[std::size_t(std::clamp(tono, 0, tonalitaMassima))][std::size_t(lato & 1)];
}

}  // namespace

// Loudness factor between 0.65 and 1. The base settles from 1 to 0.65 between seconds 3 and 8 of
// the loop, and the step's swell fills the gap above it. With the step at 0.75 the swell is 0.5,
// so a settled loop gives 0.65 + 0.35 × 0.5 = 0.825.
float LettoreSuoni::curva() const {
    const double t = a_.adesso();
    double d = liscia((passoFrazione_ - 0.5) * 2);
    // A step that stays full keeps its swell for 8 s, then loses it over the next 5.
    if (passoPienoDa_ && t - *passoPienoDa_ > pienoSvanisceDopoSecondi) {
        const double f = std::min((t - *passoPienoDa_ - pienoSvanisceDopoSecondi) / pienoSvanisceInSecondi, 1.0);
        d *= 1 - liscia(f);
    }
    const double b = std::clamp((t - anelloInizio_ - assestaDopoSecondi) / assestaPerSecondi, 0.0, 1.0);
    const double base = 1 - (1 - baseAssestata) * liscia(b);
    return static_cast<float>(base + (1 - base) * d);
}

void LettoreSuoni::sfumaRespiri(double fattore, double durata) {
    for (auto& [_, r] : respiriVivi_) sfuma(r.suono, static_cast<float>(r.livello * volumeBase() * fattore), durata);
}

void LettoreSuoni::impostaAnello(bool voluto) {
    if (voluto) {
        // Only a change from off to on resets the state; a repeated true keeps the clock and the
        // progress.
        if (!anelloVoluto_) {
            anelloInizio_ = a_.adesso();
            respiriSuonati_.clear();
            avanzamento_ = passoFrazione_ = 0;
            passoPienoDa_.reset();
            tonalita_ = 0;
            bersaglioCurva_ = 1;
            // The settle applies whatever happened to the loop meanwhile.
            dopo(assestaDopoSecondi, [this] {
                if (!anelloVoluto_) return;
                bersaglioCurva_ = static_cast<float>(baseAssestata);
                ultimaCurva_ = a_.adesso();
                sfumaRespiri(baseAssestata, assestaPerSecondi);
            });
        }
        anelloVoluto_ = true;
        if (!osservando_) {
            osservando_ = true;
            a_.osservaFinestre(true);
        }
    } else {
        anelloVoluto_ = false;
        if (osservando_) {
            osservando_ = false;
            a_.osservaFinestre(false);
        }
    }
    aggiornaAnello();
}

// Can be called at any time: a live or scheduled breath means the loop already runs. Raising
// `anelloGiro_` makes callbacks scheduled under the old number do nothing.
void LettoreSuoni::aggiornaAnello() {
    if (anelloVoluto_ && puoSuonare(false)) {
        if (!respiriVivi_.empty() || respiroInAttesa_) return;
        ++anelloGiro_;
        respira();
        return;
    }
    ++anelloGiro_;
    respiroInAttesa_ = false;
    for (auto& [_, r] : respiriVivi_) {
        // The callback holds its own pointer, because the map is cleared before the fade ends.
        auto s = r.suono;
        sfuma(s, 0, spegniRespiriSecondi, [s] { s->ferma(); });
    }
    respiriVivi_.clear();
    anelloVivo_.reset();
}

void LettoreSuoni::riprovaRespiro(int giro) {
    respiroInAttesa_ = true;
    dopo(riprovaRespiroSecondi, [this, giro] {
        if (anelloGiro_ == giro) respira();
    });
}

void LettoreSuoni::respira() {
    respiroInAttesa_ = false;
    if (!anelloVoluto_) return;
    const int giro = anelloGiro_;
    if (!puoSuonare(false)) return riprovaRespiro(giro);
    // Pitch moves one step per breath: progress 0.6 aims at round(2.4) = 2, reached from 0 in two
    // breaths. Once there, a breath has one chance in four of straying by one.
    const int meta = static_cast<int>(std::round(avanzamento_ * tonalitaMassima));
    if (tonalita_ < meta) ++tonalita_;
    else if (tonalita_ > meta) --tonalita_;
    else if (casuale(0, 1) < 0.25) tonalita_ += casuale(0, 1) < 0.5 ? -1 : 1;
    tonalita_ = std::clamp(tonalita_, 0, tonalitaMassima);
    std::string file = fileRespiro(tonalita_, casuale(0, 1) < 0.5 ? 0 : 1);
    // The same file never plays twice running: the other side of the same pitch takes its place.
    if (file == ultimoRespiro_) file = fileRespiro(tonalita_, file == fileRespiro(tonalita_, 0) ? 1 : 0);
    auto s = creaSuono(file);
    if (!s) return riprovaRespiro(giro);
    livelloAnello_ = static_cast<float>(casuale(0.82, 1.0));
    s->impostaVolume(static_cast<float>(volumeBase() * livelloAnello_ * curva()));
    if (!s->suona()) return riprovaRespiro(giro);
    ultimoRespiro_ = file;
    respiriVivi_[s.get()] = {s, livelloAnello_};
    anelloVivo_ = s;
    respiriSuonati_.push_back({file, 0, tonalita_});
    // The next breath starts before this one ends: a 10 s sound gives 8.8 × 0.55…0.8, about 4.8 to
    // 7 s.
    const double prossimo = std::max(s->durata() - 1.2, 1.0) * casuale(0.55, 0.8);
    respiroInAttesa_ = true;
    dopo(prossimo, [this, giro] {
        if (anelloGiro_ == giro) respira();
    });
}

void LettoreSuoni::segnaAvanzamento(double avanzamento, double passo) {
    const double t = a_.adesso();
    avanzamento_ = avanzamento;
    passoFrazione_ = passo;
    if (passo < passoPienoOltre) passoPienoDa_.reset();
    else if (!passoPienoDa_) passoPienoDa_ = t;
    if (!anelloVoluto_ || respiriVivi_.empty()) return;
    const float c = curva();
    const double scarto = std::abs(c - bersaglioCurva_);
    // Progress may arrive often, so a new fade needs over 0.5 s since the last and a change above
    // 0.03. From 0.65 to 0.825 is 0.175, above 0.15, hence the slower 3 s fade.
    if (t - ultimaCurva_ <= riMiraDopoSecondi || scarto <= riMiraMinima) return;
    ultimaCurva_ = t;
    bersaglioCurva_ = c;
    sfumaRespiri(c, scarto > riMiraLarga ? 3.0 : 1.5);
}

void LettoreSuoni::abbassaRespiri() {
    if (respiriVivi_.empty()) return;
    sfumaRespiri(curva() * abbassaA, abbassaInSecondi);
    const int giro = anelloGiro_;
    dopo(rialzaDopoSecondi, [this, giro] {
        // The curve is read again here, so progress made while lowered counts.
        if (anelloGiro_ == giro) sfumaRespiri(curva(), rialzaInSecondi);
    });
}

}  // namespace velto
