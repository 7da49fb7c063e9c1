/*
 * Draws the strip of protections and the row of one busy app, and restarts the shared disk map.
 * The strip holds the rows, the index being checked, the diameter and the time; its canvas reads
 * them back through a reference at each paint, so a change is stored first and the canvas told
 * afterwards. A clock feeds the time of the pulse and is active only while an index is set. The
 * app row keeps its labels and dots for its whole life and touches only what a new reading alters.
 */
#include "interfaccia/Controlli/PezziGiro.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Spazio/PaginaMappa.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/PezziGiro.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

namespace {

constexpr double spazioColonna = 12, scalaInControllo = 1.06, anelloPunti = 4, rientroAnello = 2;
constexpr int colonneProtezioni = static_cast<int>(nomiProtezioni.size());

// One column per protection, drawn in one pass.
class TelaProtezioni final : public QWidget {
public:
    // Qt wants a mutable parent, hence the cast; the canvas itself only reads the strip. The
    // height is computed here already, so the strip's diameter must be set before the canvas is
    // made.
    explicit TelaProtezioni(const StrisciaProtezioni& s) : QWidget(const_cast<StrisciaProtezioni*>(&s)), s_(s) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(altezza());
    }
    // The minimum height and the size hint both come from altezza(), so a new diameter must
    // refresh the two together.
    void misura() {
        setMinimumHeight(altezza());
        updateGeometry();
        update();
    }
    int altezza() const {
        // Room is kept for the enlarged circle even when nothing is being checked, so the strip
        // does not change height when a check starts. A diameter of 56 takes 59.36, plus 24 for
        // the two gaps and the two text heights, rounded up.
        return static_cast<int>(std::ceil(s_.diametro() * scalaInControllo + 2 * spazioColonna +
                                          QFontMetricsF(carattere("Semi", 15)).height() +
                                          QFontMetricsF(carattere("Medium", 13)).height()));
    }
    QSize sizeHint() const override { return {500, altezza()}; }
    QString nome(int i) const { return QString::fromUtf8(nomiProtezioni[static_cast<std::size_t>(i)].data()); }
    QString valore(int i) const { return testoQt(valoreProtezione(i, s_.inControllo(), s_.righe())); }
    // What the columns say whole, for the screen reader.
    void descrivi() {
        QStringList colonne;
        for (int i = 0; i < colonneProtezioni; ++i) colonne << nome(i) + QStringLiteral(": ") + valore(i);
        setAccessibleDescription(colonne.join(u'\n'));
    }

protected:
    // A column whose name or value lost its end says both whole under the pointer.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        auto* aiuto = static_cast<QHelpEvent*>(e);
        const double largo = width() / double(colonneProtezioni);
        // The lower bound of 1 avoids a division by zero on a strip without width, and the clamp
        // keeps the index valid at the right edge. With five columns in 500 points, x = 250 gives
        // column 2, while x = 500 would give 5 and becomes 4.
        const int i = std::clamp(static_cast<int>(aiuto->pos().x() / std::max(largo, 1.0)), 0, colonneProtezioni - 1);
        // These fonts and widths repeat those of paintEvent, so the tip appears just when a text
        // is drawn shortened. Change them in both places.
        const bool tagliata = QFontMetricsF(carattere("Semi", 15)).horizontalAdvance(nome(i)) > largo ||
                              QFontMetricsF(carattere("Medium", 13)).horizontalAdvance(valore(i)) > largo - 4;
        if (tagliata) QToolTip::showText(aiuto->globalPos(), nome(i) + QStringLiteral(": ") + valore(i), this);
        else QToolTip::hideText();
        return true;
    }

    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double largo = width() / double(colonneProtezioni);
        const QFont fNome = carattere("Semi", 15), fValore = carattere("Medium", 13);
        const double altoNome = QFontMetricsF(fNome).height();
        for (int i = 0; i < colonneProtezioni; ++i) {
            const CasoProtezione caso = casoProtezione(i, s_.inControllo(), s_.righe());
            const double x0 = i * largo;
            const double dMax = s_.diametro() * scalaInControllo;
            double d = s_.diametro();
            Colore fondo = k.vuoto;
            if (caso == CasoProtezione::inControllo) {
                d *= scalaInControllo;
                fondo = mescolaColori(k.segnale, k.vuoto, pulsazioneProtezione(s_.tempo()));
            } else if (caso == CasoProtezione::aPosto) {
                fondo = k.inchiostro;
            }
            // Circles of either size share one centre line: with a diameter of 56 a plain one
            // starts 1.68 down, the enlarged one at 0.
            const QRectF cerchio(x0 + (largo - d) / 2, (dMax - d) / 2, d, d);
            p.setPen(Qt::NoPen);
            p.setBrush(qColore(fondo));
            if (caso == CasoProtezione::daGuardare) {
                // A pen is centred on its path, so the ring is inset by half its thickness to keep
                // its outer edge on the circle's edge. The disc is inset by 2 as well and ends
                // under the middle of the ring, never outside it.
                p.drawEllipse(cerchio.adjusted(rientroAnello, rientroAnello, -rientroAnello, -rientroAnello));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(qColore(k.segnale), anelloPunti));
                p.drawEllipse(cerchio.adjusted(anelloPunti / 2, anelloPunti / 2, -anelloPunti / 2, -anelloPunti / 2));
            } else {
                p.drawEllipse(cerchio);
            }
            // Measured from the enlarged circle, not from this column's own, so that all the names
            // stand on one line.
            double y = dMax + spazioColonna;
            const QRectF colonna(x0, y, largo, altoNome);
            p.setFont(fNome);
            p.setPen(qColore(k.inchiostro));
            p.drawText(colonna, Qt::AlignHCenter | Qt::AlignVCenter, QFontMetricsF(fNome).elidedText(nome(i), Qt::ElideRight, largo));
            y += altoNome + spazioColonna;
            p.setFont(fValore);
            p.setPen(qColore(valoreInSegnale(i, s_.righe()) ? k.segnale : k.grigio));
            p.drawText(QRectF(x0, y, largo, QFontMetricsF(fValore).height()), Qt::AlignHCenter | Qt::AlignVCenter,
                       QFontMetricsF(fValore).elidedText(valore(i), Qt::ElideRight, largo - 4));
        }
    }

