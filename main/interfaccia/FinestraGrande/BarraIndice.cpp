/*
 * Paints the window's side index by hand: header, entries, divider and a summary card in three
 * columns, with real child widgets only for the brand, the three buttons and the rows of dots.
 * disponi() works out every rectangle into d_, and painting, clicks, tooltips and the accessible
 * elements all read from there, so they agree on where things are. voce_ is the chosen entry and
 * fuoco_ the one the keyboard is on. Choices leave through the callbacks scegli_ and entra_; the
 * setters only store what they are given and refresh the view.
 */
#include "interfaccia/FinestraGrande/BarraIndice.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "motore/Monitor/TestiPannello.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

constexpr int margineSinistro = 30, margineDestro = 20, margineAlto = 54, margineBasso = 24;
constexpr int altezzaVoce = 30, spazioVoci = 2, latoIcona = 18;
// The bottom row is a 36 point button plus the 14 points that part it from the card.
constexpr int altezzaRiassunto = 104, altezzaFondo = 36 + 14;
constexpr double latoMarchioBarra = 27, latoPuntoRiassunto = 5;
constexpr int puntiRiassunto = 6;
// Between the notes of two thirds: the last word of one never meets the first of the next.
constexpr int spazioTraNote = 8;
constexpr int altezzaRigaNota = 13;
constexpr int flagNota = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// A note takes at most this many lines; the card grows with them.
constexpr int righeMassimeNota = 3;
// How far in from an entry's edge its words stay, clear of the keyboard's ring.
constexpr int rientroNelAnello = 10;
// The summary's figure is drawn smaller in a third too narrow for it, down to
// this share of its size, and only below that ends in "…".
constexpr double misuraValore = 24, scalaMinimaValore = 0.6;

// Each smaller size is measured in the face it really gets (a small size may take another face).
QFont fontValore(const QString& valore, int larghezza) {
    QFont f = carattereGuscio("Bold", misuraValore);
    // Tries 24, 23.5 and so on and stops at the first size that fits. The floor is 24 × 0.6 =
    // 14.4, so the last size tried is 14.5; if even that is too wide it is returned anyway and the
    // caller cuts the text.
    for (double misura = misuraValore; misura >= misuraValore * scalaMinimaValore; misura -= 0.5) {
        f = carattereGuscio("Bold", misura);
        if (QFontMetricsF(f).horizontalAdvance(valore) <= larghezza) break;
    }
    return f;
}

// Tone 1 is the signal colour, 2 is green, and any other value is plain ink. The two versions must
// keep the same mapping: this one colours the painted figures, the next one the rows of dots.
QColor coloreTono(const Tinte& t, int tono) { return tono == 1 ? t.segnale : tono == 2 ? t.verde : t.inchiostro; }
Colore coloreTono(const Inchiostri& k, int tono) { return tono == 1 ? k.segnale : tono == 2 ? k.verde : k.inchiostro; }

Tinte tinte() { return tintePer(AspettoApp::condiviso().schema()); }

}  // namespace

BarraIndice::BarraIndice(QWidget* genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, qOverload<>(&QWidget::update));
    marchio_ = new MarchioVivo(latoMarchioBarra, this);
    marchio_->impostaSuVetro(true);
    // First of the bar's buttons, and before the entries in the Tab order: it
    // stands at the top, by the brand.
    tastoPannello_ = new TastoPannello(this);
    tastoAspetto_ = new TastoAspetto(this);
    tastoSuoni_ = new TastoSuoni(this);
    setTabOrder(tastoPannello_, this);
    // The rows are created before coloraFile() and disponi() run below, because both use these
    // pointers without a check.
    for (auto& f : file_) f = new FilaPuntini(0, puntiRiassunto, latoPuntoRiassunto, {}, this);
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, &BarraIndice::coloraFile);
    coloraFile();
    disponi();
    mostraElementiAccessibili();
    // After the marking: a name set earlier would build the plain interface first.
    setAccessibleName(QStringLiteral("Indice"));   // what a screen reader says as the keyboard comes in
}

