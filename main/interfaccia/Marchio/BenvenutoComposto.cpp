/*
 * Paints one frame of the welcome for a given time. quadroBenvenuto turns the time into opacities,
 * blurs, scales and shifts; disegnaBenvenutoComposto places the mark and the word as one group,
 * with the signature below, and strato applies the effects to each piece. The widget stores only
 * the time and runs no timer: its owner must keep calling impostaT to move the scene.
 */
#include "interfaccia/Marchio/BenvenutoComposto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "interfaccia/Marchio/FirmaCorva.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Marchio/Marchio.h"
#include "motore/Marchio/TempiBenvenuto.h"

namespace velto {

using namespace benvenuto;

namespace {

QFont fontParola() { return carattere(QStringLiteral("Bold"), dimensioneParola); }

// Keeps `c` fixed: with c = (10, 10) and s = 2, the point (15, 10) lands on (20, 10). It changes
// the painter for good, so callers wrap it in save and restore.
void scalaAttorno(QPainter& p, QPointF c, double s) {
    p.translate(c);
    p.scale(s, s);
    p.translate(-c);
}

// Draws `disegna` (in a local frame of size `misura`) at `dove`, with opacity,
// blur and scale about the frame's centre; through a layer only when blurred.
template <class Disegna>
void strato(QPainter& p, QRectF dove, double opacita, double sfocatura, double scala, Disegna&& disegna) {
    if (opacita <= 0.001) return;
    p.save();
    scalaAttorno(p, dove.center(), scala);
    if (sfocatura < 0.3) {
        // Multiplied, not replaced, so nested pieces fade with their group: a letter at 0.5 in a
        // group at 0.5 shows at 0.25.
        p.setOpacity(p.opacity() * opacita);
        p.translate(dove.topLeft());
        disegna(p);
        p.restore();
        return;
    }
    // Room for the blur to spread beyond the frame without being cut: a radius of 4 adds 8 on each
    // side.
    const double margine = std::ceil(2 * sfocatura);
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    QImage livello((dove.size() + QSizeF(2 * margine, 2 * margine)).toSize() * dpr, QImage::Format_ARGB32_Premultiplied);
    // Set before a painter opens on the layer, so `disegna` works in the same logical units as on
    // the screen.
    livello.setDevicePixelRatio(dpr);
    livello.fill(Qt::transparent);
    {
        // The block closes this painter before the image is read for the blur.
        QPainter q(&livello);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        q.translate(margine, margine);
        disegna(q);
    }
    p.setOpacity(p.opacity() * opacita);
    // Moved back by the margin, so the local origin falls on the frame's corner as in the direct
    // path.
    p.drawImage(dove.topLeft() - QPointF(margine, margine), sfocata(livello, sfocatura));
    p.restore();
}

void disegnaMarchioBenvenuto(QPainter& p, const QuadroBenvenuto& q) {
    const auto quadrati = disponiPuntiMarchio(latoMarchio, benvenuto::rigonfioMarchio);
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < 4; ++i) {
        const PuntoBenvenuto& punto = q.punti[i];
        // A point of no size has nothing to show, and a scale of 0 would give a transform with no
        // inverse.
        if (punto.opacita <= 0 || punto.scala <= 0) continue;
        const QRectF r(quadrati[i].x, quadrati[i].y, quadrati[i].larghezza, quadrati[i].altezza);
        p.save();
        scalaAttorno(p, r.center(), punto.scala);
        p.setOpacity(p.opacity() * punto.opacita);
        p.setBrush(qColore(punto.colore));
        p.drawEllipse(r);
        p.restore();
    }
}

}  // namespace

double larghezzaParolaBenvenuto() {
    // Measured at the first call and kept, so the font must be available by then.
    static const double w = std::ceil(QFontMetricsF(fontParola()).horizontalAdvance(QString::fromLatin1(parola)));
    return w;
}

