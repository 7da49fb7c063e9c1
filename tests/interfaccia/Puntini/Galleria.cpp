/*
 * Builds a list of named view factories with fixed inputs and turns each one into a picture
 * without showing a window. The entries hold factories and not widgets, because fotografa hands
 * the view to a temporary root that deletes it, so each picture needs a fresh view. scriviGalleria
 * walks the list, calls each factory once per scheme and saves the results as PNG files. A Qt
 * application must exist before any factory runs. The inputs, sizes and gaps here are repeated as
 * coordinates in the gallery test, so a change to one needs a change to the other.
 */
#include "interfaccia/Puntini/Galleria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ColonnaPuntini.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"

namespace velto::prova {

namespace {

// With 10 point dots and 5 point gaps the pitch is 15, so 12 columns measure 12 * 15 - 5 = 175
// points. The fractional 23.5 leaves dot 23 half covered, which is one of the places the test
// samples.
CampoPuntiniDati campo(Effetto e, double tempo) {
    CampoPuntiniDati c;
    c.pieni = 23.5, c.mezzi = 10, c.totale = 60, c.colonne = 12, c.diametro = 10, c.spazio = 5;
    c.effetto = e, c.tempo = tempo;
    return c;
}

// The children arrive without a parent; adding them to the layout makes w their owner. The default
// gap of 12 enters the pitch the test uses, for example 40 + 12 = 52 for the pictograms.
QWidget* riga(std::vector<QWidget*> figli, int spazio = 12, Qt::Alignment allinea = Qt::AlignBottom) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    for (QWidget* f : figli) l->addWidget(f, 0, allinea);
    return w;
}

// The sidebar glyphs as the sidebar icon fills and strokes them.
class TavolaGlifi final : public QWidget {
public:
    // Room for ten cells at a pitch of 48: 36 points of glyph and 12 of gap, with the last gap
    // taken off, so 468. An eleventh glyph would fall outside the widget.
    TavolaGlifi() { setFixedSize(10 * 48 - 12, 36); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < tutteLeVoci.size(); ++i) {
            // The cell comes from the position in tutteLeVoci, while the test finds it from the
            // numeric value of the voice, so the two orders must agree.
            const Glifo g = glifoPerVoce(tutteLeVoci[i], QRectF(i * 48.0, 0, 36, 36));
            p.fillPath(g.pieno, qColore(k.inchiostro));
            p.strokePath(g.tratto, QPen(qColore(k.inchiostro), 2.6, Qt::SolidLine, Qt::RoundCap));
        }
    }
};

// Sample lines in the kit's font at the sizes the pages use.
class TavolaCaratteri final : public QWidget {
public:
    TavolaCaratteri() { setFixedSize(420, 120); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setPen(qColore(k.inchiostro));
        p.setFont(carattere(QStringLiteral("Bold"), 34));
        // With a QPointF the y is the baseline and not the top of the text, so 34 leaves the first
        // line room above it.
        p.drawText(QPointF(0, 34), QStringLiteral("128 GB liberi"));
        p.setFont(carattere(QStringLiteral("Semi"), 13));
        p.drawText(QPointF(0, 64), QStringLiteral("Spazio · Sicurezza · Prestazioni"));
        p.setPen(qColore(k.grigio));
        p.setFont(carattere(QStringLiteral("Medium"), 12));
        p.drawText(QPointF(0, 88), QStringLiteral("un puntino, un gigabyte"));
        p.setFont(carattere(QStringLiteral("Bold"), 22));
        p.drawText(QPointF(0, 116), QStringLiteral("Jost 22"));
    }
};

// Fourteen rows whose full dots grow from 4 to 17, so dot 0 is full in every row. The layout keeps
// the style's default margins, which the test counts as 9 points when it looks for that dot.
QWidget* testoAlto() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    for (int i = 0; i < 14; ++i) {
        CampoPuntiniDati c;
        c.totale = 24, c.colonne = 24, c.pieni = i + 4, c.diametro = 8, c.spazio = 4;
        l->addWidget(new CampoPuntini(c));
    }
    return w;
}

}  // namespace

