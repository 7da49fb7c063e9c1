#pragma once
// The one player of the interface's sound cues: one-shot sounds with the
// volume rules, the rate limits, the fades and the mouse clicks, and the
// welcome sound's warm-up and clock. What actually makes sound is an output
// handed in (the Qt one in the app, a recording one in tests, silence when
// there is no audio device); every refusal is silent and nothing reports an error.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "motore/Suoni/Suono.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

// One playing sound of an output.
class SuonoVivo {
public:
    virtual ~SuonoVivo() = default;
    virtual float volume() const = 0;
    virtual void impostaVolume(float v) = 0;
    virtual double tempo() const = 0;           // seconds of audio heard so far
    virtual void impostaTempo(double secondi) = 0;
    virtual double durata() const = 0;
    virtual void impostaCiclo(bool ciclo) = 0;
    virtual bool suona() = 0;                   // false when it did not start
    virtual void ferma() = 0;
    // Called later on the main thread when it ends; true when it played to its end.
    void impostaAllaFine(std::function<void(bool)> f) { allaFine_ = std::move(f); }

protected:
    // How the output tells of the end.
    void annunciaFine(bool allaFine) const {
        if (auto f = allaFine_) f(allaFine);
    }

private:
    std::function<void(bool)> allaFine_;
};

class UscitaSuoni {
public:
    virtual ~UscitaSuoni() = default;
    // A sound of the resource folder by name, or nothing (missing, unreadable, no device).
    virtual std::shared_ptr<SuonoVivo> crea(const std::string& file) = 0;
};

// Everything the player asks of the world; each has a quiet default.
struct AmbienteSuoni {
    std::function<bool()> spenti = [] { return false; };           // "suoni.spenti"
    std::function<double()> volumeSuoni = [] { return 1.0; };      // "suoni.volume", already checked
    std::function<double()> volumeSistema = [] { return 1.0; };    // the desktop's alert volume
    std::function<bool()> suoniDiSistemaAccesi = [] { return true; };
    std::function<bool()> finestraInVista = [] { return true; };
    std::function<double()> adesso;                                // seconds of a monotonic clock
    std::function<void(double, std::function<void()>)> dopo;       // main thread, after a delay
    std::function<double()> latenza = [] { return 0.0; };          // of the audio output, seconds
    // Starts (true) or stops watching the app's windows; each change calls `aggiornaAnello`.
    std::function<void(bool)> osservaFinestre = [](bool) {};
    std::function<double()> caso;                                  // uniform in 0…1 (tests fix it)
};

namespace suoni {
inline constexpr double stessoSuonoSecondi = 0.08;
inline constexpr double clicDopoMouseSecondi = 0.35;
inline constexpr std::size_t viviMassimi = 6, viviMassimiConClic = 10;
inline constexpr double volumeDiBase = 0.7;
inline constexpr double variazioneClicMinima = 0.86;
inline constexpr double passiFadeAlSecondo = 40;
inline constexpr double provaVolumeSecondi = 0.2;
inline constexpr double benvenutoTardaSecondi = 0.6, prontoPerSecondi = 4.0;
// The breathing loop.
inline constexpr int tonalitaMassima = 4;
inline constexpr double assestaDopoSecondi = 3.0, assestaPerSecondi = 5.0, baseAssestata = 0.65;
inline constexpr double passoPienoOltre = 0.98, pienoSvanisceDopoSecondi = 8, pienoSvanisceInSecondi = 5;
inline constexpr double riprovaRespiroSecondi = 1.0, spegniRespiriSecondi = 0.6;
inline constexpr double riMiraDopoSecondi = 0.5, riMiraMinima = 0.03, riMiraLarga = 0.15;
inline constexpr double abbassaA = 0.35, abbassaInSecondi = 0.12, rialzaDopoSecondi = 1.6, rialzaInSecondi = 0.9;
}  // namespace suoni

// One breath played since the loop started (read by the measurements).
struct RespiroSuonato {
    std::string file;
    double silenzio = 0;
    int tonalita = 0;
};

// "suoni.volume" as stored: missing or not a number 1; negative or NaN 0; above 1 is 1.
double volumeDaImpostazione(const std::optional<ValoreImpostazione>& valore);

class LettoreSuoni {
public:
    LettoreSuoni(std::shared_ptr<UscitaSuoni> uscita, AmbienteSuoni ambiente);
    ~LettoreSuoni();
    LettoreSuoni(const LettoreSuoni&) = delete;
    LettoreSuoni& operator=(const LettoreSuoni&) = delete;