// The entries and the summary are drawn, not widgets: a screen reader still
// reaches each entry by name and presses it, and reads each summary column.
void BarraIndice::mostraElementiAccessibili() {
    // The entries go in first and in the order of tutteLeVoci, because focusInEvent and
    // spostaFuoco announce an element by the number of its entry. Putting the columns or the
    // machine's line before them would make the reader name the wrong one. The lambdas read the
    // bar's state when asked, so the list is built once and needs no renewing.
    std::vector<ElementoDisegnato> elementi;
    for (VoceIndice v : tutteLeVoci) {
        ElementoDisegnato e;
        e.nome = [this, v] { return QString::fromUtf8(titoloVoce(v, rendiVelto_).data()); };
        e.ruolo = QAccessible::PageTab;
        e.rettangolo = [this, v] { return rettangoloVoce(v); };
        e.scelto = [this, v] { return voce_ == v; };
        e.premibile = [this, v] { return vocePremibile(v); };
        e.premi = [this, v] {
            // Whether the entry can be pressed is checked again at the press, since it may have
            // changed since the reader last asked.
            if (vocePremibile(v) && scegli_) scegli_(v);
        };
        e.aFuoco = [this, v] { return fuoco_ == v; };
        elementi.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < riassunti_.size(); ++i) {
        ElementoDisegnato e;
        e.nome = [this, i] { return testoRiassunto(int(i)); };
        e.ruolo = QAccessible::StaticText;
        e.rettangolo = [this, i] {
            // The same thirds as in disegnaRiassunto: 10 points of padding on each side, the rest
            // split in three.
            const int interno = d_.riassunto.width() - 20;
            return QRect(d_.riassunto.left() + 10 + int(i) * interno / 3, d_.riassunto.top(), interno / 3,
                         d_.riassunto.height());
        };
        elementi.push_back(std::move(e));
    }
    // The machine's line, which the header may cut.
    ElementoDisegnato macchina;
    macchina.nome = [this] { return descrizioneMac_; };
    macchina.ruolo = QAccessible::StaticText;
    macchina.rettangolo = [this] { return rigaMacchina(); };
    elementi.push_back(std::move(macchina));
    mostraElementiDisegnati(this, std::move(elementi));
}

// A column read as one phrase, "label: value, note", with the comma left out when there is no
// note. The tooltip of a cut column uses it too.
QString BarraIndice::testoRiassunto(int terzo) const {
    const auto i = static_cast<std::size_t>(terzo);
    const Riassunto& r = riassunti_[i];
    return QString::fromUtf8(etichettaSezione(tutteLeSezioni[i]).data()) + QStringLiteral(": ") +
           testoQt(r.valore) + (r.nota.empty() ? QString() : QStringLiteral(", ") + testoQt(r.nota));
}

// The tint depends on both the colour scheme and the tone of each summary, so this runs when
// either changes.
void BarraIndice::coloraFile() {
    const Inchiostri k = Inchiostri::per(AspettoApp::condiviso().schema());
    for (std::size_t i = 0; i < file_.size(); ++i) file_[i]->impostaTinta(coloreTono(k, riassunti_[i].tono));
}

// Only moves the highlight and does not call scegli_, so whoever handles a choice can set the
// entry back here without starting a loop.
void BarraIndice::impostaVoce(VoceIndice v) {
    if (v == voce_) return;
    voce_ = v;
    update();
}
void BarraIndice::impostaFerma(bool ferma) {
    if (ferma == ferma_) return;
    ferma_ = ferma;
    update();
}
void BarraIndice::impostaRendiVelto(bool si) {
    if (si == rendiVelto_) return;
    rendiVelto_ = si;
    update();
}
void BarraIndice::impostaRiassunti(const std::array<Riassunto, 3>& r) {
    if (r == riassunti_) return;
    riassunti_ = r;
    // A note of more lines makes the card taller.
    disponi();
    for (std::size_t i = 0; i < file_.size(); ++i) file_[i]->impostaQuota(r[i].quota);
    coloraFile();
    update();
}
// Without accesoDa the second line under the brand is not drawn. riavvialo colours that line, adds
// the advice to restart and turns on the header's tooltip.
void BarraIndice::impostaRigheMac(QString descrizione, std::optional<QString> accesoDa, bool riavvialo) {
    descrizioneMac_ = std::move(descrizione);
    accesoDa_ = std::move(accesoDa);
    riavvialo_ = riavvialo;
    update();
}

