/*
 * Draws a dot field that refits its columns and dot size to the width it is given. The outer
 * widget holds the data, an elastic grid sizes the inner view, and that view asks back for the
 * field at its own current width each time it paints. Nothing fitted is stored, so a resize needs
 * no extra bookkeeping.
 */
#include "interfaccia/Puntini/CampoElastico.h"

#include <QPainter>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/DisegnoPiano.h"
#include "interfaccia/Puntini/Disposizioni.h"

namespace velto {

CampoPuntiniDati CampoElasticoDati::campoPer(double larghezza) const {
    // Columns, diameter and spacing come from the fit, not from the stored values, which are the
    // unscaled ones; the rest is copied as it is.
    const Adattamento a = forma().adattaAllaLarghezza(larghezza);
    CampoPuntiniDati c;
    c.pieni = pieni, c.mezzi = mezzi, c.totale = totale, c.colonne = a.colonne;
    c.diametro = a.diametro, c.spazio = a.spazio, c.cursore = cursore, c.effetto = effetto, c.tempo = tempo;
    c.coloreEffetto = coloreEffetto, c.colorePieni = colorePieni, c.andatura = andatura;
    return c;
}

namespace {

// Reads the geometry the grid hands it and draws the field for that width.
class LettoreCampo final : public QWidget {
public:
    explicit LettoreCampo(CampoElastico* campo) : QWidget(campo), campo_(campo) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const CampoPuntiniDati c = campo_->campoAttuale();
        pianoCampo(c, inchiostriDi(this), piano_);
        QPainter p(this);
        disegnaPiano(p, piano_, QPointF(campo_->xCampo(), 0));
    }

private:
    CampoElastico* campo_;
    std::vector<Riempimento> piano_;
};

}  // namespace

CampoElastico::CampoElastico(const CampoElasticoDati& dati, QWidget* genitore)
    : QWidget(genitore), dati_(dati), griglia_(new GrigliaElastica(dati.forma(), this)) {
    lettore_ = new LettoreCampo(this);
    griglia_->addWidget(lettore_);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask for a height that depends on the width, and
    // the rows gained by a narrower field would get no room.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CampoElastico::impostaDati(const CampoElasticoDati& dati) {
    dati_ = dati;
    griglia_->impostaForma(dati_.forma());
    // A new total or dot size can change the height needed at the same width, so the parent layout
    // has to ask again.
    updateGeometry();
    lettore_->update();
}

void CampoElastico::impostaTempo(double tempo) {
    if (tempo == dati_.tempo) return;
    dati_.tempo = tempo;
    if (dati_.effetto != Effetto::nessuno) lettore_->update();
}

CampoPuntiniDati CampoElastico::campoAttuale() const { return dati_.campoPer(lettore_->width()); }

double CampoElastico::xCampo() const {
    if (!dati_.centrato) return 0;
    // Uses the fitted width: an 80-wide field in a 100-wide view starts at 10.
    return (lettore_->width() - campoAttuale().larghezza()) / 2;
}

}  // namespace velto
