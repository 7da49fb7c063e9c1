#include "TestiDisegnati.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QBitmap>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHelpEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTextItem>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velto::prova {

namespace {

const QChar puntini(0x2026);
// Below a pixel the edge of a run is antialiasing, not a cut or an overlap.
constexpr double margine = 1.0;
// Two texts on one line closer than this read as one ("225,6" and "1" as "225,61").
constexpr double distanzaMinima = 2.0;

struct Passata {
    QString testo;
    QPointer<QWidget> vista;
    QString carattere;      // the face, size and colour it is drawn in
    double base = 0;
    double cella = 0;       // the widest digit's advance: a figure drawn digit by digit keeps each in such a cell
    QRectF riga, inchiostro, consentito, scatola, visibile;
};

class MotoreCheGuarda final : public QPaintEngine {
public:
    explicit MotoreCheGuarda(QWidget& radice) : QPaintEngine(QPaintEngine::AllFeatures), radice_(radice) {}
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawPolygon;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        if (pm.hasAlphaChannel()) return segna(r, inchiostroDi(pm.toImage(), r, sr));
        segna(r);
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF& r, const QImage& im, const QRectF& sr, Qt::ImageConversionFlags) override {
        if (im.hasAlphaChannel()) return segna(r, inchiostroDi(im, r, sr));
        segna(r);
    }
    void drawEllipse(const QRectF& r) override {
        const QPainter* pittore = painter();
        const bool tratto = pittore->pen().style() != Qt::NoPen && pittore->pen().color().alpha() >= 13;
        const bool pieno = pittore->brush().style() != Qt::NoBrush && pittore->brush().color().alpha() >= 13;
        if (!tratto && !pieno) return;
        QPainterPath tondo;
        tondo.addEllipse(r);
        segna(r, tondo);
    }
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        QPainter* pittore = painter();
        if (ti.text().trimmed().isEmpty() || pittore->opacity() < 0.05 || pittore->pen().color().alpha() < 13) return;
        const QTransform t = pittore->deviceTransform();
        Passata r;
        r.testo = ti.text();
        r.vista = dynamic_cast<QWidget*>(pittore->device());
        r.carattere = ti.font().key() + pittore->pen().color().name(QColor::HexArgb);
        r.base = t.map(p).y();
        const QFontMetricsF misure(ti.font());
        for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1)) r.cella = std::max(r.cella, misure.horizontalAdvance(c));
        r.riga = t.mapRect(QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent()));
        const QRectF stretto = QFontMetricsF(ti.font()).tightBoundingRect(ti.text());
        r.inchiostro = t.mapRect(QRectF(p.x(), p.y() + stretto.top(), ti.width(), stretto.height()));
        r.consentito = QRectF(-1e6, -1e6, 2e6, 2e6);
        if (r.vista) r.consentito = QRectF(QRect(r.vista->mapTo(&radice_, QPoint(0, 0)), r.vista->size()));
        r.scatola = r.consentito;
        if (pittore->hasClipping()) r.consentito &= t.mapRect(pittore->clipBoundingRect());
        r.visibile = r.inchiostro;
        if (!systemClip().isEmpty()) r.visibile &= QRectF((systemClip() & r.inchiostro.toAlignedRect()).boundingRect());
        passate.push_back(std::move(r));
    }

    std::vector<Passata> passate;
    std::vector<SegnoDisegnato> segni;