// The entry's numeric value is its place in the array, also for Impostazioni, which disponi() sets
// apart from the others.
QRect BarraIndice::rettangoloVoce(VoceIndice v) const { return d_.voci[static_cast<std::size_t>(v)]; }

QRect BarraIndice::rigaMacchina() const {
    const QRect r = d_.intestazione;
    // Below the 27 point brand with an 8 point gap. The line about uptime is drawn 15 points
    // further down, still inside the 66 points of the header.
    return {r.left(), r.top() + 27 + 8, r.width(), 14};
}

// Measuring for the tooltip and drawing both take the font from here, so they agree on whether a
// title is cut.
QFont BarraIndice::fontTitolo(VoceIndice v) { return sistemaGuscio(v == VoceIndice::generale ? 15.5 : 14, QFont::DemiBold); }

// Beside the entry's tile.
QRect BarraIndice::rettangoloTitolo(VoceIndice v) const {
    // For an entry starting at 20 the tile ends at 48 and the words begin at 57.
    const QRect r = rettangoloVoce(v);
    const int tessera = r.left() + 10 + latoIcona;
    return {tessera + 9, r.top(), r.right() - tessera - 9, r.height()};
}

// What a text cut short under `punto` says whole; empty where nothing is cut.
QString BarraIndice::interoSotto(QPoint punto) const {
    if (rigaMacchina().contains(punto) &&
        QFontMetrics(sistemaGuscio(11)).horizontalAdvance(descrizioneMac_) > rigaMacchina().width())
        return descrizioneMac_;
    for (VoceIndice v : tutteLeVoci) {
        // Impostazioni is drawn whole, without an ellipsis, so there is nothing to reveal for it.
        if (v == VoceIndice::impostazioni || !rettangoloVoce(v).contains(punto)) continue;
        const QString titolo = QString::fromUtf8(titoloVoce(v, rendiVelto_).data());
        if (QFontMetrics(fontTitolo(v)).horizontalAdvance(titolo) > rettangoloTitolo(v).width()) return titolo;
    }
    if (d_.riassunto.contains(punto)) {
        // Turns the x of the pointer into a column. On a card 200 wide, a point 100 from its left
        // gives 90 × 3 / 180 = 1, the middle one. The clamp gives the side padding to the nearest
        // column, and the max avoids a division by zero on a very narrow bar.
        const int terzo =
            std::clamp((punto.x() - d_.riassunto.left() - 10) * 3 / std::max(d_.riassunto.width() - 20, 1), 0, 2);
        if (riassuntoTagliato(terzo)) return testoRiassunto(terzo);
    }
    return {};
}
QRect BarraIndice::rettangoloTastoAspetto() const { return d_.aspetto; }
QRect BarraIndice::rettangoloTastoSuoni() const { return d_.suoni; }

void BarraIndice::resizeEvent(QResizeEvent*) { disponi(); }

