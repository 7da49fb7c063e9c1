#pragma once
// The arithmetic of the kit's layouts: how an elastic field of dots fits a
// width, how tall it becomes, the equal columns, and the two rows of network
// traffic whose dot size follows the width. Sizes are in points.
#include <optional>

namespace velto {

struct Adattamento {
    int colonne = 1;
    double diametro = 0;  // scaled
    double spazio = 0;    // scaled
};

struct MisuraPunti {
    double larghezza = 0;
    double altezza = 0;
};

struct FormaPuntini {
    int totale = 0;
    double diametro = 0;
    double spazio = 0;
    std::optional<int> massimo;
    std::optional<int> ideali;
    double crescita = 1;

    // Columns, scaled diameter and gap for a width (infinite: as many as fit).
    Adattamento adattaAllaLarghezza(double larghezza) const;
    // Width when no finite width is proposed: the natural columns at scale 1.
    double larghezzaNaturale() const;
    // The size of the elastic grid for a proposed width; the height follows the width.
    MisuraPunti misuraPer(std::optional<double> larghezzaProposta) const;
};

// Rows of `totale` dots in `colonne` columns (0 dots: 0 rows).
int righePer(int totale, int colonne);

// Equal columns: the width of each for a total width, n children and a gap
// (0 when negative); with no proposed width the layout is 900 points wide.
inline constexpr double larghezzaSenzaPropostaColonne = 900;
double larghezzaColonna(double larghezza, int figli, double spazio);

// The two rows of network traffic: the dot diameter for a width (4…9 points),
// the height of the two rows and their ideal width.
inline constexpr double diametroMinimoRete = 4;
inline constexpr double diametroMassimoRete = 9;
double diametroFileRete(double larghezza, int totale);
double altezzaFileRete(double larghezza, int totale);
double larghezzaIdealeFileRete(int totale);

}  // namespace velto
