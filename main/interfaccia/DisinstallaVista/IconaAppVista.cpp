#include "interfaccia/DisinstallaVista/IconaAppVista.h"

#include <QPainterPath>

#include "interfaccia/DisinstallaVista/IconeApp.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto {
namespace {
constexpr double raggioSegnapostoSuLato = 0.23;
}

void disegnaIconaApp(QPainter& p, const QRectF& quadro, const AppDaTogliere& app, double lato, const Tinte& t,
                     QWidget* vista) {
    bool decodificata = false;
    const QImage immagine = iconaPronta(app.percorso, lato, &decodificata);
    if (!immagine.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(quadro, immagine);
        p.restore();
        return;
    }
    if (!decodificata && vista)
        chiediIconaApp(app, lato, [v = QPointer<QWidget>(vista)] {
            if (v) v->update();
        });
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(t.vuoto);
    const double r = raggioSegnapostoSuLato * quadro.width();
    p.drawRoundedRect(quadro, r, r);
    p.restore();
}

IconaAppVista::IconaAppVista(AppDaTogliere app, double lato, QWidget* genitore)
    : QWidget(genitore), app_(std::move(app)), lato_(lato) {
    const int l = static_cast<int>(lato);
    setFixedSize(l, l);
}

void IconaAppVista::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegnaIconaApp(p, QRectF(0, 0, lato_, lato_), app_, lato_, tintePer(schemaDi(this)), this);
}

}  // namespace velto
