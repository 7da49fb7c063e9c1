/*
 * Draws the panel and the big window side by side, once in each scheme, and saves one picture for
 * each. Both are rendered to images first; the canvas is then sized from their widgets in points
 * and each image is composed on it in pixels, cut to round corners over a blurred shadow. The
 * switch prepares the sample state at once but draws from the event loop, after the first reading,
 * and the process then ends.
 */
#include "Prove/Puntini.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include <limits>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/Giro.h"
#include "Prove/MonitorPerFoto.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto::Prove {
namespace {

namespace fs = std::filesystem;

QColor fondoGalleria(Schema schema) {
    return schema == Schema::scuro ? QColor(42, 43, 46) : QColor(233, 234, 238);
}

// The piece cut to its rounded rectangle, over the blurred shadow of what is
// left of it, drawn with its top-left corner at `dove` (pixels).
void disegnaConOmbra(QPainter& p, QImage pezzo, QPointF dove, double angoloPx) {
    // Composed pixel for pixel: the render's own pixels per point would shrink it.
    pezzo.setDevicePixelRatio(1);
    QImage ritaglio(pezzo.size(), QImage::Format_ARGB32_Premultiplied);
    ritaglio.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is turned into a pixmap below.
        QPainter r(&ritaglio);
        r.setRenderHint(QPainter::Antialiasing);
        QPainterPath bordo;
        bordo.addRoundedRect(QRectF(QPointF(0, 0), pezzo.size()), angoloPx, angoloPx);
        r.setClipPath(bordo);
        r.drawImage(0, 0, pezzo);
    }
    QGraphicsScene scena;
    auto* voce = scena.addPixmap(QPixmap::fromImage(ritaglio));
    // The item takes ownership of the effect, and the scene owns the item, so nothing is deleted
    // by hand.
    auto* ombra = new QGraphicsDropShadowEffect;
    ombra->setColor(QColor::fromRgbF(0, 0, 0, opacitaOmbraPuntini));
    ombra->setBlurRadius(sfocaturaOmbraPuntiniPunti * scalaPuntini);
    ombra->setOffset(0, caloOmbraPuntiniPunti * scalaPuntini);
    voce->setGraphicsEffect(ombra);
    // Blur plus drop is the room needed below the piece, where the shadow reaches furthest; the
    // same margin is used on the other sides.
    const double bordoOmbra = (sfocaturaOmbraPuntiniPunti + caloOmbraPuntiniPunti) * scalaPuntini;
    const QRectF zona = QRectF(QPointF(0, 0), ritaglio.size()).adjusted(-bordoOmbra, -bordoOmbra, bordoOmbra, bordoOmbra);
    scena.setSceneRect(zona);
    // Source and target have the same size, so nothing is scaled. With a margin of 10 and `dove`
    // at (14, 14) the target starts at (4, 4), which puts the piece's own corner at (14, 14).
    scena.render(&p, zona.translated(dove), zona);
}

// The panel on the glass card it has under the status item.
class PannelloSuVetro final : public QWidget {
public:
    explicit PannelloSuVetro(Schema schema) {
        impostaSchemaDelGiro(*this, schema);
        // The tour's root has turned the animations off: the dots stand lit once the picture shows the panel.
        auto* pannello = new PannelloPuntini(Monitor::condiviso(), std::numeric_limits<double>::infinity(), [] {}, this);
        setFixedSize(pannello->size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        disegnaVetroPannello(p, QRectF(rect()), schemaDi(this) == Schema::scuro);
    }
};

}  // namespace

std::optional<QImage> galleriaPuntini(Schema schema) {
    // Must come before PannelloSuVetro, whose constructor counts on the animations being off
    // already.
    const auto radice = radiceDelGiro(schema);
    PannelloSuVetro pannello(schema);
    const auto fotoPannello = immagineDelGiro(pannello, scalaPuntini);
    const auto fotoFinestra = immagineDelGiro(*radice, scalaPuntini);
    if (!fotoPannello || !fotoFinestra) return std::nullopt;
    // The row is laid out in points; the picture has 1.4 pixels for each.
    const QSizeF inPannello = pannello.size(), inFinestra = radice->size();
    const double larghezza = 2 * marginePuntiniPunti + inPannello.width() + spazioPuntiniPunti + inFinestra.width();
    const double altezza = 2 * marginePuntiniPunti + std::max(inPannello.height(), inFinestra.height());
    // Rounded to whole pixels: 1001 points at 1.4 are 1401.4, so 1401 pixels.
    QImage tela(qRound(larghezza * scalaPuntini), qRound(altezza * scalaPuntini), QImage::Format_ARGB32_Premultiplied);
    // Qt returns a null image when it cannot allocate one of this size, and a painter could not
    // open on it.
    if (tela.isNull()) return std::nullopt;
    tela.fill(fondoGalleria(schema));
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    const double sopra = marginePuntiniPunti * scalaPuntini;
    disegnaConOmbra(p, *fotoPannello, {marginePuntiniPunti * scalaPuntini, sopra}, angoloPannelloPunti * scalaPuntini);
    disegnaConOmbra(p, *fotoFinestra,
                    {(marginePuntiniPunti + inPannello.width() + spazioPuntiniPunti) * scalaPuntini, sopra},
                    angoloFinestraPunti * scalaPuntini);
    return tela;
}

// A scheme whose gallery fails is skipped without a message and the other is still tried; the tour
// is left in either case.
void fotografaPuntini(const fs::path& cartella) {
    for (const auto& [schema, parola] : {std::pair{Schema::chiaro, "chiaro"}, std::pair{Schema::scuro, "scuro"}})
        if (const auto foto = galleriaPuntini(schema))
            salvaPNG(*foto, cartella.string(), std::string("puntini-") + parola + ".png");
    esciDalGiro();
}

bool avviaPuntini(const ArgomentiProve& a) {
    const auto cartella = preparaFotoDopo(a, "--puntini");
    if (!cartella) return false;
    preparaStatoDiProva(Controlli::condiviso().motore());
    // Runs once the event loop has control, after this function has returned, hence the copy of
    // the folder.
    QTimer::singleShot(0, [c = *cartella] {
        aspettaPrimaLettura("puntini");
        fotografaPuntini(c);
    });
    return true;
}

}  // namespace velto::Prove
