/*
 * Builds the widgets of one tool's block in a single pass, top to bottom, from the tool's data and
 * a context of choices, open keys, tints and callbacks. The rows change nothing themselves: a
 * click calls one of the context's callbacks with a copy of what it needs, and a new tick or fold
 * appears once the block is built again from updated sets. Items, details and folded groups are
 * told open or shut by looking up their key in one shared set. The small painted classes at the
 * top draw cut text, arrows, tiles and backgrounds. Icons come from desktop entries first and app
 * bundles second, and are kept for the life of the process.
 */
#include "interfaccia/SpazzaturaAI/BloccoStrumentoAI.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QVBoxLayout>
#include <map>
#include <optional>

#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/SpazzaturaAI/PaginaAI.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// Logical pixels: icons are fetched and scaled at twice this side, so they stay sharp on dense
// screens.
constexpr int latoIcona = 40;
constexpr int latoFreccia = 28;
constexpr std::size_t percorsiMostrati = 3;

QString q(const std::string& s) { return testoQt(s); }

// One line of text, cut with an ellipsis (at the end or in the middle) when the row is narrower.
class TestoTroncato final : public QWidget {
public:
    // The font is stored on the widget itself, so that the size hints and the painting measure the
    // text with the same one.
    TestoTroncato(const QString& testo, const QFont& f, QColor colore, Qt::TextElideMode taglio)
        : testo_(testo), colore_(colore), taglio_(taglio) {
        setFont(f);
        setObjectName(testo);
        // Drawn, so a screen reader is told the text itself.
        segnaTesto(this);
        setAccessibleName(testo);
        // Preferred lets a layout squeeze the line below its natural width, down to the minimum
        // hint; the height stays that of one line.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        // This width is in whole pixels while painting measures in fractions; the extra pixel
        // keeps a text given its natural width from being cut over a rounding.
        return {m.horizontalAdvance(testo_) + 1, m.height()};
    }
    // A long text may shrink to 40 pixels, while one that needs only 25 asks for 25 and so is not
    // padded out.
    QSize minimumSizeHint() const override { return {std::min(40, sizeHint().width()), sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(colore_);
        p.setFont(font());
        // The cut is worked out at each paint from the current width, so a resize needs no other
        // handling and testo_ stays whole.
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, testoCheCi(this, testo_, QFontMetricsF(font()), width(), taglio_));
    }

private:
    QString testo_;
    QColor colore_;
    Qt::TextElideMode taglio_;
};