// Stacks everything from the top and then moves the child widgets to match. The header is fixed
// under the top margin; the spare height is shared equally between the gap above the entries and
// the one above the card.
void BarraIndice::disponi() {
    const int x = margineSinistro - 10;   // the rows reach 10 points into the leading margin
    const int larghezzaRiga = std::max(0, width() - margineDestro - x);
    d_.intestazione = QRect(margineSinistro, margineAlto, std::max(0, width() - margineSinistro - margineDestro), 66);
    // Four entries before the divider and five after it: 120 + 6 + 29 + 150 + 8 = 313. The loop
    // below does not feed this sum, so a new or moved entry needs a change here too.
    const int altezzaGruppi = 4 * altezzaVoce + 3 * spazioVoci + 29 + 5 * altezzaVoce + 4 * spazioVoci;
    const int riassunto = altezzaRiassunto + altezzaRigaNota * righeNoteExtra(larghezzaRiga);
    const int fisso = margineAlto + d_.intestazione.height() + altezzaGruppi + riassunto + altezzaFondo + margineBasso;
    // With one-line notes the fixed parts add up to 54 + 66 + 313 + 104 + 50 + 24 = 611, so a bar
    // 700 high gets two gaps of 44. Under 16 the gaps stop shrinking and the contents run on past
    // the bottom margin.
    const int varco = std::max(16, (height() - fisso) / 2);
    int y = d_.intestazione.bottom() + 1 + varco;
    for (VoceIndice v : tutteLeVoci) {
        // Impostazioni ends the loop because it sits in the bottom row beside the buttons and is
        // placed separately.
        if (v == VoceIndice::impostazioni) break;
        if (v == VoceIndice::ai) {
            d_.divisore = QRect(x + 10, y + 13 - spazioVoci, 28, 3);
            // The divider's 29 points replace the usual gap that the previous entry has already
            // added, hence the subtraction. The same is done after the last entry.
            y += 29 - spazioVoci;
        }
        d_.voci[static_cast<std::size_t>(v)] = QRect(x, y, larghezzaRiga, altezzaVoce);
        y += altezzaVoce + spazioVoci;
    }
    y += varco - spazioVoci;
    d_.riassunto = QRect(x, y, larghezzaRiga, riassunto);
    y += riassunto + 14;
    // The buttons reach 6 points into the margin on their side, as the panel button does on the
    // right.
    d_.aspetto = QRect(margineSinistro - 6, y, 36, 36);
    d_.suoni = QRect(d_.aspetto.right() + 1 + 8, y, 36, 36);
    const int xImpostazioni = d_.suoni.right() + 1 + 8 + 4;
    // Three points down centres the 30 point entry on the 36 point buttons.
    d_.voci[static_cast<std::size_t>(VoceIndice::impostazioni)] =
        QRect(xImpostazioni, y + 3, std::max(0, width() - margineDestro - xImpostazioni), altezzaVoce);
    // At the header's right, level with the brand and its title.
    d_.pannello = QRect(width() - margineDestro - 36 + 6, d_.intestazione.top() + 27 / 2 - 18, 36, 36);
    tastoPannello_->setGeometry(d_.pannello);
    marchio_->move(d_.intestazione.topLeft());
    tastoAspetto_->setGeometry(d_.aspetto);
    tastoSuoni_->setGeometry(d_.suoni);
    // Comes last because the rows of dots hang from d_.riassunto.
    collocaFile();
}

// How many lines the card adds beyond the first, from 0 to 2. The longest note decides for all
// three columns, so their dots stay level. The width is a parameter because disponi() asks before
// d_.riassunto is set.
int BarraIndice::righeNoteExtra(int larghezzaRiassunto) const {
    const int w = larghezzaNota(larghezzaRiassunto);
    int righe = 1;
    for (const Riassunto& r : riassunti_) righe = std::max(righe, righeDellaNota(testoQt(r.nota), w));
    return std::min(righe, righeMassimeNota) - 1;
}

// A card 200 wide leaves 180 / 3 - 8 = 52 points for each note. The floor of 1 keeps a narrow bar
// from asking for a negative width.
int BarraIndice::larghezzaNota(int larghezzaRiassunto) { return std::max((larghezzaRiassunto - 20) / 3 - spazioTraNote, 1); }

// Lets Qt wrap the note in a box of practically unlimited height and rounds that height up to
// whole lines: with a spacing of 13, 26 gives 2 and 27 gives 3. Font and flags have to be those
// disegnaRiassunto draws with, or the card would be sized for another text.
int BarraIndice::righeDellaNota(const QString& nota, int larghezza) {
    const QFontMetrics m(sistemaGuscio(10.5));
    const QRect serve = m.boundingRect(QRect(0, 0, larghezza, 10000), flagNota, nota);
    return (serve.height() + m.lineSpacing() - 1) / std::max(m.lineSpacing(), 1);
}

