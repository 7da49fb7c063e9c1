#include "interfaccia/Puntini/TestoTinto.h"

#include "interfaccia/Puntini/Aspetto.h"

namespace velto {

TestoTinto::TestoTinto(const QString& testo, const QFont& carattere, Tinta colore, bool aCapo, QWidget* genitore)
    : QLabel(testo, genitore), colore_(std::move(colore)) {
    setFont(carattere);
    setWordWrap(aCapo);
    // Inside a button a label would take the button's text role, which the tint never sets.
    setForegroundRole(QPalette::WindowText);
}

void TestoTinto::impostaColore(Tinta colore) {
    colore_ = std::move(colore);
    update();
}

void TestoTinto::paintEvent(QPaintEvent* e) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, qColore(colore_(inchiostriDi(this))));
    if (pal != palette()) setPalette(pal);
    QLabel::paintEvent(e);
}

}  // namespace velto