private:
    // Where a small picture drawn at `r` leaves ink: its pixels not wholly
    // clear, in `r`'s coordinates. A large one (a background) counts whole.
    static QPainterPath inchiostroDi(const QImage& im, const QRectF& r, const QRectF& sr) {
        QPainterPath tutto;
        tutto.addRect(r);
        if (im.width() * im.height() > 256 * 256 || sr.isEmpty()) return tutto;
        QPainterPath pieni;
        pieni.addRegion(QRegion(QBitmap::fromImage(im.createAlphaMask())));
        const QTransform daSorgente = QTransform::fromTranslate(-sr.left(), -sr.top()) *
                                      QTransform::fromScale(r.width() / sr.width(), r.height() / sr.height()) *
                                      QTransform::fromTranslate(r.left(), r.top());
        return daSorgente.map(pieni).intersected(tutto);
    }

    // A mark as it lands on screen, what the painter's clip and the views
    // above it leave of it; nothing when that is under a point.
    void segna(const QRectF& r, QPainterPath forma = {}) {
        const QPainter* pittore = painter();
        if (pittore->opacity() < 0.05) return;
        if (forma.isEmpty()) forma.addRect(r);
        const QTransform t = pittore->deviceTransform();
        QRectF dove = t.mapRect(r);
        QPainterPath lasciato;
        lasciato.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
        if (pittore->hasClipping()) {
            dove &= t.mapRect(pittore->clipBoundingRect());
            lasciato = lasciato.intersected(t.map(pittore->clipPath()));
        }
        if (!systemClip().isEmpty()) {
            dove &= QRectF(systemClip().boundingRect());
            QPainterPath sistema;
            sistema.addRegion(systemClip());
            lasciato = lasciato.intersected(sistema);
        }
        if (dove.width() >= 1 && dove.height() >= 1) segni.push_back({dove, t.map(forma).intersected(lasciato)});
    }

    QWidget& radice_;
};