// A note longer than the card's lines keeps what fits and ends in "…".
QString BarraIndice::notaMostrata(int terzo) const {
    const QString nota = testoQt(riassunti_[static_cast<std::size_t>(terzo)].nota);
    const int w = larghezzaNota(d_.riassunto.width());
    if (righeDellaNota(nota, w) <= righeMassimeNota) return nota;
    // Drops one character at a time and measures with the ellipsis included, so the result fits as
    // it will be drawn. Spaces left at the cut are trimmed before the ellipsis.
    QString corta = nota;
    while (!corta.isEmpty() && righeDellaNota(corta + QChar(0x2026), w) > righeMassimeNota) corta.chop(1);
    return corta.trimmed() + QChar(0x2026);
}

// A value counts as cut only if it is too wide even in the font fontValore settles on; being drawn
// smaller is not enough. A note counts as cut when what is shown differs from the full text.
bool BarraIndice::riassuntoTagliato(int terzo) const {
    const Riassunto& r = riassunti_[static_cast<std::size_t>(terzo)];
    const int w = (d_.riassunto.width() - 20) / 3 - spazioTraNote;
    const QString valore = testoQt(r.valore);
    return QFontMetrics(fontValore(valore, w)).horizontalAdvance(valore) > w ||
           notaMostrata(terzo) != testoQt(r.nota);
}

QRect BarraIndice::rettangoloNota(int terzo) const {
    const QRect r = d_.riassunto;
    const int interno = r.width() - 20;
    // The sum repeats the steps of disegnaRiassunto: 14 of padding, 11 for the label, 4, 28 for
    // the value, 4. Changing a height there means changing it here as well.
    const int y = r.top() + 14 + 11 + 4 + 28 + 4;
    return {r.left() + 10 + terzo * interno / 3, y, interno / 3 - spazioTraNote,
            altezzaRigaNota * (1 + righeNoteExtra(r.width()))};
}

// Puts the dots 6 points below the notes. The height of the notes is the same for all columns, so
// the first one is enough to find y, and longer notes push all three rows down together.
void BarraIndice::collocaFile() {
    const int interno = d_.riassunto.width() - 20;
    const int y = rettangoloNota(0).bottom() + 1 + 4 + 2;
    for (int i = 0; i < 3; ++i)
        file_[std::size_t(i)]->setGeometry(
            QRect(QPoint(d_.riassunto.left() + 10 + i * interno / 3, y), file_[std::size_t(i)]->sizeHint()));
}

void BarraIndice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    disegnaIntestazione(p);
    for (VoceIndice v : tutteLeVoci) disegnaVoce(p, v);
    // Drawn after all the entries, so no highlight covers the ring.
    if (hasFocus()) disegnaAnelloFuoco(p, QRectF(rettangoloVoce(fuoco_)), 9, AspettoApp::condiviso().schema());
    const Tinte t = tinte();
    p.setPen(Qt::NoPen);
    p.setBrush(conOpacita(t.inchiostro, 0.16));
    p.drawRoundedRect(d_.divisore, 1.5, 1.5);
    disegnaRiassunto(p);
}

