/*
 * Draws the updates tab from the panel's state and builds it anew at each cambiato. ricostruisci
 * discards the old content and lays out the figure, the explanation, the progress or the list, and
 * the check button. elenco fills the list from the panel's three groups and riga makes one row of
 * it. Clicks go back to the panel's controlla or out to the desktop through apriAggiornamento. The
 * view keeps no result of its own, so what it shows is what the panel held at the last signal.
 */
#include "interfaccia/Aggiornamenti/VistaAggiornamenti.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/IconaPercorso.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Aggiornamenti/TestiAggiornamenti.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/NomiDistinti.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Aggiornamento = Aggiornamenti::Aggiornamento;

// Applies outside the page only, where a longer list scrolls within this height.
constexpr int altezzaMassimaElenco = 380;
constexpr double latoIcona = 30;

QString u8(const std::string& s) { return testoQt(s); }

// A plain text button ("Novità"): grey text, nothing around it.
class TastoSemplice final : public QAbstractButton {
public:
    explicit TastoSemplice(const QString& titolo, QWidget* genitore = nullptr) : QAbstractButton(genitore) {
        setText(titolo);
        setFont(carattere("Semi", 12.5));
        setCursor(Qt::PointingHandCursor);
        prendeFuocoDaTastiera(this);
        // Must come after the text and the font, which sizeHint measures.
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        // Centred text gets 4 points on each side, and the extra height leaves room for the focus
        // underline.
        return {m.horizontalAdvance(text()) + 8, m.height() + spazioSottolineatura + 1};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        // The ink is asked for at each painting instead of being stored with the button.
        p.setPen(qColore(inchiostriDi(this).grigio));
        p.drawText(sopraLaLinea(this), Qt::AlignCenter, text());
        sottolineaFuocoSeCe(p, this);
    }
};

// The app's icon, drawn once at twice its size.
class IconaRiga final : public QWidget {
public:
    IconaRiga(QImage immagine, QWidget* genitore) : QWidget(genitore), immagine_(std::move(immagine)) {
        setFixedSize(static_cast<int>(latoIcona), static_cast<int>(latoIcona));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The image is scaled to the widget's square, and without smoothing its edges would look
        // jagged.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), immagine_);
    }

private:
    QImage immagine_;
};

QString testoVersioni(const Aggiornamento& a) {
    QString t = u8(a.installata);
    // The new version is dereferenced on the strength of daAggiornare(), which must therefore
    // imply that nuova holds a value. An update reads "1.2 → 1.3 · " and then its source; an app
    // without one shows just the installed version and the source.
    if (a.daAggiornare()) t += QStringLiteral(" → ") + u8(*a.nuova);
    return t + QStringLiteral(" · ") + QString::fromUtf8(Aggiornamenti::testoFonteMostrato(a));
}

}  // namespace

int VistaAggiornamenti::larghezzaTasto(const QString& titolo) {
    // Estimates 8 points per character plus 36 of padding, at least 110: "Ricontrolla" has 11
    // characters and gets 124, while "Controlla" has 9, comes to 108 and is raised to 110.
    return std::max(110, 8 * static_cast<int>(titolo.size()) + 36);
}

void VistaAggiornamenti::apriAggiornamento(const Aggiornamento& a) {
    // The package managers' apps open on their page of the desktop's software
    // centre (appstream://<id>); the rest open themselves and offer their update.
    if (a.fonte == Aggiornamento::Fonte::appStore && a.novita) {
        // A link that fails strict parsing, has no scheme or is refused by the desktop falls
        // through to opening the app's own path.
        const QUrl pagina(u8(*a.novita), QUrl::StrictMode);
        if (pagina.isValid() && !pagina.scheme().isEmpty() && QDesktopServices::openUrl(pagina)) return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(u8(a.percorso)));
}

VistaAggiornamenti::VistaAggiornamenti(PannelloAggiornamenti& p, bool inPagina, QWidget* genitore)
    : QWidget(genitore), p_(p), inPagina_(inPagina), colonna_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("aggiornamenti"));
    colonna_->setContentsMargins(0, 0, 0, 0);
    connect(&p_, &PannelloAggiornamenti::cambiato, this, &VistaAggiornamenti::ricostruisci);
    // The first build is explicit, so a new view shows the panel's present state without waiting
    // for a signal.
    ricostruisci();
}