// Names must stay unique: they become file names, and the test takes the first entry that matches.
// Building the list creates no widget, since the lambdas run later, at each crea().
std::vector<VoceGalleria> vociGalleria() {
    std::vector<VoceGalleria> v;
    v.push_back({"campo-pieni-mezzi-cursore", [] {
                     CampoPuntiniDati c = campo(Effetto::nessuno, 0);
                     // Dot 40 sits past the 33.5 dots covered by the full and half values, so the
                     // signal colour lands where the dot would otherwise be empty.
                     c.cursore = 40;
                     return new CampoPuntini(c);
                 }});
    // Each lambda copies e, because it runs long after the loop variable is gone. The time is
    // fixed, 0.3 for the cursor effect and 1.2 for the others, so the same frame is drawn at each
    // run.
    for (Effetto e : {Effetto::onda, Effetto::grana, Effetto::raggio, Effetto::cursore})
        v.push_back({QString("campo-") + QString::fromUtf8(testoEffetto(e).data(), int(testoEffetto(e).size())),
                     [e] { return new CampoPuntini(campo(e, e == Effetto::cursore ? 0.3 : 1.2)); }});
    v.push_back({"campo-andatura", [] {
                     CampoPuntiniDati c = campo(Effetto::onda, 1.0);
                     c.andatura = Andatura{0.5, 1};
                     return new CampoPuntini(c);
                 }});
    // The 300 at the end is the entry's width: fotografa fixes it on the view and then asks the
    // view for the matching height.
    v.push_back({"campo-elastico", [] {
                     CampoElasticoDati d;
                     d.totale = 100, d.pieni = 42, d.mezzi = 20, d.ideali = 20, d.crescita = 2;
                     return new CampoElastico(d);
                 },
                 300});
    v.push_back({"campo-elastico-centrato", [] {
                     CampoElasticoDati d;
                     d.totale = 30, d.pieni = 12, d.massimo = 10, d.centrato = true, d.effetto = Effetto::raggio,
                     d.tempo = 0.7;
                     return new CampoElastico(d);
                 },
                 300});
    v.push_back({"colonne-uguali", [] {
                     auto* w = new QWidget;
                     auto* l = new ColonneUguali(8, w);
                     for (int n : {24, 60, 36}) {
                         CampoElasticoDati d;
                         d.totale = n, d.pieni = n / 2.0;
                         l->addWidget(new CampoElastico(d));
                     }
                     return w;
                 },
                 300});
    // The size is fixed here and the width stays 0, so fotografa leaves it alone; the 400 are
    // milliseconds of event processing before the picture.
    v.push_back({"scorre-con-sfumatura", [] {
                     auto* s = new ScorreConSfumatura(testoAlto());
                     s->setFixedSize(300, 160);
                     return s;
                 },
                 0, 400});
    v.push_back({"colonne-puntini", [] {
                     // b and c start as copies of a and keep its 10 dots. 0.35 gives three and a
                     // half dots and 0.95 nine and a half, so both show a partly lit dot.
                     ColonnaPuntiniDati a;
                     a.punti = 10, a.valore = 0.35;
                     ColonnaPuntiniDati b = a;
                     b.valore = 0.95;
                     ColonnaPuntiniDati c = a;
                     c.valore = 0.6, c.effetto = Effetto::onda, c.tempo = 0.8;
                     return riga({new ColonnaPuntini(a), new ColonnaPuntini(b), new ColonnaPuntini(c)});
                 }});
    v.push_back({"core", [] {
                     CoreDati d;
                     // A fixed scatter below 1 in place of random numbers: 0, 0.37, 0.74, 0.11 and
                     // so on, with no repeats in the twelve.
                     for (int i = 0; i < 12; ++i) d.valori.push_back((i * 37 % 100) / 100.0);
                     d.massimo = 8;
                     return new Core(d);
                 }});
    v.push_back({"batteria", [] {
                     // 20 and 21 lie on the two sides of the change from signal colour to green; 0
                     // and 100 are the ends.
                     return riga({new BatteriaPuntini(20), new BatteriaPuntini(21), new BatteriaPuntini(0),
                                  new BatteriaPuntini(100), new BatteriaPuntini(55)},
                                 16, Qt::AlignVCenter);
                 }});
    v.push_back({"puntini-al-lavoro", [] { return new PuntiniAlLavoro(5); }});
    v.push_back({"cifra-rete", [] {
                     return riga({new CifraRete("9,5", "Mbit/s", bluVivo(Schema::chiaro), 28),
                                  new CifraRete("42", "Mbit/s", bluProfondo(Schema::chiaro), 20)},
                                 24, Qt::AlignVCenter);
                 }});
    v.push_back({"file-rete", [] {
                     FileReteDati d;
                     d.giu = 3.5, d.su = 12, d.totale = 20, d.cursoreSu = 14;
                     return new FileRete(d);
                 },
                 200});
    v.push_back({"parte", [] {
                     BatteriaPuntini* b = new BatteriaPuntini(64);
                     return new Parte(b);
                 }});
    v.push_back({"pittogrammi", [] {
                     std::vector<QWidget*> p;
                     for (auto t : Pittogramma::tuttiITipi) p.push_back(new Pittogramma(t, 40));
                     return riga(p);
                 }});
    v.push_back({"glifi", [] { return new TavolaGlifi; }});
    v.push_back({"pallini", [] {
                     // The last dot is a full one that is disabled, so it can be compared with the
                     // enabled one beside it. With a gap of 0 the cells touch, and the test steps
                     // by 30 points.
                     auto* spento = new Pallino(Pallino::Stato::pieno);
                     spento->setEnabled(false);
                     return riga({new Pallino(Pallino::Stato::vuoto), new Pallino(Pallino::Stato::mezzo),
                                  new Pallino(Pallino::Stato::pieno), spento},
                                 0);
                 }});
    v.push_back({"caratteri", [] { return new TavolaCaratteri; }});
    // The returned vector lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (VoceGalleria& k : vociGalleriaKit()) v.push_back(std::move(k));
    return v;
}