void BarraIndice::disegnaIntestazione(QPainter& p) const {
    const Schema s = AspettoApp::condiviso().schema();
    const Tinte t = tintePer(s);
    const QRect r = d_.intestazione;
    p.setFont(carattereGuscio("Bold", 30));
    p.setPen(t.inchiostro);
    // 39 is the 27 point brand plus a 12 point gap.
    p.drawText(QRect(r.left() + 27 + 12, r.top() - 6, r.width() - 39, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Velto"));
    p.setFont(sistemaGuscio(11));
    const QColor grigio = qColore(grigioSulVetro(s));
    p.setPen(grigio);
    const QRect riga1 = rigaMacchina();
    p.drawText(riga1, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(descrizioneMac_, Qt::ElideRight, riga1.width()));
    if (accesoDa_) {
        p.setPen(riavvialo_ ? t.segnale : grigio);
        const QString testo = *accesoDa_ + (riavvialo_ ? QStringLiteral(" · riavvialo") : QString());
        p.drawText(riga1.translated(0, 15), Qt::AlignLeft | Qt::AlignVCenter, testo);
    }
}

// Saves and restores the painter around each entry, because the half opacity of one that cannot be
// pressed would otherwise carry over to what is drawn next. The early return for Impostazioni
// needs its own restore for the same reason.
void BarraIndice::disegnaVoce(QPainter& p, VoceIndice v) const {
    const Tinte t = tinte();
    const QRect r = rettangoloVoce(v);
    const bool scelta = v == voce_;
    p.save();
    p.setOpacity(vocePremibile(v) ? 1.0 : 0.5);
    if (v == VoceIndice::impostazioni) {
        p.setFont(sistemaGuscio(14, scelta ? QFont::Bold : QFont::Normal));
        p.setPen(scelta ? t.inchiostro : conOpacita(t.inchiostro, 0.7));
        // Inside the keyboard's ring, which is drawn just within the entry's edge.
        p.drawText(r.adjusted(rientroNelAnello, 0, -rientroNelAnello, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Impostazioni"));
        p.restore();
        return;
    }
    if (scelta) {
        p.setPen(Qt::NoPen);
        p.setBrush(conOpacita(t.inchiostro, 0.09));
        p.drawRoundedRect(r, 9, 9);
    }
    const QRectF tessera(r.left() + 10, r.center().y() - latoIcona / 2.0 + 0.5, latoIcona, latoIcona);
    p.setPen(Qt::NoPen);
    p.fillPath(rettangoloContinuo(tessera, 0.3 * latoIcona), scelta ? t.inchiostro : conOpacita(t.inchiostro, 0.12));
    const QRectF area = tessera.adjusted(3, 3, -3, -3);
    const Glifo g = glifoPerVoce(v, area);
    // On the chosen entry the tile is filled with solid ink, so the glyph switches to the
    // background colour to stay visible.
    const QColor tratto = scelta ? t.fondo : t.inchiostro;
    QPainterPath pieno = g.pieno;
    // With this rule, areas covered twice stay empty, which is how a filled glyph shows its holes.
    pieno.setFillRule(Qt::OddEvenFill);
    p.fillPath(pieno, tratto);
    // The stroke scales with the glyph, 1.5 points on 18: the tile of 18 less 3 on each side
    // leaves 12, so the line is 1 point wide.
    p.strokePath(g.tratto, QPen(tratto, area.width() * 1.5 / 18, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setFont(fontTitolo(v));
    p.setPen(t.inchiostro);
    const QRect testo = rettangoloTitolo(v);
    const QString titolo = QString::fromUtf8(titoloVoce(v, rendiVelto_).data());
    p.drawText(testo, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(titolo, Qt::ElideRight, testo.width()));
    p.restore();
}

// Draws the card and its three columns from top to bottom. The tone does not colour everything
// alike: green also reaches the label, the signal colour also reaches the note, and the value
// takes either one.
void BarraIndice::disegnaRiassunto(QPainter& p) const {
    const Tinte t = tinte();
    const QRect r = d_.riassunto;
    p.setPen(Qt::NoPen);
    p.setBrush(conOpacita(t.fondo, 0.35));
    p.drawRoundedRect(r, 20, 20);
    const QColor grigio = qColore(grigioSulVetro(AspettoApp::condiviso().schema()));
    const int interno = r.width() - 20;
    for (int i = 0; i < 3; ++i) {
        const Riassunto& ri = riassunti_[static_cast<std::size_t>(i)];
        const int x = r.left() + 10 + i * interno / 3;
        const int w = interno / 3;
        int y = r.top() + 14;
        p.setFont(sistemaGuscio(9, QFont::DemiBold));
        p.setPen(ri.tono == 2 ? t.verde : grigio);
        const QString etichetta = QString::fromUtf8(etichettaSezione(tutteLeSezioni[static_cast<std::size_t>(i)]).data()).toUpper();
        p.drawText(QRect(x, y, w, 11), Qt::AlignLeft | Qt::AlignVCenter, etichetta);
        y += 11 + 4;
        const QString valore = testoQt(ri.valore);
        p.setFont(fontValore(valore, w - spazioTraNote));
        p.setPen(coloreTono(t, ri.tono));
        p.drawText(QRect(x, y, w - spazioTraNote, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(valore, Qt::ElideRight, w - spazioTraNote));
        p.setFont(sistemaGuscio(10.5));
        p.setPen(ri.tono == 1 ? t.segnale : grigio);
        // A note wider than its third ("GB da togliere", "da mettere in quarantena") goes on to more lines.
        p.drawText(rettangoloNota(i), flagNota, notaMostrata(i));
    }
}

// Only a left release counts. An entry that cannot be pressed is ignored, and the loop ends right
// after scegli_, before anything the callback may have changed is read again.
void BarraIndice::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint punto = e->position().toPoint();
    // The switches are buttons of their own; a release that reaches the bar there presses them.
    if (d_.aspetto.contains(punto)) return tastoAspetto_->click();
    if (d_.suoni.contains(punto)) return tastoSuoni_->click();
    for (VoceIndice v : tutteLeVoci)
        if (rettangoloVoce(v).contains(punto) && vocePremibile(v) && scegli_) {
            scegli_(v);
            return;
        }
}

void BarraIndice::focusInEvent(QFocusEvent* e) {
    // The keyboard starts from the chosen entry each time the bar gets focus, and this must be set
    // before the announcement that names it.
    fuoco_ = voce_;
    QWidget::focusInEvent(e);
    annunciaFuocoElemento(this, int(fuoco_));
}

void BarraIndice::spostaFuoco(int passo) {
    const int quante = int(tutteLeVoci.size());
    // Adding the count keeps the remainder from going negative: with ten entries, one step back
    // from 0 gives 9 and one step on from 9 gives 0. This holds for steps back no longer than the
    // list.
    fuoco_ = tutteLeVoci[std::size_t((int(fuoco_) + passo + quante) % quante)];
    update();
    annunciaFuocoElemento(this, int(fuoco_));
}

void BarraIndice::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: return spostaFuoco(-1);
        case Qt::Key_Down:
        case Qt::Key_Right: return spostaFuoco(1);
        // Home and End are steps too, sized to land exactly on the first and the last entry, so
        // they share the repaint and the announcement.
        case Qt::Key_Home: return spostaFuoco(-int(fuoco_));
        case Qt::Key_End: return spostaFuoco(int(tutteLeVoci.size()) - 1 - int(fuoco_));
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!vocePremibile(fuoco_)) return;
            // When entra_ is set, the keyboard uses it in place of scegli_; the mouse goes through
            // scegli_ alone.
            if (entra_) return entra_(fuoco_);
            if (scegli_) scegli_(fuoco_);
            return;
        default: QWidget::keyPressEvent(e);
    }
}

bool BarraIndice::event(QEvent* e) {
    // Return on the focused entry opens it, not the page's confirming button bound to that key.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which then
            // arrives in keyPressEvent.
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::ToolTip) {
        auto* aiuto = static_cast<QHelpEvent*>(e);
        QString testo = interoSotto(aiuto->pos());
        // The whole of a cut text comes first; the advice to restart appears over the header only
        // when there is none to show.
        if (testo.isEmpty() && riavvialo_ && d_.intestazione.contains(aiuto->pos()))
            testo = QString::fromUtf8(consiglioRiavvio);
        mostraSuggerimento(this, aiuto, testo);
        return true;
    }
    return QWidget::event(e);
}

}  // namespace velto
