#include "interfaccia/Puntini/TestoTinto.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

#include <optional>
#include <string>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/SuggerimentoComeTesto.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "motore/Antivirus/ComandoDaIncollare.h"

namespace velto {

TestoTinto::TestoTinto(const QString& testo, const QFont& carattere, Tinta colore, bool aCapo, QWidget* genitore)
    : QLabel(testo, genitore), colore_(std::move(colore)) {
    setFont(carattere);
    setWordWrap(aCapo);
    // A name is shown as its characters: left to guess, the label would draw
    // one that looks like markup as markup and hide part of it.
    setTextFormat(Qt::PlainText);
    // The same for the tooltip that says a cut text whole.
    suggerimentiComeTesto();
    // Inside a button a label would take the button's text role, which the tint never sets.
    setForegroundRole(QPalette::WindowText);
}

void TestoTinto::rendiCopiabile() {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // Its ring goes round the text at the label's edge: the lines stay inside it, clear of its strokes.
    setContentsMargins(rientroDallAnello, rientroDallAnello, rientroDallAnello, rientroDallAnello);
}

void TestoTinto::rendiRaggiungibile() {
    setFocusPolicy(Qt::TabFocus);
    attesaDelCompito(this);
    setContentsMargins(rientroDallAnello, rientroDallAnello, rientroDallAnello, rientroDallAnello);
}

std::pair<int, int> TestoTinto::daCopiare() const {
    const QString t = text();
    const std::pair<int, int> tutto{0, int(t.size())};
    const std::optional<std::string> comando = comandoDaIncollare(t.toStdString());
    if (!comando) return tutto;
    const QString c = QString::fromStdString(*comando);
    // At the text's end, or before its full stop.
    const qsizetype fine = t.endsWith(c) ? t.size() : t.endsWith(c + u'.') ? t.size() - 1 : -1;
    if (fine < 0) return tutto;
    return {int(fine - c.size()), int(c.size())};
}

void TestoTinto::rendiParoleDellaFine() {
    paroleDellaFine(this);
    setContentsMargins(rientroDallAnello, rientroDallAnello, rientroDallAnello, rientroDallAnello);
}

void TestoTinto::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    // Reached by Tab from either side, what a copy is for is chosen: Ctrl+C copies it at once.
    const bool daTab = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    if ((textInteractionFlags() & Qt::TextSelectableByKeyboard) && daTab) {
        const auto [da, quanti] = daCopiare();
        setSelection(da, quanti);
    }
    mostraNelloScorrimento(this);
}

void TestoTinto::keyPressEvent(QKeyEvent* e) {
    // Nothing chosen (the text was clicked, or its choice let go): a copy still
    // takes what it is for, never nothing.
    const bool copiabile = textInteractionFlags() & Qt::TextSelectableByKeyboard;
    if (copiabile && e->matches(QKeySequence::Copy) && !hasSelectedText()) {
        const auto [da, quanti] = daCopiare();
        QApplication::clipboard()->setText(text().mid(da, quanti));
        return e->accept();
    }
    QLabel::keyPressEvent(e);
}

void TestoTinto::impostaColore(Tinta colore) {
    colore_ = std::move(colore);
    update();
}

void TestoTinto::paintEvent(QPaintEvent* e) {
    disegnaTesto(e);
    if (hasFocus()) {
        QPainter p(this);
        disegnaFuocoSeCe(p, this, 6);
    }
}

void TestoTinto::disegnaTesto(QPaintEvent* e) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, qColore(colore_(inchiostriDi(this))));
    if (pal != palette()) setPalette(pal);
    // A one-line text given less than its width would lose its end under the
    // edge: it ends in "…" instead, and says itself whole under the pointer.
    const QRect dentro = contentsRect();
    const bool semplice = !wordWrap() && !text().contains(u'\n') && textFormat() != Qt::RichText &&
                          !(textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    const QFontMetricsF m(font());
    const bool taglia = semplice && m.horizontalAdvance(text()) > dentro.width() + 0.5;
    diciInteroSeTagliato(this, taglia, text());
    if (!taglia) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(dentro, int(alignment()), m.elidedText(text(), Qt::ElideRight, dentro.width()));
}

}  // namespace velto
