#pragma once
// The welcome as numbers: the picture at any moment (the brand mark springing
// in, turning orange then green, the star, the word rising, the signature),
// the overlay's clock, its cover and the entry of the window's content. All
// pure functions of the time, so every frame can be checked without drawing.
#include <array>
#include <optional>

#include "motore/Finestra/Geometria.h"
#include "motore/Puntini/Colore.h"

namespace velto {

namespace benvenuto {
inline constexpr double durataSecondi = 7.3;         // the opening, and the end check
inline constexpr double fineSuonoSecondi = 7.29;     // the sound clock that ends it
inline constexpr double finitoSecondi = 8.3;         // the clock once ended or skipped
inline constexpr double fineImmagineSecondi = 5.67;  // the picture is removed
inline constexpr double inizioEntrataSecondi = 6.32;
inline constexpr double prontaSecondi = 0.25;        // after the window appears
inline constexpr double chiusuraSaltoSecondi = 0.25;
inline constexpr double sfumaSuonoSaltoSecondi = 0.2;
inline constexpr double latoMarchio = 86, rigonfioMarchio = 1.6, spazioParola = 34, dimensioneParola = 96;
inline constexpr double suDalCentro = 10, firmaDalBasso = 44;
inline constexpr const char* parola = "Velto";
}  // namespace benvenuto

// 1 − (1 − x)⁴ with x clamped to 0…1.
double frenata(double x);

struct PuntoBenvenuto {
    Colore colore;
    double scala = 0;
    double opacita = 0;
};

struct QuadroBenvenuto {
    std::array<PuntoBenvenuto, 4> punti;   // in the order of the mark's dot squares
    double opacitaStella = 0, scalaStella = 1;
    double scalaMarchio = 1;
    std::array<double, 5> lettere{};       // each letter's progress k (opacity)
    bool parolaVisibile = false;
    double scorrimento = 1;                // 1: the mark alone in the middle; 0: the pair centred
    // The group of mark and word, and the signature below.
    double opacitaGruppo = 1, sfocaturaGruppo = 0, scalaGruppo = 1;
    double opacitaFirma = 0, sfocaturaFirma = 0, scalaFirma = 1;
    bool menoMoto = false;
    // A letter's blur and drop, from its progress.
    double sfocaturaLettera(std::size_t a) const { return 6 * (1 - lettere[a]); }
    double discesaLettera(std::size_t a) const { return menoMoto ? 0 : 10 * (1 - lettere[a]); }
};

QuadroBenvenuto quadroBenvenuto(double t, Schema schema, bool menoMoto);

// The overlay's clock: 8.3 once ended or skipped, 0 before the start, else
// the welcome sound's own clock when it has one, else the wall clock.
double orologioBenvenuto(bool mostra, bool saltato, std::optional<double> inizio, std::optional<double> suono,
                         double adesso);
// How far the cover has opened, 0…1.
double aperturaCornice(double t);
// The cover's outer and inner rectangles for a space w × h and an opening c.
struct FormaCornice {
    Rettangolo esterno;
    double raggioEsterno = 0;
    Rettangolo interno;
    double raggioInterno = 34;
};
FormaCornice formaCornice(double larghezza, double altezza, double c);
// The seconds since the content began entering, absent outside the entry.
std::optional<double> entrataContenuto(bool mostra, double t);
// An entering element's progress (1 when nothing is entering).
double progressoEntrata(std::optional<double> entrata, int posto);
// Whether a new window plays the welcome.
bool benvenutoDaMostrare(bool richiesto, bool installata, bool visto);

}  // namespace velto