private:
    const StrisciaProtezioni& s_;
};

}  // namespace

StrisciaProtezioni::StrisciaProtezioni(double diametro, QWidget* genitore) : QWidget(genitore), diametro_(diametro) {
    setObjectName("protezioni");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    tela_ = new TelaProtezioni(*this);
    // The clock receives the canvas, which must therefore exist first. Each tick stores the time
    // before asking for the repaint that reads it.
    orologio_ = new ConTempo(tela_, [this](double t) {
        tempo_ = t;
        tela_->update();
    }, this);
    orologio_->impostaAttivo(false);
    l->addWidget(orologio_);
}

void StrisciaProtezioni::imposta(std::vector<RigaRisultato> righe, std::optional<int> inControllo) {
    // Equal data leaves the clock, the description and the drawing alone.
    if (righe == righe_ && inControllo == d_) return;
    righe_ = std::move(righe);
    d_ = inControllo;
    orologio_->impostaAttivo(d_.has_value());   // only a protection being checked pulses
    // Needs the new rows and index already stored, since the canvas reads them through the strip.
    static_cast<TelaProtezioni*>(tela_)->descrivi();
    tela_->update();
}

void StrisciaProtezioni::impostaDiametro(double diametro) {
    if (diametro == diametro_) return;
    // Stored before misura(), which computes the height from it.
    diametro_ = diametro;
    static_cast<TelaProtezioni*>(tela_)->misura();
}

// The labels start empty and the dots unfilled; aggiorna() at the end fills them by the same path
// as later readings.
RigaAppOccupata::RigaAppOccupata(const VoceApp& app, QWidget* genitore) : QWidget(genitore) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(5);
    auto* alto = new QHBoxLayout;
    nome_ = new TestoTinto(QString(), carattere("Semi", 14), tintaInchiostro, false, this);
    // Lets a long name give way to a narrow row, while the share beside it, without stretch, keeps
    // its width.
    nome_->setMinimumWidth(1);
    alto->addWidget(nome_, 1, Qt::AlignBaseline);
    alto->addSpacing(8);
    quota_ = new TestoTinto(QString(), carattere("Semi", 13), tintaGrigio, false, this);
    alto->addWidget(quota_, 0, Qt::AlignBaseline);
    l->addLayout(alto);
    CampoElasticoDati d;
    d.totale = puntiniAppOccupata;
    d.diametro = 8;
    d.spazio = 5;
    d.massimo = puntiniAppOccupata;
    d.ideali = puntiniAppOccupata;
    d.crescita = 1.5;
    campo_ = new CampoElastico(d, this);
    l->addWidget(campo_);
    aggiorna(app);
}

void RigaAppOccupata::aggiorna(const VoceApp& app) {
    setObjectName(QString::fromStdString(app.nome));
    const QString nome = nomeDistintoQt(app.nome);
    if (nome_->text() != nome) nome_->setText(nome);
    const QString quota = QString::fromStdString(testoPercentuale(app.cpu));
    if (quota_->text() != quota) quota_->setText(quota);
    pieni_ = pieniAppOccupata(app.cpu);
    // A copy of the field's data in which only the fill is replaced, and handed back only if the
    // fill really differs.
    CampoElasticoDati d = campo_->dati();
    if (d.pieni == pieni_) return;
    d.pieni = pieni_;
    campo_->impostaDati(d);
}

void apriMappaDelControllo(const MotoreControlli& m) {
    StatoMappa& mappa = MappaOsservata::condivisa().stato();
    // The new starting point is set before opening, so the map does not open on the previous one.
    mappa.ricominciaDa(m.spazio().analisi());
    mappa.impostaAperta(true);
}

}  // namespace velto
