/*
 * Shows the stored volume as lit dots and changes it by pointer, arrow keys or accessible actions.
 * All of these end in impostaVolume, which writes "suoni.volume" and plays a test; the observer
 * then queues the repaint and the new accessible description. The widget holds no volume of its
 * own, so a change made elsewhere reaches it the same way.
 */
#include "interfaccia/ImpostazioniVista/VolumePuntini.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

VolumePuntini::VolumePuntini(QWidget* genitore) : QWidget(genitore) {
    setObjectName("VolumePuntini");
    // Marked before it is named: naming it may already build its accessible element.
    Regolazione r;
    r.valore = [] { return static_cast<int>(percentoVolume(volume())); };
    r.testoValore = [this] { return valoreAccessibile(); };
    // Accessibility works in whole percents, the store in fractions: 35 becomes 0.35.
    r.imposta = [](int percento) { impostaVolume(percento / 100.0); };
    r.aumenta = [this] { aumenta(); };
    r.diminuisce = [this] { diminuisce(); };
    // Rounded rather than truncated, since a product just below a whole number would lose a
    // percent.
    r.passo = static_cast<int>(std::lround(passoVolumeAccessibile * 100));
    segnaRegolabile(this, std::move(r));
    setAccessibleName("Volume dei suoni di Velto");
    setFixedHeight(20);
    setMinimumWidth(puntiVolume * 4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    QPointer<VolumePuntini> io(this);
    osservatore_ = Impostazioni::condivise().osserva([io](const std::string& chiave) {
        if (chiave != "suoni.volume") return;
        // The notice may outlive the widget: it waits on qApp, and the pointer is checked when it
        // runs.
        QMetaObject::invokeMethod(qApp, [io] {
            if (io) {
                io->setAccessibleDescription(io->valoreAccessibile());
                io->update();
            }
        }, Qt::QueuedConnection);
    });
    // The observer speaks only on changes, so the first description is set here.
    setAccessibleDescription(valoreAccessibile());
}

VolumePuntini::~VolumePuntini() { Impostazioni::condivise().smettiDiOsservare(osservatore_); }

double VolumePuntini::volume() { return volumeDaImpostazione(Impostazioni::condivise().leggi("suoni.volume")); }

void VolumePuntini::impostaVolume(double v) {
    // The clamp lets callers add steps freely: 0.98 plus 0.05 is stored as 1. No repaint is asked
    // for here, as the method is static and the observer takes care of it.
    Impostazioni::condivise().scrivi("suoni.volume", ValoreImpostazione{std::clamp(v, 0.0, 1.0)});
    eseguiSulPrincipale([] { provaVolume(); });
}

int VolumePuntini::accesi() const { return puntiVolumeAccesi(volume()); }

QString VolumePuntini::valoreAccessibile() const {
    return QString::number(percentoVolume(volume())) + " per cento";
}

void VolumePuntini::cambiaDi(int passi) {
    // Qt keeps keys from a disabled widget, but the accessible actions call this directly.
    if (!isEnabled()) return;
    impostaVolume(volume() + passi * passoVolumeAccessibile);
}

void VolumePuntini::trascina(double x) { impostaVolume(volumeDaTrascinamento(x, width())); }

void VolumePuntini::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // At width 240 with 20 dots a cell is 12 wide, so dot 3 is centred in the stretch from 36 to
    // 48.
    const double cella = double(width()) / puntiVolume;
    const double d = diametroPuntoVolume(width());
    // Read once, so a change of the setting during the loop can't split the row.
    const int n = accesi();
    for (int i = 0; i < puntiVolume; ++i) {
        p.setBrush(qColore(i < n ? k.inchiostro : k.vuoto));
        p.drawEllipse(QRectF(i * cella + (cella - d) / 2, (height() - d) / 2, d, d));
    }
    disegnaFuocoSeCe(p, this, height() / 2.0);
}

void VolumePuntini::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) trascina(e->position().x());
}

void VolumePuntini::mouseMoveEvent(QMouseEvent* e) {
    // Move events carry no single button, so the held ones are tested.
    if (e->buttons() & Qt::LeftButton) trascina(e->position().x());
}

void VolumePuntini::mouseReleaseEvent(QMouseEvent* e) {
    // The last press or move has already stored the value; the release only plays the test at the
    // final level.
    if (e->button() == Qt::LeftButton) eseguiSulPrincipale([] { provaVolume(); });
}

void VolumePuntini::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up: return aumenta();
        case Qt::Key_Left:
        case Qt::Key_Down: return diminuisce();
        default: QWidget::keyPressEvent(e);
    }
}

}  // namespace velto
