/*
 * Resolves the light or dark scheme of a widget and tells widgets when it changes. The scheme is a
 * dynamic property on a root; lookups climb the parents to the nearest one set, so descendants
 * hold no copy. A change stores the property first, so that views answering the event already read
 * the new scheme.
 */
#include "interfaccia/Puntini/Aspetto.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace velto {

namespace {
constexpr const char* proprietaSchema = "veltoSchema";
}

QColor qColore(const Colore& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

Schema schemaDi(const QWidget* vista) {
    for (const QWidget* w = vista; w; w = w->parentWidget()) {
        const QVariant v = w->property(proprietaSchema);
        if (v.isValid()) return v.toInt() == int(Schema::scuro) ? Schema::scuro : Schema::chiaro;
    }
    // With no marked ancestor the application palette decides: a window lightness of 0.2 gives
    // scuro, 0.9 gives chiaro.
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5 ? Schema::scuro : Schema::chiaro;
}

int tipoEventoSchema() {
    static const int tipo = QEvent::registerEventType();
    return tipo;
}

namespace {

void avvisaSchema(QWidget* w) {
    QEvent cambio(static_cast<QEvent::Type>(tipoEventoSchema()));
    QCoreApplication::sendEvent(w, &cambio);
    w->update();
}

// A view that picks its colours again may rebuild its children, so the
// widgets listed before telling the first are followed with guards.
void avvisaTutti(QWidget* radice) {
    std::vector<QPointer<QWidget>> dentro;
    for (QWidget* w : radice->findChildren<QWidget*>()) dentro.emplace_back(w);
    for (const QPointer<QWidget>& w : dentro)
        if (w) avvisaSchema(w);
}

}  // namespace

void impostaSchema(QWidget* radice, Schema schema) {
    radice->setProperty(proprietaSchema, int(schema));
    // The root only repaints here; unlike in seguiSchemaDellaFinestra, the event goes to its
    // descendants alone.
    radice->update();
    avvisaTutti(radice);
}

void seguiSchemaDellaFinestra(QWidget* vista) {
    avvisaSchema(vista);
    avvisaTutti(vista);
}

Inchiostri inchiostriDi(const QWidget* vista) { return Inchiostri::per(schemaDi(vista)); }

}  // namespace velto
