/*
 * Measures and paints capsule button faces, their pressed and disabled looks and the keyboard
 * focus marks, and binds confirmation keys to buttons. disegnaStileTasto settles state, opacity
 * and scale, then hands the face to disegnaFaccia, which picks colours and draws the elided title.
 * Focus marks are drawn apart from the face, and each is noted in a dynamic property of the
 * painted widget, from which anelloDisegnato reads it back.
 */
#include "interfaccia/Puntini/StileTasto.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {

namespace {

QFont fontFaccia(bool compatto) { return carattere(QStringLiteral("Semi"), compatto ? 12.5 : 13.5); }

constexpr const char* proprietaAnello = "veltoAnelloFuoco";

// Notes the mark on the control the painter draws, in its coordinates.
void annotaAnello(const QPainter& p, const AnelloFuoco& a) {
    // A painter working on something other than a widget, such as a pixmap, notes nothing. The
    // rectangle goes through the painter's transform, so a ring drawn under a translation or scale
    // is noted where it really lands.
    if (auto* controllo = dynamic_cast<QWidget*>(p.device()))
        controllo->setProperty(proprietaAnello, QVariantList{p.worldTransform().mapRect(a.bordo), a.raggio, a.linea});
}

// Multiplies the alpha the colour already has instead of replacing it, so a translucent tint stays
// proportionally lighter.
QColor conAlfa(QColor c, double a) {
    c.setAlphaF(static_cast<float>(c.alphaF() * a));
    return c;
}

}  // namespace

QSizeF misuraFaccia(const QString& titolo, bool compatto) {
    // Rounded up so that a fraction of a point does not cut the title: an advance of 50.3 gives
    // 74.3 with both insets, hence 75.
    const double w = QFontMetricsF(fontFaccia(compatto)).horizontalAdvance(titolo) + 2 * rientroTitoloTasto;
    return {std::ceil(w), compatto ? altezzaTastoCompatto : altezzaTasto};
}

bool titoloTagliato(const QString& titolo, bool compatto, double larghezza) {
    return QFontMetricsF(fontFaccia(compatto)).horizontalAdvance(titolo) > larghezza - 2 * rientroTitoloTasto;
}

void disegnaFaccia(QPainter& p, const QRectF& r, const FacciaTasto& f, Schema s) {
    const Inchiostri k = Inchiostri::per(s);
    const SceltaFaccia scelta = sceltaFacciaTasto(
        {f.pieno, f.sopra, f.premuto, f.tintaSoloSopra, f.lavora, f.coloreSopra.has_value()});
    // Dereferencing coloreSopra relies on sceltaFacciaTasto choosing that colour only when it was
    // told, by the last flag, that one is present.
    const QColor c = scelta.colore == ColoreFaccia::inchiostro   ? qColore(k.inchiostro)
                     : scelta.colore == ColoreFaccia::coloreSopra ? *f.coloreSopra
                                                                  : f.tinta;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(scelta.pieno ? c : conAlfa(c, s == Schema::scuro ? 0.2 : 0.16));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(fontFaccia(f.compatto));
    p.setPen(scelta.pieno ? qColore(k.fondo) : c);
    const QRectF testo = r.adjusted(rientroTitoloTasto, 0, -rientroTitoloTasto, 0);
    p.drawText(testo, Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(f.titolo, Qt::ElideRight, testo.width()));
    p.restore();
}

// Leaves the painter scaled and dimmed for whatever is drawn next, so a caller that needs the old
// state must save and restore around it.
void applicaPressione(QPainter& p, const QRectF& r, bool premuto) {
    if (!premuto) return;
    const QPointF c = r.center();
    p.translate(c);
    p.scale(scalaPremuto, scalaPremuto);
    p.translate(-c);
    p.setOpacity(p.opacity() * opacitaPremuto);
}

// Draws two strokes of 2 side by side. The outer path is inset by 1 and covers 0 to 2 from the
// edge; the inner one is inset by 3 and covers 2 to 4. With a corner radius of 18 the paths get 17
// and 15, which keeps the corners concentric. Opacity is reset to 1 so that a dimmed face does not
// dim its ring.
void disegnaAnelloFuoco(QPainter& p, const QRectF& r, double raggio, Schema s) {
    constexpr double tratto = spessoreAnello / 2;
    const Inchiostri k = Inchiostri::per(s);
    p.save();
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QRectF fuori = r.adjusted(tratto / 2, tratto / 2, -tratto / 2, -tratto / 2);
    const QRectF dentro = fuori.adjusted(tratto, tratto, -tratto, -tratto);
    const double rFuori = std::max(0.0, raggio - tratto / 2), rDentro = std::max(0.0, rFuori - tratto);
    p.setPen(QPen(qColore(k.fondo), tratto));
    p.drawRoundedRect(dentro, rDentro, rDentro);
    p.setPen(QPen(qColore(k.inchiostro), tratto));
    p.drawRoundedRect(fuori, rFuori, rFuori);
    annotaAnello(p, {r, raggio});
    p.restore();
}

