#include "interfaccia/Puntini/SuggerimentoComeTesto.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace velto {
namespace {

// The name Qt gives the label of its tooltips.
constexpr auto nomeEtichettaSuggerimento = "qtooltip_label";

class Guardia : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Each tooltip is a new label, shown once and then reused while it stays
        // up: set to plain text before its first paint, it keeps that format.
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String(nomeEtichettaSuggerimento)) {
            if (auto* l = qobject_cast<QLabel*>(o); l && l->textFormat() != Qt::PlainText) {
                l->setTextFormat(Qt::PlainText);
                l->setWordWrap(false);
                l->adjustSize();
            }
        }
        return false;
    }
};

}  // namespace

void suggerimentiComeTesto() {
    static QPointer<Guardia> guardia;
    if (guardia || !qApp) return;
    guardia = new Guardia;
    guardia->setParent(qApp);
    qApp->installEventFilter(guardia);
}

}  // namespace velto