QImage sfocata(const QImage& immagine, double raggio) {
    if (raggio < 0.3 || immagine.isNull()) return immagine;
    // The blur comes from shrinking and enlarging again. A radius of 4 at pixel ratio 2 gives a
    // factor of 5: 500 pixels go down to 100 and back to 500.
    const double fattore = 1 + raggio * immagine.devicePixelRatio() / 2;
    // At least one pixel a side, because scaling to an empty size would give a null image.
    const QSize piccola(std::max(1, int(immagine.width() / fattore)), std::max(1, int(immagine.height() / fattore)));
    QImage fuori = immagine.scaled(piccola, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .scaled(immagine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fuori.setDevicePixelRatio(immagine.devicePixelRatio());
    return fuori;
}

void disegnaBenvenutoComposto(QPainter& p, const QRectF& area, double t, Schema s, bool menoMoto) {
    const QuadroBenvenuto q = quadroBenvenuto(t, s, menoMoto);
    const Inchiostri k = Inchiostri::per(s);
    const double W = larghezzaParolaBenvenuto();
    const QFont f = fontParola();
    const QFontMetricsF m(f);
    const double altezza = std::max(latoMarchio, m.height());
    const double larghezza = latoMarchio + spazioParola + W;
    // At scorrimento 0 the whole group is centred; at 1 it moves right by half of word plus gap,
    // which puts the mark alone in the middle. With a word of 200 and a gap of 20 that is 110.
    const QPointF centro(area.center().x() + q.scorrimento * (W / 2 + spazioParola / 2), area.center().y() - suDalCentro);
    const QRectF gruppo(centro.x() - larghezza / 2, centro.y() - altezza / 2, larghezza, altezza);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    strato(p, gruppo, q.opacitaGruppo, q.sfocaturaGruppo, q.scalaGruppo, [&](QPainter& g) {
        const QRectF marchio(0, (altezza - latoMarchio) / 2, latoMarchio, latoMarchio);
        g.save();
        scalaAttorno(g, marchio.center(), q.scalaMarchio);
        g.translate(marchio.topLeft());
        disegnaMarchioBenvenuto(g, q);
        // Drawn inside the mark's transform, so the star takes the mark's scale as well as its
        // own.
        if (q.opacitaStella > 0.001) {
            const QRectF quadro(0, 0, latoMarchio, latoMarchio);
            g.save();
            scalaAttorno(g, quadro.center(), q.scalaStella);
            g.setOpacity(g.opacity() * q.opacitaStella);
            g.fillPath(percorsoStellina(quadro), qColore(k.verde));
            g.restore();
        }
        g.restore();
        // Leaves only this closure; the signature is still drawn.
        if (!q.parolaVisibile) return;
        double x = latoMarchio + spazioParola;
        // Centres the text by its metrics: height 100, ascent 40 and descent 10 give a baseline of
        // 65, so the text spans 25 to 75.
        const double base = (altezza + m.ascent() - m.descent()) / 2;
        const QString parolaQ = QString::fromLatin1(parola);
        for (int a = 0; a < parolaQ.size(); ++a) {
            const QString lettera = parolaQ.mid(a, 1);
            const double w = m.horizontalAdvance(lettera);
            const std::size_t i = std::size_t(a);
            const QRectF cella(x, q.discesaLettera(i), w, altezza);
            // One layer per letter lets each fade, blur and drop by itself.
            strato(g, cella, q.lettere[i], q.sfocaturaLettera(i), 1, [&](QPainter& l) {
                l.setFont(f);
                l.setPen(qColore(k.inchiostro));
                l.drawText(QPointF(0, base), lettera);
            });
            // Advances even when strato skipped an invisible letter, so the later ones keep their
            // places.
            x += w;
        }
    });
    const QSizeF firma = misuraFirmaCorva();
    const QRectF doveFirma(area.center().x() - firma.width() / 2, area.bottom() - firmaDalBasso - firma.height(),
                           firma.width(), firma.height());
    // Outside the group, so the signature stays centred while the group slides.
    strato(p, doveFirma, q.opacitaFirma, q.sfocaturaFirma, q.scalaFirma, [&](QPainter& l) { disegnaFirmaCorva(l, s); });
    p.restore();
}

BenvenutoComposto::BenvenutoComposto(QWidget* genitore) : QWidget(genitore) {
    // Clicks pass through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BenvenutoComposto::impostaT(double t) {
    t_ = t;
    update();
}

void BenvenutoComposto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scheme and reduced motion are read at each paint, so a change shows from the next frame.
    disegnaBenvenutoComposto(p, rect(), t_, schemaDi(this), menoMotoDesktop());
}

}  // namespace velto
