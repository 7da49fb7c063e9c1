/*
 * Builds a bare top-level window that holds the big window's contents edge to edge, painted in the
 * scheme's background colour.
 */
#include "Prove/FinestraSemplice.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto::Prove {

void radiceNelloSchema(QWidget* radice, Schema schema, const QColor& fondo) {
    impostaSchema(radice, schema);
    QPalette colori = radice->palette();
    colori.setColor(QPalette::Window, fondo);
    radice->setPalette(colori);
    // A child widget paints no palette background by itself, so without this the colour set above
    // would not show.
    radice->setAutoFillBackground(true);
}

QWidget* finestraSemplice(QSize misura, Schema schema, Qt::WindowFlags altre) {
    // No parent, so the caller owns it.
    auto* f = new QWidget(nullptr, Qt::Window | altre);
    f->setWindowTitle(QString());
    radiceNelloSchema(f, schema, tintePer(schema).vuoto);
    f->resize(misura);
    auto* strato = new QVBoxLayout(f);
    strato->setContentsMargins(0, 0, 0, 0);
    strato->addWidget(new FinestraPuntini(f));
    return f;
}

}  // namespace velto::Prove
