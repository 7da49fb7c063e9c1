#include "interfaccia/PagineAPassi/ElencoRighe.h"

#include <QPainter>

#include "interfaccia/PagineAPassi/RigaEsito.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto {

namespace {
constexpr int altezzaRiga = 38;
}

ElencoRighe::ElencoRighe(QWidget* genitore) : QWidget(genitore) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void ElencoRighe::impostaRighe(std::vector<RigaRisultato> righe) {
    if (righe == righe_) return;
    righe_ = std::move(righe);
    setMinimumHeight(static_cast<int>(righe_.size()) * altezzaRiga);
    updateGeometry();
    update();
}

QSize ElencoRighe::sizeHint() const { return {400, static_cast<int>(righe_.size()) * altezzaRiga}; }

void ElencoRighe::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    int y = 0;
    for (const RigaRisultato& r : righe_) {
        disegnaRigaEsito(p, QRectF(0, y, width(), altezzaRiga), r, k);
        p.fillRect(QRect(17, y + altezzaRiga - 1, width() - 17, 1), qColore(k.linea));
        y += altezzaRiga;
    }
}

}  // namespace velto