void VistaAggiornamenti::ricostruisci() {
    // The keyboard in the old content (the pressed button, the check's
    // progress) goes on to the new one: the check's progress, then its outcome.
    const QWidget* f = QApplication::focusWidget();
    // Read before the old content is hidden, because hiding a widget takes the keyboard focus away
    // from it.
    const bool conTastiera = contenuto_ && f && contenuto_->isAncestorOf(f);
    if (contenuto_) {
        // The pressed button may belong to the old content.
        contenuto_->hide();
        contenuto_->setParent(nullptr);
        // controlla emits cambiato before it returns, so this can run inside the button's own
        // click. Taking the content out of its parent removes it from view now, while its deletion
        // waits until the click has been handled.
        contenuto_->deleteLater();
    }
    contenuto_ = new QWidget(this);
    auto* c = new QVBoxLayout(contenuto_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(14);
    const auto nuove = p_.nuove().size();
    // A recheck leaves quando set, so the last figure stays in view while the progress takes the
    // list's place. Before the first check there is no figure at all.
    if (p_.quando()) {
        // None is said as a person says it: "Nessuna app ha una versione nuova".
        auto* cifra = new Cifra(nuove == 0 ? QStringLiteral("Nessuna") : QString::number(nuove),
                                nuove <= 1 ? QStringLiteral("app ha una versione nuova")
                                           : QStringLiteral("app hanno una versione nuova"),
                                26);
        // With apps to update the figure tells the check's end; with none, the
        // sentence under it does (what it could read, what it could not).
        if (nuove > 0 && !p_.controllando()) c->addWidget(new ParoleConAnello(cifra, contenuto_));
        else c->addWidget(cifra);
    }
    c->addWidget(new TestoTinto(QString::fromUtf8(Aggiornamenti::spiegazioneAggiornamenti), carattere("Medium", 13), tintaGrigio, true, contenuto_));
    if (p_.controllando()) {
        auto* lavoro = new QVBoxLayout;
        lavoro->setSpacing(10);
        auto* guardo = new TestoTinto(QStringLiteral("Guardo le versioni…"), carattere("Semi", 15), tintaVerde, false,
                                      contenuto_);
        // The keyboard waits on the check here while its button is off.
        guardo->rendiRaggiungibile();
        lavoro->addWidget(guardo);
        lavoro->addWidget(new PuntiniAlLavoro(14, contenuto_), 0, Qt::AlignLeft);
        c->addLayout(lavoro);
    } else if (p_.quando()) {
        // Reached when a check has finished and none is running; before the first check neither
        // the progress nor the list is added.
        QWidget* lista = elenco();
        auto* area = new QScrollArea(contenuto_);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setWidget(lista);
        // setWidget switches the list's background filling on, so it has to be switched off after
        // that call for the surface behind to show through.
        area->viewport()->setAutoFillBackground(false);
        lista->setAutoFillBackground(false);
        if (!inPagina_) area->setMaximumHeight(altezzaMassimaElenco);
        c->addWidget(area, inPagina_ ? 1 : 0);
    }
    // In the page the list takes all the height to spare: a stretch beside it
    // would take half, and cut the list's last lines with room left below it.
    if (!(inPagina_ && p_.quando() && !p_.controllando())) c->addStretch(1);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 4, 0, 0);
    fila->setSpacing(8);
    fila->addStretch(1);
    const QString titolo = p_.controllando() ? QStringLiteral("Guardo…")
                           : p_.quando()     ? QStringLiteral("Ricontrolla")
                                             : QStringLiteral("Controlla");
    // The width comes from "Ricontrolla" whatever the title, so the button keeps its 124 points as
    // the three titles take turns.
    tasto_ = tastoPuntiLargo(titolo, true, larghezzaTasto(QStringLiteral("Ricontrolla")), contenuto_);
    // controlla ignores a call during a check anyway; disabling the button makes that visible.
    tasto_->setEnabled(!p_.controllando());
    connect(tasto_, &QAbstractButton::clicked, &p_, &PannelloAggiornamenti::controlla);
    fila->addWidget(tasto_);
    c->addLayout(fila);
    colonna_->addWidget(contenuto_);
    // Done last, when the new content is complete, and only if the keyboard was in the old one: a
    // rebuild must not pull the focus from another part of the window.
    if (conTastiera) fuocoAllEsito(contenuto_);
}

QWidget* VistaAggiornamenti::intestazione(const QString& titolo) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(8, 14, 8, 4);
    h->setSpacing(10);
    // The ink is asked of the view, since the new widget has no parent yet; it gets one when the
    // caller adds it to a layout.
    h->addWidget(new Etichetta(titolo, qColore(inchiostriDi(this).grigio), w));
    h->addWidget(new Filo(w), 1, Qt::AlignVCenter);
    return w;
}