// The chevron of a row that unfolds: pointing right, a quarter turn down when open.
class Freccia final : public QWidget {
public:
    Freccia(bool aperta, QColor colore) : aperta_(aperta), colore_(colore) { setFixedSize(latoFreccia, latoFreccia); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        // With y growing downwards, a turn of 90 takes the tip from (2.5, 0) to (0, 2.5), which
        // points down. It has to follow the translate, so that the turn is about the widget's
        // centre.
        if (aperta_) p.rotate(90);
        QPen penna(colore_, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(penna);
        p.drawPolyline(QPolygonF{{-1.5, -4}, {2.5, 0}, {-1.5, 4}});
    }

private:
    bool aperta_;
    QColor colore_;
};

// The tile of a tool without an app icon: a small drawing by the kind of tool.
class Tessera final : public QWidget {
public:
    // The id picks the drawing in paintEvent; the background tint is also used there to carve
    // details out of the ink shape.
    Tessera(std::string id, QColor fondo, QColor inchiostro) : id_(std::move(id)), fondo_(fondo), inchiostro_(inchiostro) {
        setFixedSize(latoIcona, latoIcona);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(rettangoloContinuo(QRectF(rect()), 9.2), fondo_);
        // From here on the origin is the middle of the tile, and the shapes below are given in
        // offsets from it.
        p.translate(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(inchiostro_);
        if (id_ == "progetti") {   // a folder
            QPainterPath cartella;
            cartella.addRoundedRect(QRectF(-9, -5, 18, 13), 2, 2);
            cartella.addRoundedRect(QRectF(-9, -8, 8, 5), 1.5, 1.5);
            // The tab and the body overlap between y -5 and -3. The default odd-even rule would
            // leave that strip empty; winding fills it.
            cartella.setFillRule(Qt::WindingFill);
            p.drawPath(cartella);
        } else if (id_ == "ollama" || id_ == "lmstudio" || id_ == "modelli") {   // a cube
            p.drawPolygon(QPolygonF{{0, -9}, {8, -4.5}, {8, 4.5}, {0, 9}, {-8, 4.5}, {-8, -4.5}});
            // The hexagon is already filled, so lines in the background tint now cut it into three
            // faces: the two slanted edges meet at the centre and one drops to the bottom.
            p.setPen(QPen(fondo_, 1.2));
            p.drawPolyline(QPolygonF{{-8, -4.5}, {0, 0}, {8, -4.5}});
            p.drawLine(QPointF(0, 0), QPointF(0, 9));
        } else if (id_ == "strumenti") {   // a wrench
            p.setPen(QPen(inchiostro_, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(-6, 6), QPointF(3, -3));
            // The thick pen was for the handle alone; left on, it would widen the head's circle by
            // half its stroke all round.
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(4.5, -4.5), 4.5, 4.5);
            // A small disc in the tile's own tint, towards the outer corner of the head, reads as
            // the wrench's opening.
            p.setBrush(fondo_);
            p.drawEllipse(QPointF(6.5, -6.5), 2, 2);
        } else {   // a terminal
            p.drawRoundedRect(QRectF(-10, -8, 20, 16), 3, 3);
            p.setPen(QPen(fondo_, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{{-6, -3}, {-3, 0}, {-6, 3}});
            p.drawLine(QPointF(-1, 3.5), QPointF(5, 3.5));
        }
    }

private:
    std::string id_;
    QColor fondo_, inchiostro_;
};

// The Claude box's background, a soft ink capsule.
class Riquadro final : public QWidget {
public:
    explicit Riquadro(QColor colore) : colore_(colore) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(rettangoloContinuo(QRectF(rect()), 28), colore_);
    }

private:
    QColor colore_;
};

// Besides making the label, this names the widget after its own text, so changing a wording also
// changes the name it can be found by.
QLabel* testo(const std::string& t, const char* peso, double punti, const QColor& colore, bool aCapo = false) {
    auto* l = testoPagina(q(t), QString::fromLatin1(peso), punti, colore, aCapo);
    l->setObjectName(q(t));
    return l;
}

// A clickable area that fits its content and reacts over all of it.
Cliccabile* cliccabile(std::function<void()> azione, const std::string& nome) {
    auto* c = new Cliccabile(std::move(azione));
    c->setObjectName(q(nome));
    return c;
}

// The dot that chooses `cosa`, pressed as a click on `area`.
Pallino* pallinoIn(Cliccabile* area, Pallino::Stato stato, QHBoxLayout* l, const QString& cosa) {
    auto* p = new Pallino(stato);
    // The dot holds a bare pointer to the area. Callers pass the area's own layout as `l`, which
    // makes the dot a child of the area, so it does not outlive it.
    p->sceglie(cosa, [area] { area->premi(); });
    l->addWidget(p);
    area->setMinimumSize(int(latoAreaPallino), int(latoAreaPallino));
    return p;
}

Pallino::Stato statoPallino(SceltaStrumento s) {
    switch (s) {
        case SceltaStrumento::vuoto: return Pallino::Stato::vuoto;
        case SceltaStrumento::mezzo: return Pallino::Stato::mezzo;
        case SceltaStrumento::pieno: return Pallino::Stato::pieno;
    }
    // Reached only by a value outside the three cases, which is then shown as an empty dot.
    return Pallino::Stato::vuoto;
}

// The tool's state is worked out from its items and the current choices, not stored. `s` is copied
// into the tick's callback because the click comes long after this call has returned.
QWidget* intestazione(const StrumentoAI& s, const VociDelloStrumento& voci, const ContestoBlocco& c) {
    const Tinte& t = c.tinte;
    auto* w = new QWidget;
    auto* l = linea(w, 12);
    // The same -7 on the left is used by the item rows and the group headers, so each is drawn 7
    // pixels further left than its margin would start.
    l->setContentsMargins(-7, 6, 0, 6);
    // With nothing available to choose there is no tick, and an empty widget of the same size
    // keeps the icon and the name in their column.
    if (!voci.disponibili.empty()) {
        auto* tick = cliccabile([s, scegli = c.scegliTutto] { scegli(s); }, "strumento:" + s.id);
        pallinoIn(tick, statoPallino(statoDelloStrumento(s, c.scelte)), linea(tick, 0), q(s.nome));
        l->addWidget(tick);
    } else {
        auto* vuoto = new QWidget;   // a spacer item would lose the row's spacing
        vuoto->setFixedSize(int(latoAreaPallino), int(latoAreaPallino));
        l->addWidget(vuoto);
    }
    const QImage icona = s.bundle ? iconaDellApp(*s.bundle) : QImage();
    if (!icona.isNull()) {
        auto* immagine = new QLabel;
        immagine->setFixedSize(latoIcona, latoIcona);
        // The picture is made 80 by 80 and then declared to have a pixel ratio of 2, so it covers
        // 40 by 40 logical pixels. The aspect ratio is ignored, so a picture that is not square is
        // stretched to fill the tile.
        QPixmap pm = QPixmap::fromImage(icona.scaled(latoIcona * 2, latoIcona * 2, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
        pm.setDevicePixelRatio(2);
        immagine->setPixmap(pm);
        l->addWidget(immagine);
    } else {
        // A tool that is not installed can still have a block; it is told apart by fainter ink,
        // here and in its name.
        l->addWidget(new Tessera(s.id, t.vuoto, conOpacita(t.inchiostro, s.installato ? 0.8 : 0.4)));
    }
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(3, &lt);
    lt->addWidget(new TestoTroncato(q(s.nome), carattere(QStringLiteral("Semi"), 16),
                                    conOpacita(t.inchiostro, s.installato ? 1.0 : 0.7), Qt::ElideRight));
    lt->addWidget(new TestoTroncato(q(riassuntoStrumento(s)), carattere(QStringLiteral("Medium"), 12.5), t.grigio,
                                    Qt::ElideRight));
    l->addWidget(testi, 1);
    l->addSpacing(8);
    // The exact bytes decide between «niente» and a figure, and they are what the row reports to
    // the list. The text prefers the figure rounded together with the other tools', and falls back
    // to formatting this tool's bytes alone.
    const std::int64_t scelti = byteScelti(s, c.scelte);
    const auto stampato = c.sceltiStampati.find(s.id);
    const std::string cifra = stampato != c.sceltiStampati.end() ? stampato->second : testoByte(scelti);
    l->addWidget(testo(scelti < 1 ? "niente" : cifra, "Semi", 14.5, scelti < 1 ? t.grigio : t.inchiostro));
    segnaRiga(w, listaSceltiAI, scelti);
    // A row that shows «niente» has no figure to register, even though its zero bytes were
    // reported above.
    if (scelti > 0) segnaCifraRiga(w, q(cifra));
    return w;
}

// Built only for an unfolded row. The explanation and the loss wrap over several lines, while each
// path stays on one.
QWidget* dettagliVoce(const VoceSpazio& v, const ContestoBlocco& c) {
    const Tinte& t = c.tinte;
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(5, &l);
    l->setContentsMargins(30, 0, 28, 8);
    l->addWidget(testo(v.spiegazione, "Medium", 12.5, t.inchiostro, true));
    l->addWidget(testo("Cosa perdi: " + v.cosaPerdi, "Medium", 12.5, t.grigio, true));
    // At most three paths are listed, each cut in the middle so that both its start and its last
    // part stay readable. With five paths, three are written and the line after them counts the
    // other two.
    for (std::size_t i = 0; i < std::min(percorsiMostrati, v.percorsi.size()); ++i)
        l->addWidget(new TestoTroncato(nomeDistintoQt(percorsoMostrato(v.percorsi[i], c.casa)), carattere(QStringLiteral("Medium"), 11.5),
                                       t.grigio, Qt::ElideMiddle));
    if (v.percorsi.size() > percorsiMostrati)
        l->addWidget(testo(eAltri(static_cast<std::int64_t>(v.percorsi.size() - percorsiMostrati)), "Medium", 11.5, t.grigio));
    return w;
}

// The row has two click areas side by side: the wide one ticks the item, the arrow unfolds it.
// They are kept apart so that looking at the details does not change the choice.
QWidget* rigaVoce(const VoceSpazio& v, bool mostraTipi, const ContestoBlocco& c) {
    const Tinte& t = c.tinte;
    const bool scelta = c.scelte.contains(v.id);
    const bool aperta = c.dettagli.contains(v.id);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    w->setObjectName(q("voce:" + v.id));
    auto* riga = new QWidget;
    auto* lr = linea(riga, 4);
    lr->setContentsMargins(-7, 0, 0, 0);
    // The item is captured by value: the list it comes from is local to bloccoStrumento and is
    // gone when the click arrives.
    auto* tick = cliccabile([v, scegli = c.scegliUna] { scegli(v); }, "scegli:" + v.id);
    auto* lt = linea(tick, 6);
    pallinoIn(tick, scelta ? Pallino::Stato::pieno : Pallino::Stato::vuoto, lt, q(v.titolo));
    lt->addWidget(new TestoTroncato(q(v.titolo), carattere(QStringLiteral("Medium"), 13.5),
                                    conOpacita(t.inchiostro, scelta ? 1.0 : 0.75), Qt::ElideRight),
                  1);
    if (mostraTipi) lt->addWidget(new Etichetta(q(v.gruppo)));
    // The tag needs all three: the item asks for its app to be closed, it names an app, and that
    // app is among the running ones. The set holds lowercased names, so the name is lowercased
    // before the lookup.
    if (v.appChiusa && v.app && c.appAperte.contains(minuscolo(*v.app))) {
        auto* appAperta = new Etichetta(q(*v.app + " aperta"), t.segnale);
        appAperta->setObjectName(q(*v.app + " aperta"));
        lt->addWidget(appAperta);
    }
    lt->addSpacing(8);
    lt->addWidget(testo(testoByte(v.byte), "Semi", 13, t.grigio));
    lr->addWidget(tick, 1);
    auto* freccia = cliccabile([id = v.id, apri = c.apriChiudi] { apri(id); }, "dettagli:" + v.id);
    // An arrow alone: it says whose details it opens, and whether they are open.
    freccia->setAccessibleName(nomeDiAzioneSu(QStringLiteral("Dettagli"), q(v.titolo)));
    // The state is fixed when the row is built; it stays true because unfolding goes through a
    // rebuild.
    segnaEspandibile(freccia, [aperta] { return aperta; });
    linea(freccia, 0)->addWidget(new Freccia(aperta, t.grigio));
    lr->addWidget(freccia);
    l->addWidget(riga);
    if (aperta) l->addWidget(dettagliVoce(v, c));
    return w;
}

// A folded group's header and, when unfolded, its content.
QWidget* gruppoPiegato(const std::string& chiave, const std::string& titolo, std::int64_t byte, QWidget* contenuto,
                       const ContestoBlocco& c) {
    const Tinte& t = c.tinte;
    // Group keys live in the same set as item ids; the callers' prefix before the bar keeps them
    // apart, and the tool's id after it lets each tool fold on its own.
    const bool aperto = c.dettagli.contains(chiave);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    auto* testa = cliccabile([chiave, apri = c.apriChiudi] { apri(chiave); }, chiave);
    auto* lt = linea(testa, 6);
    lt->setContentsMargins(-7, 0, 0, 0);
    auto* punto = new QWidget;
    // An area as large as a real dot's holds a 6 pixel bullet, so the group's title starts where
    // the items' dots end without looking like something to tick.
    punto->setFixedSize(int(latoAreaPallino), int(latoAreaPallino));
    auto* lp = linea(punto, 0);
    auto* cerchio = new Riquadro(conOpacita(t.grigio, 0.4));
    cerchio->setFixedSize(6, 6);
    lp->addWidget(cerchio, 0, Qt::AlignCenter);
    lt->addWidget(punto);
    lt->addWidget(new TestoTroncato(q(titolo), carattere(QStringLiteral("Medium"), 13.5), t.grigio, Qt::ElideRight), 1);
    lt->addSpacing(8);
    lt->addWidget(testo(testoByte(byte), "Semi", 13, t.grigio));
    lt->addWidget(new Freccia(aperto, t.grigio));
    l->addWidget(testa);
    // This function owns `contenuto` from the call on. Unfolded, the layout gives it a parent that
    // will delete it; folded, it has no parent and must be deleted here, or each rebuild would
    // leak one. The caller must not touch it afterwards.
    if (aperto) l->addWidget(contenuto);
    else delete contenuto;
    return w;
}

// Only titles and sizes, with no click area: items in use are shown but cannot be chosen here.
QWidget* contenutoInUso(const std::vector<VoceSpazio>& voci, const Tinte& t) {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(3, &l);
    l->setContentsMargins(30, 0, 28, 6);
    for (const auto& v : voci) {
        auto* riga = new QWidget;
        auto* lr = linea(riga, 0);
        lr->addWidget(new TestoTroncato(q(v.titolo), carattere(QStringLiteral("Medium"), 12.5), t.grigio, Qt::ElideMiddle), 1);
        lr->addSpacing(8);
        lr->addWidget(testo(testoByte(v.byte), "Semi", 12, t.grigio));
        l->addWidget(riga);
    }
    return w;
}

// Each entry gives its reason under the name, wrapped in full, since the reason is what explains
// why there is nothing to tick.
QWidget* contenutoIntoccabili(const std::vector<Intoccabile>& intoccabili, const Tinte& t) {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(7, &l);
    l->setContentsMargins(30, 0, 28, 8);
    for (const auto& i : intoccabili) {
        QVBoxLayout* li = nullptr;
        QWidget* voce = colonna(2, &li);
        auto* riga = new QWidget;
        auto* lr = linea(riga, 0);
        lr->addWidget(new TestoTroncato(q(i.nome), carattere(QStringLiteral("Semi"), 12.5), conOpacita(t.inchiostro, 0.75),
                                        Qt::ElideRight),
                      1);
        lr->addSpacing(8);
        lr->addWidget(testo(testoByte(i.byte), "Semi", 12, t.grigio));
        li->addWidget(riga);
        li->addWidget(testo(i.perche, "Medium", 12, t.grigio, true));
        l->addWidget(voce);
    }
    return w;
}

QWidget* riquadroClaude(const std::string& riassunto, const ContestoBlocco& c) {
    const Tinte& t = c.tinte;
    auto* w = new Riquadro(conOpacita(t.inchiostro, c.scuro ? 0.07 : 0.045));
    w->setObjectName(QStringLiteral("claude"));
    auto* l = linea(w, 12);
    l->setContentsMargins(16, 8, 8, 8);
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(3, &lt);
    lt->addWidget(testo("Storico dei file e chat ferme", "Semi", 14.5, t.inchiostro));
    lt->addWidget(testo(riassunto, "Medium", 12, t.grigio, true));
    l->addWidget(testi, 1);
    l->addSpacing(8);
    auto* tasto = tastoPuntiLargo(QStringLiteral("Alleggerisci Claude"), false, 180);
    // The callback is copied because the context does not last until the click. It must not be
    // empty, as calling an empty std::function throws; bloccoStrumento checks that before building
    // the box.
    QObject::connect(tasto, &QAbstractButton::clicked, w, [apri = c.apriClaude] { apri(); });
    l->addWidget(tasto, 0, Qt::AlignVCenter);
    // The left indent goes on an outer widget: as a margin of the box itself it would lie inside
    // the painted background.
    auto* fuori = new QWidget;
    auto* lf = linea(fuori, 0);
    lf->setContentsMargins(40, 6, 0, 0);
    lf->addWidget(w);
    return fuori;
}

// The icon a bundle with this identifier holds, when Qt can read its format.
QImage iconaDelPacchetto(const std::string& cercato) {
    for (const std::string& pacchetto : trovaPacchettiApp()) {
        const auto info = leggiPlist(pacchetto + "/Contents/Info.plist");
        const auto* chiavi = info ? std::get_if<MappaImpostazioni>(&info->valore) : nullptr;
        // A bundle whose property list cannot be read, or is not a dictionary, is passed over and
        // the search goes on.
        if (!chiavi) continue;
        // A missing key and a value that is not a string both come back as an empty string, so the
        // checks below need only one test.
        const auto testoDi = [&](const char* chiave) -> std::string {
            const auto it = chiavi->find(chiave);
            const auto* s = it == chiavi->end() ? nullptr : std::get_if<std::string>(&it->second.valore);
            return s ? *s : "";
        };
        if (minuscolo(testoDi("CFBundleIdentifier")) != cercato) continue;
        std::string file = testoDi("CFBundleIconFile");
        // The first bundle that matches settles the search, even without a usable icon. A name
        // with a slash is refused because it is joined to the Resources folder and could lead
        // elsewhere.
        if (file.empty() || file.find('/') != std::string::npos) return {};
        // The extension may be left out of the property list: «Icona» becomes «Icona.icns», while
        // «Icona.png» is kept as it is.
        if (file.find('.') == std::string::npos) file += ".icns";
        return QImage(q(pacchetto + "/Contents/Resources/" + file));
    }
    return {};
}

}  // namespace

QImage iconaDellApp(const std::string& bundle) {
    // A null image is stored too, so an app with no icon costs one search and not one at every
    // rebuild. The key is the identifier as spelled by the caller; only the comparisons ignore
    // case.
    static std::map<std::string, QImage> cache;   // the interface's thread only
    if (const auto it = cache.find(bundle); it != cache.end()) return it->second;
    const std::string cercato = minuscolo(bundle);
    QImage immagine;
    for (const AppDesktop& app : leggiAppDesktop()) {
        // An entry without an icon does not end the search, so a later one with the same
        // identifier can still supply it.
        if (minuscolo(app.id) != cercato || app.icona.empty()) continue;
        const QString nome = q(app.icona);
        // A desktop entry may give either an absolute path or a name to be looked up in the
        // current icon theme.
        const QIcon icona = nome.startsWith(QLatin1Char('/')) ? QIcon(nome) : QIcon::fromTheme(nome);
        if (!icona.isNull()) immagine = icona.pixmap(latoIcona * 2, latoIcona * 2).toImage();
        // The first entry that names an icon is the last one tried; if it yields no picture, the
        // image stays null and the bundles are searched next.
        break;
    }
    if (immagine.isNull()) immagine = iconaDelPacchetto(cercato);
    cache[bundle] = immagine;
    return immagine;
}

// The items are split once into available and in use, and the header and the rows work from that
// same split. The returned widget has no parent yet: the caller must place it in a layout or
// delete it.
QWidget* bloccoStrumento(const StrumentoAI& s, const ContestoBlocco& c) {
    const VociDelloStrumento voci = vociDelloStrumento(s);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    w->setObjectName(q("blocco:" + s.id));
    l->addWidget(intestazione(s, voci, c));
    QVBoxLayout* lv = nullptr;
    QWidget* elenco = colonna(0, &lv);
    lv->setContentsMargins(47, 0, 0, 0);
    for (const auto& v : voci.disponibili) lv->addWidget(rigaVoce(v, voci.mostraTipi, c));
    if (!voci.inUso.empty())
        lv->addWidget(gruppoPiegato("ferme|" + s.id, titoloInUso(voci.inUso.size()), sommaByteVoci(voci.inUso),
                                    contenutoInUso(voci.inUso, c.tinte), c));
    // The content is built even when the group is folded; gruppoPiegato then disposes of it.
    if (!s.intoccabili.empty())
        lv->addWidget(gruppoPiegato("intoccabili|" + s.id, titoloIntoccabili(s.intoccabili),
                                    byteIntoccabili(s.intoccabili), contenutoIntoccabili(s.intoccabili, c.tinte), c));
    l->addWidget(elenco);
    // The box leads to the Claude chats panel: without one it would promise what nothing does.
    if (const auto riassunto = riassuntoClaude(s.claude); riassunto && c.apriClaude)
        l->addWidget(riquadroClaude(*riassunto, c));
    return w;
}

}  // namespace velto