class TelaCheGuarda final : public QPaintDevice {
public:
    explicit TelaCheGuarda(QWidget& radice) : motore_(radice), lato_(radice.size()) {}
    QPaintEngine* paintEngine() const override { return &motore_; }
    std::vector<Passata>& passate() { return motore_.passate; }
    std::vector<SegnoDisegnato>& segni() { return motore_.segni; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return lato_.width();
            case PdmHeight: return lato_.height();
            case PdmWidthMM: return lato_.width() * 254 / 960;
            case PdmHeightMM: return lato_.height() * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable MotoreCheGuarda motore_;
    QSize lato_;
};

// Runs of one line of one view in one face that touch are one text; so are the
// characters of a figure drawn one by one in cells of equal width (the kit's
// digits). A run of several characters and a lone one beside it stay two texts
// unless they touch: "225,6" and "1" are two figures.
bool continua(const Passata& prima, bool primaSingola, const Passata& p) {
    if (prima.vista != p.vista || prima.carattere != p.carattere || std::abs(prima.base - p.base) > 0.5) return false;
    const double distanza = p.riga.left() - prima.riga.right();
    if (std::abs(distanza) < 0.75) return true;
    return primaSingola && p.testo.size() == 1 && distanza > -0.75 && distanza <= p.cella;
}

std::vector<TestoDisegnato> unisci(std::vector<Passata> passate) {
    std::stable_sort(passate.begin(), passate.end(), [](const Passata& a, const Passata& b) {
        if (a.vista != b.vista) return a.vista.data() < b.vista.data();
        if (std::abs(a.base - b.base) > 0.5) return a.base < b.base;
        return a.riga.left() < b.riga.left();
    });
    std::vector<TestoDisegnato> testi;
    const Passata* prima = nullptr;
    for (const Passata& p : passate) {
        const bool segue = prima && continua(*prima, prima->testo.size() == 1, p);
        if (segue) {
            TestoDisegnato& t = testi.back();
            t.testo += p.testo;
            t.riga |= p.riga;
            t.inchiostro |= p.inchiostro;
            t.consentito |= p.consentito;
            t.scatola |= p.scatola;
            t.visibile = t.visibile.isEmpty() ? p.visibile : p.visibile.isEmpty() ? t.visibile : (t.visibile | p.visibile);
        } else {
            testi.push_back({p.testo, p.vista, p.riga, p.inchiostro, p.consentito, p.scatola, p.visibile});
        }
        prima = &p;
    }
    return testi;
}

std::string nome(const TestoDisegnato& t) {
    return "«" + t.testo.toStdString() + "» (" + (t.vista ? t.vista->metaObject()->className() : "?") + ")";
}

bool dentro(const QRectF& interno, const QRectF& esterno) {
    return interno.left() >= esterno.left() - margine && interno.right() <= esterno.right() + margine &&
           interno.top() >= esterno.top() - margine && interno.bottom() <= esterno.bottom() + margine;
}

bool sovrapposti(const QRectF& a, const QRectF& b) {
    const QRectF c = a & b;
    return c.width() > margine && c.height() > margine;
}

// Side by side on one line, with less than the least gap between them.
bool attaccati(const TestoDisegnato& a, const TestoDisegnato& b) {
    const double comune = std::min(a.visibile.bottom(), b.visibile.bottom()) - std::max(a.visibile.top(), b.visibile.top());
    if (comune < 0.5 * std::min(a.visibile.height(), b.visibile.height())) return false;
    const double distanza = std::max(b.riga.left() - a.riga.right(), a.riga.left() - b.riga.right());
    return distanza < distanzaMinima;
}

// Every text the screen reader hears of the view and of what it holds.
void testiAccessibili(QAccessibleInterface* i, int profondita, QStringList& testi) {
    if (!i || profondita < 0) return;
    for (const auto quale : {QAccessible::Name, QAccessible::Description}) {
        const QString s = i->text(quale);
        if (!s.isEmpty()) testi << s;
    }
    for (int c = 0; c < i->childCount(); ++c) testiAccessibili(i->child(c), profondita - 1, testi);
}

// What the view shows on hover where the text is.
QString suggerimento(const TestoDisegnato& t, QWidget& radice) {
    QToolTip::hideText();
    const QPoint centro = t.riga.center().toPoint();
    const QPoint locale = t.vista->mapFrom(&radice, centro);
    QHelpEvent e(QEvent::ToolTip, locale, t.vista->mapToGlobal(locale));
    QApplication::sendEvent(t.vista, &e);
    const QString testo = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return testo;
}

// The whole of a text cut with "…" at its end or in its middle: longer than
// what is shown, holding what is shown on each side of the "…". Words drawn in
// capitals (a label's style) are the same words in the text said whole.
bool interoDi(const QString& intero, const QString& mostrato) {
    const qsizetype taglio = mostrato.indexOf(puntini);
    const QString prima = mostrato.left(taglio).trimmed(), dopo = mostrato.mid(taglio + 1).trimmed();
    return intero.size() > mostrato.size() - 1 && intero.contains(prima, Qt::CaseInsensitive) &&
           intero.contains(dopo, Qt::CaseInsensitive);
}

// A text cut with "…" (at its end, or in its middle as a path is) keeps its
// whole words for the hover and the screen reader; one whose own words hold
// "…" ("Pulisco…") is heard as it stands.
std::string senzaIntero(const TestoDisegnato& t, QWidget& radice) {
    const QString mostrato = t.testo.trimmed();
    if (!mostrato.contains(puntini) || !t.vista) return {};
    QStringList accessibili;
    testiAccessibili(QAccessible::queryAccessibleInterface(t.vista), 2, accessibili);
    for (const QString& a : accessibili)
        if (a.contains(mostrato)) return {};
    std::string manca;
    if (std::none_of(accessibili.begin(), accessibili.end(), [&](const QString& a) { return interoDi(a, mostrato); }))
        manca += " not for the screen reader";
    if (!interoDi(suggerimento(t, radice), mostrato)) manca += std::string(manca.empty() ? "" : ",") + " not on hover";
    return manca.empty() ? std::string() : nome(t) + " is cut and its whole text is" + manca;
}

// Inside a scrolled area a text may lie half out of sight: the scroll shows the rest.
bool inAreaCheScorre(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w)) return true;
    return false;
}

std::string riquadro(const QRectF& r) {
    return std::to_string(std::lround(r.left())) + ".." + std::to_string(std::lround(r.right())) + "×" +
           std::to_string(std::lround(r.top())) + ".." + std::to_string(std::lround(r.bottom()));
}

}  // namespace

std::vector<TestoDisegnato> testiDisegnati(QWidget& radice, const QRect& regione) { return disegnato(radice, regione).testi; }

