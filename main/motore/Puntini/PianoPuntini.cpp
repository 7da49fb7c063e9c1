/*
 * Turns values into ordered lists of circles to paint. pianoCampo and pianoColonna prepare colour
 * ramps, ask for an intensity per dot and use it to pick a shade; pianoFileRete has no effect and
 * paints plain colours. All three empty the caller's list first and rely on paint order, because a
 * partly covered dot is an opaque empty dot with a translucent coloured one on top. The smaller
 * functions supply values and opacities for the core strip, the battery and the busy dots.
 */
#include "motore/Puntini/PianoPuntini.h"

#include <algorithm>
#include <cmath>

#include "motore/Puntini/FormaPuntini.h"
#include "motore/Puntini/ScaleFigure.h"

namespace velto {

int CampoPuntiniDati::righe() const { return righePer(totale, colonne); }

double CampoPuntiniDati::larghezza() const { return std::max(std::max(colonne, 1) * passo() - spazio, 0.0); }

double CampoPuntiniDati::altezza() const { return std::max(righe() * passo() - spazio, 0.0); }

// The filled zone is tested first, so it owns a dot that both zones touch. With pieni 2.5 and
// mezzi 1, dot 2 is half covered by the filled zone and dot 3 half covered by the half-tone one.
Copertura coperturaPunto(int i, double pieni, double mezzi) {
    if (i < pieni) return {Zona::piena, std::min(pieni - i, 1.0)};
    if (i < pieni + mezzi) return {Zona::mezza, std::min(pieni + mezzi - i, 1.0)};
    return {};
}

SfumatureCampo sfumatureCampo(const CampoPuntiniDati& c, const Inchiostri& k) {
    const bool effetto = c.effetto != Effetto::nessuno;
    const Colore luce = c.coloreEffetto.value_or(k.segnale);
    return {preparaSfumature(c.colorePieni.value_or(k.inchiostro), luce, effetto),
            preparaSfumature(k.vuoto, luce, effetto),
            preparaSfumature(k.grigio, luce, effetto && c.mezzi > 0)};
}

void pianoCampo(const CampoPuntiniDati& c, const Inchiostri& k, std::vector<Riempimento>& piano) {
    piano.clear();
    if (c.totale <= 0) return;
    const SfumatureCampo sf = sfumatureCampo(c, k);
    const int colonne = std::max(c.colonne, 1), righe = c.righe();
    const double q = attenuazione(c.effetto), passo = c.passo();
    // A dot needs at most two fills. The cap bounds the memory reserved up front; larger fields
    // still grow the list as needed.
    piano.reserve(std::size_t(std::min(c.totale, 4096)) * 2);
    for (int i = 0; i < c.totale; ++i) {
        const double x = passo * (i % colonne), y = passo * (i / colonne);
        // The signal dot replaces both the coverage and the effect at its place.
        if (c.cursore && *c.cursore == i) {
            piano.push_back({x, y, c.diametro, k.segnale, 1});
            continue;
        }
        const double g = intensitaCampo(c.effetto, i, colonne, righe, c.totale, c.tempo, c.andatura);
        const Copertura cop = coperturaPunto(i, c.pieni, c.mezzi);
        // Must come before the coloured fill, which is blended over it; a fully covered dot skips
        // it.
        if (cop.t < 1) piano.push_back({x, y, c.diametro, sf.vuoti[indiceSfumatura(sf.vuoti.size(), q * g)], 1});
        if (cop.t > 0) {
            // Filled dots take the full intensity, while half-tone and empty ones take it reduced
            // by q.
            const Colore col = cop.zona == Zona::piena ? sf.pieni[indiceSfumatura(sf.pieni.size(), g)]
                                                       : sf.mezzi[indiceSfumatura(sf.mezzi.size(), q * g)];
            piano.push_back({x, y, c.diametro, col, cop.t});
        }
    }
}

double ColonnaPuntiniDati::altezza() const { return std::max(punti * (diametro + spazio) - spazio, 0.0); }

void pianoColonna(const ColonnaPuntiniDati& c, const Inchiostri& k, std::vector<Riempimento>& piano) {
    piano.clear();
    if (c.punti <= 0) return;
    const bool effetto = c.effetto != Effetto::nessuno;
    const Colore luce = c.coloreEffetto.value_or(k.segnale);
    const auto inchiostro = preparaSfumature(k.inchiostro, luce, effetto);
    const auto cima = preparaSfumature(k.segnale, luce, effetto && c.valore > 0.9);
    const auto vuoti = preparaSfumature(k.vuoto, luce, effetto);
    const double f = c.effetto == Effetto::raggio ? 1.0 : 0.75;
    // With 8 dots and a value of 0.8, acceso is 6.4: dots 0 to 5 are full, dot 6 gets opacity 0.4
    // and dot 7 stays empty.
    const double passo = c.diametro + c.spazio, acceso = c.punti * c.valore;
    for (int j = 0; j < c.punti; ++j) {
        // Dot 0 is the bottom one but y grows downwards, so the order is flipped.
        const double y = (c.punti - 1 - j) * passo;
        const double kk = intensitaColonna(c.effetto, j, c.punti, c.indice, c.colonne, c.tempo);
        // Above 0.9 the top dot switches to the signal colour as a warning of a nearly full
        // column.
        const auto& accesi = (j == c.punti - 1 && c.valore > 0.9) ? cima : inchiostro;
        const Colore pieno = accesi[indiceSfumatura(accesi.size(), std::min(kk, 1.0))];
        const Colore vuoto = vuoti[indiceSfumatura(vuoti.size(), std::min(kk * f, 1.0))];
        if (j < acceso && acceso - j >= 1) {
            piano.push_back({0, y, c.diametro, pieno, 1});
        } else if (j < acceso) {
            piano.push_back({0, y, c.diametro, vuoto, 1});
            piano.push_back({0, y, c.diametro, pieno, acceso - j});
        } else {
            piano.push_back({0, y, c.diametro, vuoto, 1});
        }
    }
}

std::vector<double> valoriCore(const std::vector<double>& valori, int punti, bool accesi, int massimo) {
    std::vector<double> ridotti = raggruppaInMedie(valori, massimo);
    for (double& v : ridotti) {
        if (!accesi || punti <= 0) v = 0;
        else v = std::round(punti * v * 2) / (punti * 2.0);
    }
    return ridotti;
}

// At 50 % the first two dots are full, the third is at 0.5 and the rest are at 0.
double opacitaBatteria(int percento, int i) { return std::clamp(percento / 20.0 - i, 0.0, 1.0); }

Colore coloreBatteria(int percento, const Inchiostri& k) { return percento > 20 ? k.verde : k.segnale; }

double opacitaAlLavoro(double t, int i) {
    const double s = std::sin(4.2 * t - 0.45 * i);
    // The negative half of the sine is held at 0.15, so a dot rests for half its cycle; the lag of
    // 0.45 per dot makes the light travel.
    return 0.15 + 0.85 * (s > 0 ? s : 0.0);
}

Colore bluCursoreRete(Schema s) {
    return s == Schema::scuro ? Colore::da8bit(124, 208, 255) : Colore::da8bit(0, 163, 255);
}

void pianoFileRete(const FileReteDati& f, double larghezza, Schema schema, std::vector<Riempimento>& piano) {
    piano.clear();
    const Inchiostri k = Inchiostri::per(schema);
    // The step of 1.4 diameters must match the 0.4 gap assumed by diametroFileRete, or the row
    // would no longer fit the width.
    const double d = diametroFileRete(larghezza, f.totale), passo = 1.4 * d;
    struct Fila {
        double valore;
        std::optional<int> cursore;
        Colore colore;
    };
    const Fila file[2] = {{f.giu, f.cursoreGiu, bluVivo(schema)}, {f.su, f.cursoreSu, bluProfondo(schema)}};
    for (int riga = 0; riga < 2; ++riga) {
        const double y = riga * passo;
        for (int i = 0; i < f.totale; ++i) {
            const double x = passo * i;
            if (file[riga].cursore && *file[riga].cursore == i) {
                piano.push_back({x, y, d, bluCursoreRete(schema), 1});
                continue;
            }
            const double valore = std::isnan(file[riga].valore) ? 0.0 : file[riga].valore;
            // A value of 2.3 fills dots 0 and 1 and gives dot 2 an opacity of 0.3 over an empty
            // dot; a negative value lights nothing.
            const double o = std::max(valore - i, 0.0);
            if (o < 1) piano.push_back({x, y, d, k.vuoto, 1});
            if (o > 0) piano.push_back({x, y, d, file[riga].colore, std::min(o, 1.0)});
        }
    }
}

}  // namespace velto