QPainterPath dentroDellAnello(const AnelloFuoco& a) {
    if (a.linea) return {};
    const double raggio = std::max(0.0, a.raggio - spessoreAnello);
    QPainterPath dentro;
    dentro.addRoundedRect(a.bordo.adjusted(spessoreAnello, spessoreAnello, -spessoreAnello, -spessoreAnello), raggio, raggio);
    return dentro;
}

// A control without a mark, or one cleared by dimenticaAnello, yields an empty list here and so no
// ring. The three entries must keep the order in which annotaAnello writes them.
std::optional<AnelloFuoco> anelloDisegnato(const QWidget* controllo) {
    const QVariantList v = controllo->property(proprietaAnello).toList();
    if (v.size() != 3) return std::nullopt;
    return AnelloFuoco{v[0].toRectF(), v[1].toDouble(), v[2].toBool()};
}

void dimenticaAnello(QWidget* controllo) { controllo->setProperty(proprietaAnello, QVariant()); }

// The ends clamp instead of wrapping: with ultima 3, Right at 3 gives 3 again, not 0 and not an
// empty result, so the caller can still tell a movement key from other keys.
std::optional<int> sceltaDaTasto(int tasto, int qui, int ultima) {
    switch (tasto) {
        case Qt::Key_Left: case Qt::Key_Up: return std::max(0, qui - 1);
        case Qt::Key_Right: case Qt::Key_Down: return std::min(ultima, qui + 1);
        case Qt::Key_Home: return 0;
        case Qt::Key_End: return ultima;
        default: return std::nullopt;
    }
}

void disegnaFuocoSeCe(QPainter& p, const QWidget* controllo, double raggio) {
    if (controllo->hasFocus()) disegnaAnelloFuoco(p, QRectF(controllo->rect()), raggio, schemaDi(controllo));
}

void sottolineaFuocoSeCe(QPainter& p, const QWidget* controllo) {
    if (!controllo->hasFocus()) return;
    const QRect linea(0, controllo->height() - spessoreSottolineatura, controllo->width(), spessoreSottolineatura);
    p.save();
    p.setOpacity(1);
    p.fillRect(linea, qColore(Inchiostri::per(schemaDi(controllo)).inchiostro));
    annotaAnello(p, {QRectF(linea), 0, true});
    p.restore();
}

QRect sopraLaLinea(const QWidget* controllo) { return controllo->rect().adjusted(0, 0, 0, -spazioSottolineatura); }

void prendeFuocoDaTastiera(QWidget* controllo) {
    controllo->setFocusPolicy(Qt::TabFocus);
    guidaTastiera();
}

// Hover and pressed colours are masked by attivo, but the shrink follows premuto alone. Opacity is
// multiplied into the painter's own, which lets a caller blend two faces by setting it beforehand.
void disegnaStileTasto(QPainter& p, const QRectF& r, FacciaTasto f, bool attivo, bool premuto, Schema s) {
    p.save();
    f.sopra = attivo && f.sopra;
    f.premuto = attivo && premuto;
    if (!attivo) p.setOpacity(p.opacity() * opacitaTastoSpento);
    if (premuto) {
        const QPointF c = r.center();
        p.translate(c);
        p.scale(scalaPremuto, scalaPremuto);
        p.translate(-c);
    }
    disegnaFaccia(p, r, f, s);
    p.restore();
}

namespace TastiConferma {

void applica(QAbstractButton* tasto, const QString& titolo) {
    // Old bindings go before the title is looked at, so a button retitled to something that
    // answers no key loses its former one. The object name keeps other shortcuts of the button out
    // of this.
    for (QShortcut* vecchio : tasto->findChildren<QShortcut*>(QStringLiteral("tastiConferma"), Qt::FindDirectChildrenOnly))
        delete vecchio;
    std::vector<QKeySequence> tasti;
    switch (ruoloTastiConferma(titolo.toStdString())) {
        case RuoloConferma::predefinito: tasti = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}; break;
        case RuoloConferma::annulla: tasti = {QKeySequence(Qt::Key_Escape)}; break;
        case RuoloConferma::nessuno: return;
    }
    for (const QKeySequence& k : tasti) {
        auto* s = new QShortcut(k, tasto);
        s->setObjectName(QStringLiteral("tastiConferma"));
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, tasto, [tasto] {
            // The shortcut listens across the whole window, so the button's state is checked at
            // the moment of the key press.
            if (tasto->isEnabled() && tasto->isVisible()) tasto->click();
        });
    }
}

}  // namespace TastiConferma

}  // namespace velto
