#pragma once
// What a view really writes on screen, seen by the paint engine itself: the
// view is drawn onto a device whose engine paints nothing and keeps each run
// of text it is handed (a QLabel's, a button's, a painter's alike), where it
// lands in the root's coordinates and what clips it. From those runs the
// readability faults follow: two texts drawn over each other or run together,
// a text cut by its view's edge or its own clip, a line of text taller than
// the room its view gives it (its descenders lost), a text cut by a view
// around it outside a scrolled area, and a text cut with "…" (at its end or in
// its middle) without its whole words on hover and for the screen reader.
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace velto::prova {

struct TestoDisegnato {
    QString testo;
    QPointer<QWidget> vista;   // the view that painted it
    QRectF riga;               // the run's line box: advance × ascent + descent
    QRectF inchiostro;         // the glyphs' own box, where they leave ink
    QRectF consentito;         // what its view and its painter's clip let it fill
    QRectF scatola;            // its view's own rectangle, whatever the clip
    QRectF visibile;           // the ink left in sight by the windows above it (a scrolled area)
};

// Draws `radice` once and returns every run of text it writes, runs of one
// line of one view that touch each other joined (a fallback face splits one
// text into several runs).
// Only what lies in `regione` of `radice` is drawn, when it is given.
std::vector<TestoDisegnato> testiDisegnati(QWidget& radice, const QRect& regione = {});

// A mark drawn beside the texts: a round shape, an icon, a picture.
struct SegnoDisegnato {
    QRectF scatola;       // its box in the root's coordinates, cut to its clips
    QPainterPath forma;   // where it leaves ink there (an icon's opaque pixels)
};

// What one drawing of a view leaves on screen: its texts and its marks.
struct Disegnato {
    std::vector<TestoDisegnato> testi;
    std::vector<SegnoDisegnato> segni;
};
Disegnato disegnato(QWidget& radice, const QRect& regione = {});

// Each fault as one line: "<where>: <what>".
std::vector<std::string> difettiDeiTesti(QWidget& radice);

// The texts of `radice` cut across by their view, a view around them or the
// window's edge with no "…" to say so (outside an area that scrolls
// sideways, whose scroll shows the rest), each as "«text» (its view's class) …".
std::vector<std::string> testiTagliatiSenzaPuntini(QWidget& radice);

}  // namespace velto::prova
