#pragma once
// A dot field whose columns follow the width it gets: an elastic grid around
// a view that draws the field at the columns and scale that width allows.
#include <QWidget>

#include "motore/Puntini/FormaPuntini.h"
#include "motore/Puntini/PianoPuntini.h"

namespace velto {

class GrigliaElastica;

struct CampoElasticoDati {
    double pieni = 0;
    double mezzi = 0;
    int totale = 0;
    double diametro = 6;
    double spazio = 3;
    std::optional<int> massimo;
    bool centrato = false;
    std::optional<int> cursore;
    Effetto effetto = Effetto::nessuno;
    double tempo = 0;
    std::optional<Colore> coloreEffetto;
    std::optional<Colore> colorePieni;
    std::optional<int> ideali;
    double crescita = 1;
    std::optional<Andatura> andatura;

    FormaPuntini forma() const { return {totale, diametro, spazio, massimo, ideali, crescita}; }
    // The field at a width: columns and scaled dots from the shape.
    CampoPuntiniDati campoPer(double larghezza) const;
};

class CampoElastico final : public QWidget {
    Q_OBJECT
public:
    explicit CampoElastico(const CampoElasticoDati& dati = {}, QWidget* genitore = nullptr);
    const CampoElasticoDati& dati() const { return dati_; }
    void impostaDati(const CampoElasticoDati& dati);
    void impostaTempo(double tempo);
    // The field as drawn now (columns, scaled diameter) and where it starts.
    CampoPuntiniDati campoAttuale() const;
    double xCampo() const;

private:
    CampoElasticoDati dati_;
    GrigliaElastica* griglia_;
    QWidget* lettore_;
};

}  // namespace velto
