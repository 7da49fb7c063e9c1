#include "interfaccia/PagineAPassi/ElencoRighe.h"

#include <QPainter>

#include "interfaccia/PagineAPassi/RigaEsito.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto {

namespace {
constexpr int altezzaRiga = 38;
}

ElencoRighe::ElencoRighe(QWidget* genitore) : QWidget(genitore) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    mostraElementiAccessibili();
}

// The rows are drawn: a screen reader reads each as a text with its label and value.
void ElencoRighe::mostraElementiAccessibili() {
    std::vector<ElementoDisegnato> elementi(righe_.size());
    for (std::size_t i = 0; i < elementi.size(); ++i) {
        elementi[i].nome = [this, i] { return i < righe_.size() ? testoLettoRiga(righe_[i]) : QString(); };
        elementi[i].ruolo = QAccessible::StaticText;
        elementi[i].rettangolo = [this, i] { return QRect(0, int(i) * altezzaRiga, width(), altezzaRiga); };
    }
    mostraElementiDisegnati(this, std::move(elementi));
}

void ElencoRighe::impostaRighe(std::vector<RigaRisultato> righe) {
    if (righe == righe_) return;
    righe_ = std::move(righe);
    mostraElementiAccessibili();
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