// Returns a widget without a parent: the scroll area it is put in takes ownership of it.
QWidget* VistaAggiornamenti::elenco() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    const auto nuove = p_.nuove(), aggiornate = p_.aggiornate(), proprie = p_.proprie();
    const auto& fonti = p_.fonti();
    if (nuove.empty()) {
        // Without a record of what was read, a fixed sentence stands in for the one built from the
        // sources.
        const std::string messaggio = fonti ? Aggiornamenti::messaggioNienteDiNuovo(*fonti) : Aggiornamenti::tutteAggiornate;
        auto* t = new TestoTinto(u8(messaggio), carattere("Medium", 13.5), tintaInchiostro, true, w);
        t->rendiParoleDellaFine();
        t->setContentsMargins(8, rientroDallAnello, 8, rientroDallAnello);
        v->addWidget(t);
    }
    if (fonti) {
        // What the answer rests on: the lists read, how old they are, and what the network gave.
        auto* t = new TestoTinto(u8(Aggiornamenti::testoFontiLette(*fonti)), carattere("Medium", 12), tintaGrigio, true, w);
        t->setObjectName(QStringLiteral("fontiLette"));
        t->setContentsMargins(8, 0, 8, 4);
        v->addWidget(t);
    }
    // Two apps of one name (a package and a Flatpak) are told apart by their paths.
    std::vector<std::string> nomiApp, percorsi;
    // The order, nuove and then aggiornate, must match that of the two loops that make the rows,
    // because the names are picked up by position.
    for (const auto* gruppo : {&nuove, &aggiornate})
        for (const auto& a : *gruppo) {
            nomiApp.push_back(nomeSenzaEquivoci(a.nome));
            percorsi.push_back(a.percorso);
        }
    // The function passed in gives the longer label for entry k: the name, a dot and the path with
    // the home folder shortened, both cleaned in the same way.
    const std::vector<std::string> oggetti = distintiDaiNomonimi(
        nomiApp, [&](std::size_t k) { return nomiApp[k] + " · " + nomeSenzaEquivoci(percorsoConCasa(percorsi[k])); });
    // One index runs through both groups: with 2 new and 3 up-to-date apps, the first loop uses
    // names 0 and 1 and the second 2 to 4. Restarting it would give buttons the names of other
    // apps.
    std::size_t i = 0;
    for (const auto& a : nuove) v->addWidget(riga(a, u8(oggetti[i++])));
    if (!aggiornate.empty()) {
        v->addWidget(intestazione(QStringLiteral("Aggiornate · ") + QString::number(aggiornate.size())));
        for (const auto& a : aggiornate) v->addWidget(riga(a, u8(oggetti[i++])));
    }
    if (!proprie.empty()) {
        v->addWidget(intestazione(QStringLiteral("Da sole o dal loro sito · ") + QString::number(proprie.size())));
        // These apps get a single line of names, with no versions and no buttons.
        QStringList nomi;
        for (const auto& a : proprie) nomi << nomeDistintoQt(a.nome);
        auto* t = new TestoTinto(nomi.join(QStringLiteral(", ")), carattere("Medium", 12.5), tintaGrigio, true, w);
        t->setContentsMargins(8, 0, 8, 0);
        v->addWidget(t);
    }
    return w;
}

QWidget* VistaAggiornamenti::riga(const Aggiornamento& a, const QString& oggetto) {
    auto* w = new QWidget;
    // The path identifies the row even when two apps share a name.
    w->setObjectName(u8(a.percorso));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(10);
    // An app without an icon gets no placeholder: its text starts at the left margin.
    if (QImage icona = iconaDelPercorso(a.percorso, latoIcona); !icona.isNull()) h->addWidget(new IconaRiga(icona, w));
    auto* testi = new QVBoxLayout;
    testi->setSpacing(1);
    testi->addWidget(new TestoTinto(nomeDistintoQt(a.nome), carattere("Semi", 14.5), tintaInchiostro, false, w));
    // Wrapping both tints in Tinta gives the conditional a single type.
    testi->addWidget(new TestoTinto(testoVersioni(a), carattere("Medium", 11.5),
                                    a.daAggiornare() ? TestoTinto::Tinta(tintaVerde) : TestoTinto::Tinta(tintaGrigio),
                                    false, w));
    // The stretch gives the texts the spare width and keeps the buttons at the right edge.
    h->addLayout(testi, 1);
    h->addSpacing(8);
    // novita serves two purposes: for this source it is a link with a button of its own, while for
    // appStore it is the page that apriAggiornamento tries first.
    if (a.fonte == Aggiornamento::Fonte::sparkle && a.novita) {
        auto* novita = new TastoSemplice(QStringLiteral("Novità"), w);
        connect(novita, &QAbstractButton::clicked, [url = u8(*a.novita)] { QDesktopServices::openUrl(QUrl(url)); });
        h->addWidget(novita);
    }
    if (a.daAggiornare()) {
        const QString titolo =
            a.fonte == Aggiornamento::Fonte::appStore ? QString::fromUtf8(Aggiornamenti::apriCentroSoftware) : QStringLiteral("Apri l'app");
        auto* apri = tastoPuntiLargo(titolo, false, larghezzaTasto(titolo), w);
        apri->impostaOggetto(oggetto);
        // The app is captured by value: the reference points into a vector local to elenco, which
        // is gone by the time of a click.
        connect(apri, &QAbstractButton::clicked, [a] { apriAggiornamento(a); });
        h->addWidget(apri);
    }
    return w;
}

}  // namespace velto
