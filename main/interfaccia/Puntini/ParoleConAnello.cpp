/*
 * Wraps a widget of words in a frame that can take the keyboard: the layout leaves a margin on all
 * four sides for the focus ring that paintEvent draws, and impostaFine copies the words'
 * accessible name and turns the Tab stop on or off.
 */
#include "interfaccia/Puntini/ParoleConAnello.h"

#include <QPainter>
#include <QVBoxLayout>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto {

ParoleConAnello::ParoleConAnello(QWidget* parole, QWidget* genitore) : QWidget(genitore), parole_(parole) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(rientroDallAnello, rientroDallAnello, rientroDallAnello, rientroDallAnello);
    l->setSpacing(0);
    l->addWidget(parole_);
    // Copied once, so the frame stretches as the words did when they were wrapped.
    setSizePolicy(parole_->sizePolicy());
    segnaTesto(this);
    paroleDellaFine(this);
    impostaFine(true);
}

void ParoleConAnello::impostaFine(bool fine) {
    if (accessibleName() != parole_->accessibleName()) setAccessibleName(parole_->accessibleName());
    // Still the end's kind of words at rest, but no stop: nothing hands the keyboard to them.
    setFocusPolicy(fine ? Qt::TabFocus : Qt::NoFocus);
}

void ParoleConAnello::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    disegnaFuocoSeCe(p, this, 8);
}

}  // namespace velto
