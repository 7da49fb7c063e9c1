/*
 * Builds the plain pieces that step pages are assembled from, and handles the moments when a page
 * is rebuilt or closed. Most builders return widgets without a parent, so the caller must put them
 * in a layout or under a parent that will own them. A rebuild first discards the old content with
 * scartaContenuto, then fills the page again, because label colours are fixed when the labels are
 * made.
 */
#include "interfaccia/PagineAPassi/ElementiPagina.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/PagineAPassi/OspitePagine.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Modale.h"

namespace velto {
namespace {

// A list on a page of its own stops growing here and scrolls.
constexpr int altezzaElencoDaSolo = 380;

}  // namespace

QLabel* testoPagina(const QString& testo, const QString& peso, double punti, const QColor& colore, bool aCapo) {
    auto* l = new QLabel(testo);
    l->setFont(carattere(peso, punti));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    l->setWordWrap(aCapo);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// An ignored press would travel on to the parent widget, so a clickable nested in another would
// let both see it.
void Cliccabile::mousePressEvent(QMouseEvent* e) { e->accept(); }

QWidget* scartaContenuto(QWidget*& contenuto) {
    QWidget* vecchio = contenuto;
    if (!vecchio) return nullptr;
    // This comes before hide, because hiding a widget takes the keyboard focus from whatever
    // inside it had it.
    ricordaFuoco(vecchio);
    vecchio->hide();
    vecchio->setParent(nullptr);
    vecchio->deleteLater();
    // The caller's pointer is cleared through the reference, so a second call finds null and does
    // nothing.
    contenuto = nullptr;
    return vecchio;
}

// The widget owns the effect, which covers its children too; a later call replaces the earlier
// effect.
void attenua(QWidget* w, double opacita) {
    auto* effetto = new QGraphicsOpacityEffect(w);
    effetto->setOpacity(opacita);
    w->setGraphicsEffect(effetto);
}

QWidget* colonna(int spaziatura, QVBoxLayout** layout) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spaziatura);
    if (layout) *layout = l;
    return w;
}

QHBoxLayout* linea(QWidget* w, int spaziatura) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spaziatura);
    return l;
}

// A title of 6 characters gives 84 and is raised to 110, while one of 12 gives 132.
int larghezzaTasto(const QString& titolo) { return std::max(110, 8 * static_cast<int>(titolo.size()) + 36); }

Pallino* pallino(Pallino::Stato s) {
    auto* p = new Pallino(s);
    p->setFixedSize(static_cast<int>(latoAreaPallino), static_cast<int>(latoAreaPallino));
    return p;
}

TastoPunti* aggiungiTasto(QHBoxLayout* riga, const QString& titolo, bool pieno, std::function<void()> azione) {
    auto* b = tastoPuntiLargo(titolo, pieno, larghezzaTasto(titolo));
    b->setObjectName(titolo);
    QObject::connect(b, &QAbstractButton::clicked, b, [azione = std::move(azione)] { azione(); });
    riga->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

QScrollArea* scorrimentoSenzaBarre(QWidget* contenuto) {
    auto* scorre = new QScrollArea;
    scorre->setFrameShape(QFrame::NoFrame);
    // The controls it holds take the keyboard and scroll into view; the view itself shows no mark of it.
    scorre->setFocusPolicy(Qt::NoFocus);
    scorre->setWidgetResizable(true);
    scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the content here.
    scorre->setWidget(contenuto);
    // After setWidget, which switches the filling on: the page's own background shows through.
    contenuto->setAutoFillBackground(false);
    return scorre;
}

QWidget* elencoScorrevole(QWidget* elenco, bool inPagina) {
    auto* scorre = scorrimentoSenzaBarre(elenco);
    if (!inPagina) scorre->setMaximumHeight(altezzaElencoDaSolo);
    return scorre;
}

// The page is the context, so a rebuild still queued when the page is destroyed is dropped.
void ricostruisciAlCambioDiAspetto(QWidget* pagina, std::function<void()> ricostruisci) {
    // Queued: the window sets the new scheme on its own connection first.
    QObject::connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, pagina, std::move(ricostruisci),
                     Qt::QueuedConnection);
}

// The search starts at the parent and stops at the nearest host, so an outer one is not told. With
// no host above, as for a page on its own, nothing happens.
void annunciaChiusura(QWidget* pagina, VoceIndice voce) {
    for (QWidget* w = pagina->parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<OspitePagine*>(w)) {
            f->quandoPannelloSiChiude(voce);
            return;
        }
}

// Callers add to the inner column in both cases, so the page's building code need not know whether
// the modal card stands around it.
QVBoxLayout* colonnaPagina(QWidget* pagina, bool inPagina) {
    auto* fuori = new QVBoxLayout(pagina);
    fuori->setContentsMargins(0, 0, 0, 0);
    auto* dentro = new QWidget;
    auto* colonna = new QVBoxLayout(dentro);
    colonna->setContentsMargins(0, 0, 0, 0);
    fuori->addWidget(inPagina ? dentro : vestiDaModale(dentro, false));
    return colonna;
}

}  // namespace velto