Disegnato disegnato(QWidget& radice, const QRect& regione) {
    // An effect paints its view off-screen and hands over a picture: switched
    // off for the look, the texts below it reach the engine as texts.
    std::vector<QPointer<QGraphicsEffect>> spenti;
    QList<QWidget*> viste = radice.findChildren<QWidget*>();
    viste.prepend(&radice);
    for (QWidget* w : viste)
        if (QGraphicsEffect* e = w->graphicsEffect(); e && e->isEnabled()) {
            e->setEnabled(false);
            spenti.emplace_back(e);
        }
    TelaCheGuarda tela(radice);
    if (regione.isNull()) radice.render(&tela);
    else radice.render(&tela, regione.topLeft(), QRegion(regione));
    for (const auto& e : spenti)
        if (e) e->setEnabled(true);
    Disegnato d{unisci(std::move(tela.passate())), std::move(tela.segni())};
    // What a scrolled area, or a view above it, hides entirely is not on screen.
    std::erase_if(d.testi, [](const TestoDisegnato& t) { return t.visibile.width() < 1 || t.visibile.height() < 1; });
    return d;
}

// Inside an area that scrolls sideways a line may run out of sight: the
// scroll shows the rest. One whose sideways scroll is off shows nothing more.
bool scorreDiLato(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const auto* a = qobject_cast<const QAbstractScrollArea*>(w); a && a->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return true;
    return false;
}

std::vector<std::string> testiTagliatiSenzaPuntini(QWidget& radice) {
    std::vector<std::string> difetti;
    const QRectF finestra(QPointF(0, 0), QSizeF(radice.size()));
    for (const TestoDisegnato& t : testiDisegnati(radice)) {
        if (t.testo.contains(puntini) || scorreDiLato(t.vista)) continue;
        // Across, as a line runs: what its view, its clip, the views around it and the window leave of its ink.
        const QRectF lasciato = t.consentito & finestra;
        const bool fuori = t.inchiostro.left() < lasciato.left() - margine || t.inchiostro.right() > lasciato.right() + margine;
        const bool coperto = t.visibile.width() < t.inchiostro.width() - margine;
        if (fuori || coperto)
            difetti.push_back(nome(t) + " is cut with no «…»: drawn " + riquadro(t.inchiostro) + ", left in sight " +
                              riquadro(fuori ? lasciato : t.visibile));
    }
    return difetti;
}

std::vector<std::string> difettiDeiTesti(QWidget& radice) {
    const std::vector<TestoDisegnato> testi = testiDisegnati(radice);
    if (std::getenv("VELTO_TESTI_DISEGNATI"))
        for (const TestoDisegnato& t : testi)
            std::fprintf(stderr, "  %s %s vis %s\n", nome(t).c_str(), riquadro(t.inchiostro).c_str(), riquadro(t.visibile).c_str());
    std::vector<std::string> difetti;
    for (std::size_t i = 0; i < testi.size(); ++i) {
        const TestoDisegnato& a = testi[i];
        const QRectF disegnato(a.riga.left(), a.inchiostro.top(), a.riga.width(), a.inchiostro.height());
        if (!dentro(disegnato, a.consentito))
            difetti.push_back(nome(a) + " is cut: drawn " + riquadro(disegnato) + ", room " + riquadro(a.consentito));
        // A line holds its font's ascent and descent: a view shorter than that
        // loses the descenders (or the accents) of some text, if not of this
        // one. (A painter's clip cut to a figure's own ink is the painter's choice.)
        else if (a.riga.top() < a.scatola.top() - margine || a.riga.bottom() > a.scatola.bottom() + margine)
            difetti.push_back(nome(a) + " has a line taller than its view: line " + riquadro(a.riga) + ", view " +
                              riquadro(a.scatola));
        else if (!inAreaCheScorre(a.vista) && a.visibile.height() < a.inchiostro.height() - margine)
            difetti.push_back(nome(a) + " is cut by a view around it: drawn " + riquadro(a.inchiostro) + ", seen " +
                              riquadro(a.visibile));
        if (std::string d = senzaIntero(a, radice); !d.empty()) difetti.push_back(std::move(d));
        for (std::size_t j = i + 1; j < testi.size(); ++j) {
            const TestoDisegnato& b = testi[j];
            if (a.testo == b.testo && a.riga == b.riga) continue;   // one text drawn twice over itself
            if (sovrapposti(a.visibile, b.visibile))
                difetti.push_back(nome(a) + " and " + nome(b) + " are drawn over each other at " +
                                  riquadro(a.visibile & b.visibile));
            else if (attaccati(a, b))
                difetti.push_back(nome(a) + " and " + nome(b) + " run together");
        }
    }
    return difetti;
}

}  // namespace velto::prova
