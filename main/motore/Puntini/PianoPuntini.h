#pragma once
// What a dot picture paints, in order, as plain numbers: each fill is one
// circle (its square's top-left corner and diameter), a colour and an opacity.
// The views only replay the plan with a painter, so everything that decides a
// colour, a zone or a coverage is tested here without a display.
#include <optional>
#include <vector>

#include "motore/Puntini/Colore.h"
#include "motore/Puntini/Effetti.h"

namespace velto {

struct Riempimento {
    double x = 0, y = 0, diametro = 0;
    Colore colore;
    double opacita = 1;
};

// The matrix of dots: filled, half-tone and empty dots, an optional signal dot
// and a light effect.
struct CampoPuntiniDati {
    double pieni = 0;
    double mezzi = 0;
    int totale = 0;
    int colonne = 1;
    double diametro = 6;
    double spazio = 3;
    std::optional<int> cursore;
    Effetto effetto = Effetto::nessuno;
    double tempo = 0;
    std::optional<Colore> coloreEffetto;
    std::optional<Colore> colorePieni;
    std::optional<Andatura> andatura;

    double passo() const { return diametro + spazio; }
    int righe() const;
    // width colonne × passo − spazio, height righe × passo − spazio (never negative)
    double larghezza() const;
    double altezza() const;
};

enum class Zona { vuota, piena, mezza };
struct Copertura {
    Zona zona = Zona::vuota;
    double t = 0;  // how much of the dot the zone covers, 0…1
};
Copertura coperturaPunto(int i, double pieni, double mezzi);

// The three colour ramps one drawing of a field prepares.
struct SfumatureCampo {
    std::vector<Colore> pieni, vuoti, mezzi;
};
SfumatureCampo sfumatureCampo(const CampoPuntiniDati& c, const Inchiostri& k);

void pianoCampo(const CampoPuntiniDati& c, const Inchiostri& k, std::vector<Riempimento>& piano);

// One column of dots showing one value (dot 0 at the bottom).
struct ColonnaPuntiniDati {
    double valore = 0;
    int punti = 0;
    double diametro = 6;
    double spazio = 3;
    int indice = 0;
    int colonne = 1;
    Effetto effetto = Effetto::nessuno;
    double tempo = 0;
    std::optional<Colore> coloreEffetto;

    double altezza() const;
};
void pianoColonna(const ColonnaPuntiniDati& c, const Inchiostri& k, std::vector<Riempimento>& piano);

// The per-core values as the columns show them: averaged down to `massimo`
// columns and rounded to half dots (all 0 when the strip is off).
std::vector<double> valoriCore(const std::vector<double>& valori, int punti, bool accesi, int massimo);

// The five-dot battery: the opacity of dot i (each dot stands for 20 %).
double opacitaBatteria(int percento, int i);
Colore coloreBatteria(int percento, const Inchiostri& k);

// The busy dots: the opacity of the green over dot i at elapsed time t.
double opacitaAlLavoro(double t, int i);

// The two rows of network traffic at a width.
struct FileReteDati {
    double giu = 0, su = 0;
    int totale = 0;
    std::optional<int> cursoreGiu, cursoreSu;
};
Colore bluCursoreRete(Schema schema);
void pianoFileRete(const FileReteDati& f, double larghezza, Schema schema, std::vector<Riempimento>& piano);

}  // namespace velto