    void suona(const Suono& s, bool dalMouse, bool conAvviso, bool volumeFisso, double da = 0);
    // Fades every live one-shot started under `file` to silence, then stops it.
    void sfumaVia(const std::string& file, double durata);
    void sfuma(const std::shared_ptr<SuonoVivo>& s, float meta, double durata, std::function<void()> fatto = {});
    // A changed "suoni.volume": a test click, at most one every 0.2 s.
    void provaVolume();
    // Warms the audio output with a silent looping copy of the welcome sound.
    void preparaBenvenuto();
    // Seconds of welcome sound heard so far; absent when none lives.
    std::optional<double> tempoBenvenuto();

    // The breathing loop of a running check: on or off, the progress that
    // sets its pitch and swell, and the world's changes (windows, switches).
    void impostaAnello(bool voluto);
    void segnaAvanzamento(double avanzamento, double passo);
    void aggiornaAnello();
    float curva() const;
    bool anelloVoluto() const { return anelloVoluto_; }
    std::size_t respiriVivi() const { return respiriVivi_.size(); }
    int tonalita() const { return tonalita_; }
    const std::vector<RespiroSuonato>& respiriSuonati() const { return respiriSuonati_; }

    // Whether anything may sound now (the first checks of every play).
    bool puoSuonare(bool conAvviso) const;
    double volumeBase() const;

    std::size_t vivi() const { return vivi_.size(); }
    int finiti() const { return finiti_; }
    int tocchiDellaBarra() const { return tocchiDellaBarra_; }
    bool benvenutoPronto() const { return benvenutoPronto_ != nullptr; }

private:
    struct Vivo {
        std::shared_ptr<SuonoVivo> suono;
        std::string file;
    };
    struct Respiro {
        std::shared_ptr<SuonoVivo> suono;
        float livello = 1;
    };
    void finito(SuonoVivo* s, bool allaFine);
    void respira();
    void riprovaRespiro(int giro);
    void abbassaRespiri();
    // Every live breath faded to its level × base volume × `fattore` over `durata`.
    void sfumaRespiri(double fattore, double durata);
    std::shared_ptr<SuonoVivo> creaSuono(const std::string& file);
    void dopo(double secondi, std::function<void()> lavoro);
    double casuale(double da, double a);

    std::shared_ptr<UscitaSuoni> uscita_;
    AmbienteSuoni a_;
    std::shared_ptr<int> vita_ = std::make_shared<int>(0);   // scheduled work checks it is still there
    std::map<SuonoVivo*, Vivo> vivi_;
    std::map<std::string, double> ultimaVolta_;
    std::map<SuonoVivo*, int> sfumature_;
    int contatore_ = 0;
    int finiti_ = 0;
    int ultimaVariante_ = 0;
    double ultimoTocco_ = -1;
    double ultimaProvaVolume_ = -1;
    int tocchiDellaBarra_ = 0;
    std::shared_ptr<SuonoVivo> benvenutoVivo_;
    double benvenutoChiamato_ = 0;
    double latenzaBenvenuto_ = 0;
    std::optional<double> ripiegoDa_;
    std::shared_ptr<SuonoVivo> benvenutoPronto_;
    std::mt19937 caso_{std::random_device{}()};

    bool anelloVoluto_ = false;
    std::shared_ptr<SuonoVivo> anelloVivo_;
    std::map<SuonoVivo*, Respiro> respiriVivi_;
    double avanzamento_ = 0, passoFrazione_ = 0;
    std::optional<double> passoPienoDa_;
    double ultimaCurva_ = -1;
    float bersaglioCurva_ = 1;
    int tonalita_ = 0;
    double anelloInizio_ = 0;
    float livelloAnello_ = 1;
    std::string ultimoRespiro_;
    bool respiroInAttesa_ = false;
    int anelloGiro_ = 0;
    std::vector<RespiroSuonato> respiriSuonati_;
    bool osservando_ = false;
};

// The process-wide player: silent until the interface installs its output.
LettoreSuoni& lettoreSuoni();
void impostaLettoreSuoni(std::shared_ptr<LettoreSuoni> nuovo);

// What every feature calls: the cue, no mouse, no notification, varied volume.
void suona(const Suono& s, double da = 0);
// The general check's breathing loop: on or off, and its progress (both clamped to 0…1;
// no step fill means the step is the overall progress).
void anello(bool voluto);
void segnaAvanzamento(double avanzamento, std::optional<double> passo = std::nullopt);
// The settings page changed "suoni.volume".
void provaVolume();

}  // namespace velto