// Takes ownership of vista: the layout makes it a child of radice, which is destroyed on return,
// so the caller must not use the pointer afterwards.
QImage fotografa(QWidget* vista, Schema schema, int larghezza, qreal scala, int attesaMs) {
    auto radice = std::make_unique<QWidget>();
    // Lets show() run the usual polish and layout steps without a window appearing on the screen.
    radice->setAttribute(Qt::WA_DontShowOnScreen);
    impostaSchema(radice.get(), schema);
    auto* l = new QVBoxLayout(radice.get());
    l->setContentsMargins(margineGalleria, margineGalleria, margineGalleria, margineGalleria);
    l->addWidget(vista, 0, Qt::AlignLeft | Qt::AlignTop);
    if (larghezza > 0) vista->setFixedWidth(larghezza);
    radice->show();
    l->activate();
    // The height can be asked for only once the width is fixed. Views with larghezza 0 skip this
    // step and must settle their own height.
    if (larghezza > 0 && vista->hasHeightForWidth()) vista->setFixedHeight(vista->heightForWidth(larghezza));
    // Shrinks the root to the view plus its margins, which then decides the size of the picture.
    radice->adjustSize();
    QCoreApplication::processEvents();
    // The timer starts inside the first pass, so events are processed at least once even when
    // attesaMs is 0. After that the loop keeps delivering timers and repaints until the time is
    // over.
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < attesaMs;) {
        if (!t.isValid()) t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The image is sized in device pixels, and the ratio set next lets painting go on in points:
    // 199 points at scale 2 make 398 pixels.
    QImage foto((radice->size() * scala), QImage::Format_ARGB32_Premultiplied);
    foto.setDevicePixelRatio(scala);
    // The fill has to come before render, which is asked for the children only: the root paints no
    // background of its own, so the margins keep this colour.
    foto.fill(qColore(Inchiostri::per(schema).fondo));
    radice->render(&foto, QPoint(), QRegion(), QWidget::DrawChildren);
    return foto;
}

std::vector<std::filesystem::path> scriviGalleria(const std::filesystem::path& cartella) {
    std::vector<std::filesystem::path> scritti;
    // A folder that already exists is accepted; a real failure throws.
    std::filesystem::create_directories(cartella);
    for (const VoceGalleria& voce : vociGalleria()) {
        for (auto [schema, suffisso] : {std::pair{Schema::chiaro, "chiaro"}, std::pair{Schema::scuro, "scuro"}}) {
            const QImage foto = fotografa(voce.crea(), schema, voce.larghezza, scalaGalleria, voce.attesaMs);
            const auto file = cartella / (voce.nome.toStdString() + "-" + suffisso + ".png");
            // The format follows from the .png suffix. A file that can't be saved is left out of
            // the result without stopping the others, so a caller finds failures by comparing
            // counts.
            if (foto.save(QString::fromStdString(file.string()))) scritti.push_back(file);
        }
    }
    return scritti;
}

}  // namespace velto::prova
