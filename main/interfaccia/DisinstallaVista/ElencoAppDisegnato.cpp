#include "interfaccia/DisinstallaVista/ElencoAppDisegnato.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "interfaccia/DisinstallaVista/IconaAppVista.h"
#include "interfaccia/DisinstallaVista/Segni.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {
namespace {

using Tipo = ElencoAppDisegnato::Tipo;

// The measures of the list, in points.
constexpr double latoIcona = limitiDisinstalla::latoIconaElencoPunti;
constexpr double altezzaRiga = latoIcona + 12;   // 6 above and below the icon
constexpr double spaziatura = 4;
// The rows start at the list's edge: the keyboard's ring round a row, drawn inside the list, leaves room round its round tick.
constexpr double rientroPunto = 0;
constexpr double spazioRiga = 12;
constexpr double paddingTueOrizzontale = 12, paddingTueVerticale = 10, rientroRigheTue = 7, sottoTue = 4;
constexpr double altezzaTestataTue = 40, raggioTue = 22;
constexpr double sopraGruppo = 14, altezzaTestataGruppo = latoAreaPallino, sottoGruppo = 2;
// The line of an empty list, with room round its words for the keyboard's ring.
constexpr double altezzaVuoto = 20 + 2 * rientroDallAnello, rientroVuoto = rientroDallAnello + 4;

QString q(const std::string& s) { return testoQt(s); }

ElencoAppDisegnato::Elemento elemento(Tipo tipo, QRectF quadro) {
    ElencoAppDisegnato::Elemento e;
    e.tipo = tipo;
    e.quadro = quadro;
    return e;
}

ElencoAppDisegnato::Elemento riga(QRectF quadro, const AppDaTogliere& a, bool conCasa, bool inTue) {
    auto e = elemento(Tipo::app, quadro);
    e.app = a;
    e.conCasa = conCasa;
    e.inTue = inTue;
    return e;
}

std::int64_t peso(const std::vector<AppDaTogliere>& app) {
    return std::accumulate(app.begin(), app.end(), std::int64_t{0}, [](std::int64_t s, const AppDaTogliere& a) { return s + a.byte; });
}

bool ricercaAttiva(const std::string& cerca) {
    return cerca.find_first_not_of(" \t") != std::string::npos;
}

void testo(QPainter& p, const QFont& f, const QColor& c, double x, double base, const QString& t) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(QPointF(x, base), t);
}

// A size right-aligned at `destra`, digits of one width; its width.
double cifre(QPainter& p, const QFont& f, const QColor& c, double destra, double base, const QString& t) {
    p.setFont(f);
    p.setPen(c);
    const double l = larghezzaCifreUguali(t, f);
    disegnaCifreUguali(p, QPointF(destra - l, base), t);
    return l;
}

}  // namespace

ElencoAppDisegnato::ElencoAppDisegnato(PannelloDisinstalla& pannello, QWidget* genitore)
    : QWidget(genitore), p_(pannello) {
    setObjectName(QStringLiteral("elencoApp"));
    prendeFuocoDaTastiera(this);
    mostraElementiDisegnati(this, {});
    setAccessibleName(QStringLiteral("Elenco delle app"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(false);
    aggiorna();
}

QSize ElencoAppDisegnato::sizeHint() const { return {400, altezza_}; }

void ElencoAppDisegnato::aggiorna() {
    // The keyboard's row and the ticks are known again by their rows after the list is laid out anew.
    const std::string aFuoco = fuoco_ >= 0 && fuoco_ < int(elementi_.size()) ? chiave(elementi_[std::size_t(fuoco_)]) : "";
    const std::map<std::string, bool> primaScelti = std::exchange(sceltiMostrati_, {});
    tue_ = p_.elenco().tue();
    gruppi_ = p_.elenco().gruppi();
    tueAperte_ = p_.elenco().tueAperte() || ricercaAttiva(p_.elenco().cerca());
    tueMostrate_ = tue_;
    disponi();
    fuoco_ = -1;
    for (std::size_t i = 0; i < elementi_.size(); ++i) {
        const std::string k = chiave(elementi_[i]);
        if (!aFuoco.empty() && k == aFuoco) fuoco_ = int(i);
        const auto prima = primaScelti.find(k);
        const auto s = scelto(elementi_[i]);
        if (s) sceltiMostrati_[k] = *s;
        if (s && prima != primaScelti.end() && prima->second != *s) {
            QAccessible::State cambiato;
            cambiato.checked = true;
            cambiato.selected = elementi_[i].tipo == Tipo::app;
            annunciaStatoElemento(this, int(i), cambiato);
        }
    }
    update();
}

bool ElencoAppDisegnato::premibile(const Elemento& e) {
    return e.tipo == Tipo::testataTue || e.tipo == Tipo::app || (e.tipo == Tipo::testataGruppo && e.gruppo->tutteInsieme);
}

std::string ElencoAppDisegnato::chiave(const Elemento& e) {
    switch (e.tipo) {
        case Tipo::testataTue: return "tue";
        case Tipo::app: return "app:" + e.app->percorso;
        case Tipo::testataGruppo: return "gruppo:" + e.gruppo->titolo.value_or(std::string());
        case Tipo::vuoto: break;
    }
    return "vuoto";
}

std::optional<bool> ElencoAppDisegnato::scelto(const Elemento& e) const {
    if (e.tipo == Tipo::app) return p_.elenco().sceltaApp().contains(e.app->percorso);
    if (e.tipo == Tipo::testataGruppo && e.gruppo->tutteInsieme)
        return Disinstalla::statoGruppo(*e.gruppo, p_.elenco().sceltaApp()) == Disinstalla::StatoGruppo::pieno;
    return std::nullopt;
}

void ElencoAppDisegnato::premi(const Elemento& e) {
    switch (e.tipo) {
        case Tipo::testataTue: p_.elenco().impostaTueAperte(!p_.elenco().tueAperte()); return;
        case Tipo::app: p_.elenco().impostaSceltaApp(SceltaResti::inverti(p_.elenco().sceltaApp(), e.app->percorso)); return;
        case Tipo::testataGruppo:
            if (e.gruppo->tutteInsieme) p_.elenco().scegliGruppo(*e.gruppo);
            return;
        case Tipo::vuoto: return;
    }
}

void ElencoAppDisegnato::mettiFuoco(int indice) {
    if (indice < 0 || indice >= int(elementi_.size())) return;
    fuoco_ = indice;
    update();
    annunciaFuocoElemento(this, indice);
    const QRect r = elementi_[std::size_t(indice)].quadro.toAlignedRect();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(this)) {
            const QPoint c = mapTo(area->widget(), r.center());
            area->ensureVisible(c.x(), c.y(), 0, r.height() / 2 + 8);
        }
}

void ElencoAppDisegnato::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (fuoco_ >= 0 && fuoco_ < int(elementi_.size())) return mettiFuoco(fuoco_);
    for (std::size_t i = 0; i < elementi_.size(); ++i)
        if (premibile(elementi_[i])) return mettiFuoco(int(i));
    // An empty list keeps the keyboard on the line that says so, and its ring there.
    for (std::size_t i = 0; i < elementi_.size(); ++i)
        if (elementi_[i].tipo == Tipo::vuoto) return mettiFuoco(int(i));
}

void ElencoAppDisegnato::keyPressEvent(QKeyEvent* e) {
    std::vector<int> premibili;
    for (std::size_t i = 0; i < elementi_.size(); ++i)
        if (premibile(elementi_[i])) premibili.push_back(int(i));
    if (premibili.empty() || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QWidget::keyPressEvent(e);
    const auto qui = std::find(premibili.begin(), premibili.end(), fuoco_);
    const long i = qui == premibili.end() ? -1 : long(qui - premibili.begin()), ultimo = long(premibili.size()) - 1;
    switch (e->key()) {
        case Qt::Key_Up: return mettiFuoco(premibili[std::size_t(std::max(0L, i - 1))]);
        case Qt::Key_Down: return mettiFuoco(premibili[std::size_t(std::min(ultimo, i + 1))]);
        case Qt::Key_Home: return mettiFuoco(premibili.front());
        case Qt::Key_End: return mettiFuoco(premibili.back());
        case Qt::Key_Space:
            if (i >= 0 && !e->isAutoRepeat() && isEnabled()) premi(elementi_[std::size_t(fuoco_)]);
            return;
        default: return QWidget::keyPressEvent(e);
    }
}

void ElencoAppDisegnato::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    disponi();
}

void ElencoAppDisegnato::disponi() {
    elementi_.clear();
    const double w = width();
    double y = 0;
    quadroTue_ = {};
    if (!tueMostrate_.empty()) {
        const double inizio = y;
        y += paddingTueVerticale;
        elementi_.push_back(elemento(Tipo::testataTue, QRectF(paddingTueOrizzontale, y, w - 2 * paddingTueOrizzontale, altezzaTestataTue)));
        y += altezzaTestataTue;
        if (tueAperte_)
            for (const auto& a : tueMostrate_) {
                y += spaziatura;
                const double x = paddingTueOrizzontale + rientroRigheTue + rientroPunto;
                elementi_.push_back(riga(QRectF(x, y, w - paddingTueOrizzontale - x, altezzaRiga), a, false, true));
                y += altezzaRiga;
            }
        y += paddingTueVerticale;
        quadroTue_ = QRectF(0, inizio, w, y - inizio);
        y += sottoTue + spaziatura;
    }
    for (std::size_t i = 0; i < gruppi_.size(); ++i) {
        const auto& g = gruppi_[i];
        if (g.titolo) {
            y += (i == 0 && tueMostrate_.empty()) ? 0 : sopraGruppo;
            const double x = g.tutteInsieme ? rientroPunto : 0;
            auto e = elemento(Tipo::testataGruppo, QRectF(x, y, w - x, altezzaTestataGruppo));
            e.gruppo = g;
            elementi_.push_back(std::move(e));
            y += altezzaTestataGruppo + sottoGruppo + spaziatura;
        }
        for (const auto& a : g.app) {
            elementi_.push_back(riga(QRectF(rientroPunto, y, w - rientroPunto, altezzaRiga), a, g.conCasa, false));
            y += altezzaRiga + spaziatura;
        }
    }
    if (tueMostrate_.empty() && gruppi_.empty() && !p_.leggendo()) {
        elementi_.push_back(elemento(Tipo::vuoto, QRectF(0, y, w, altezzaVuoto)));
        y += altezzaVuoto;
    }
    mostraAlLettore();
    const int nuova = static_cast<int>(std::ceil(y));
    if (nuova != altezza_) {
        altezza_ = nuova;
        setFixedHeight(altezza_);
        updateGeometry();
    }
}

// What a screen reader finds in the list: the folding header of the person's
// apps, each group's title (a choice when it picks all its apps at once), and
// every app row as an item that a press ticks or unticks, as a tap does.
void ElencoAppDisegnato::mostraAlLettore() {
    std::vector<ElementoDisegnato> voci;
    for (const auto& e : elementi_) {
        ElementoDisegnato d;
        if (premibile(e) || e.tipo == Tipo::vuoto) d.aFuoco = [this, i = int(voci.size())] { return fuoco_ == i; };
        const QRect quadro = e.quadro.toAlignedRect();
        d.rettangolo = [quadro] { return quadro; };
        switch (e.tipo) {
            case Tipo::testataTue:
                d.nome = [n = tue_.size()] { return QStringLiteral("Le tue app, %1").arg(n); };
                d.premi = [this] { p_.elenco().impostaTueAperte(!p_.elenco().tueAperte()); };
                break;
            case Tipo::app:
                d.nome = [nome = nomeDistintoQt(e.app->nome) + q(", " + testoByte(e.app->byte))] { return nome; };
                d.ruolo = QAccessible::ListItem;
                d.scelto = [this, percorso = e.app->percorso] { return p_.elenco().sceltaApp().contains(percorso); };
                d.premi = [this, percorso = e.app->percorso] {
                    p_.elenco().impostaSceltaApp(SceltaResti::inverti(p_.elenco().sceltaApp(), percorso));
                };
                break;
            case Tipo::testataGruppo:
                d.nome = [titolo = e.gruppo->titolo.value_or(std::string())] { return nomeDistintoQt(titolo); };
                if (e.gruppo->tutteInsieme) {
                    d.ruolo = QAccessible::CheckBox;
                    d.scelto = [this, g = *e.gruppo] {
                        return Disinstalla::statoGruppo(g, p_.elenco().sceltaApp()) == Disinstalla::StatoGruppo::pieno;
                    };
                    d.premi = [this, g = *e.gruppo] { p_.elenco().scegliGruppo(g); };
                } else {
                    d.ruolo = QAccessible::StaticText;
                }
                break;
            case Tipo::vuoto:
                d.nome = [this] {
                    return p_.elenco().cerca().empty() ? QStringLiteral("Nessuna app da togliere.")
                                                       : QStringLiteral("Nessuna app con questo nome.");
                };
                d.ruolo = QAccessible::StaticText;
                break;
        }
        voci.push_back(std::move(d));
    }
    mostraElementiDisegnati(this, std::move(voci));
}

void ElencoAppDisegnato::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Tinte t = tintePer(schemaDi(this));
    const bool scuro = schemaDi(this) == Schema::scuro;
    if (!quadroTue_.isNull() && quadroTue_.intersects(evento->rect())) {
        p.setPen(Qt::NoPen);
        p.setBrush(conOpacita(t.verde, scuro ? 0.12 : 0.07));
        p.drawRoundedRect(quadroTue_, raggioTue, raggioTue);
    }
    for (const auto& e : elementi_) {
        if (!e.quadro.intersects(evento->rect())) continue;
        switch (e.tipo) {
            case Tipo::testataTue: disegnaTue(p, e); break;
            case Tipo::app: disegnaRiga(p, e); break;
            case Tipo::testataGruppo: disegnaTestataGruppo(p, e); break;
            case Tipo::vuoto:
                testo(p, carattere(QStringLiteral("Medium"), 12), t.grigio, rientroVuoto, e.quadro.top() + rientroDallAnello + 14,
                      p_.elenco().cerca().empty() ? QStringLiteral("Nessuna app da togliere.")
                                         : QStringLiteral("Nessuna app con questo nome."));
                break;
        }
    }
    if (hasFocus() && fuoco_ >= 0 && fuoco_ < int(elementi_.size())) {
        // The ring round the header of the person's apps, or round the whole
        // row within the list's edge, where the view would cut it.
        const Elemento& e = elementi_[std::size_t(fuoco_)];
        const QRectF anello = e.tipo == Tipo::testataTue ? e.quadro.adjusted(-6, -4, 6, 4) : e.quadro.intersected(QRectF(rect()));
        disegnaAnelloFuoco(p, anello, e.tipo == Tipo::testataTue ? 12 : 9, schemaDi(this));
    }
}

void ElencoAppDisegnato::disegnaTue(QPainter& p, const Elemento& e) {
    const Tinte t = tintePer(schemaDi(this));
    const bool scuro = schemaDi(this) == Schema::scuro;
    const QRectF r = e.quadro;
    // The medal: a soft green disc with a rosette.
    const QRectF medaglia(r.left(), r.top(), 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(conOpacita(t.verde, scuro ? 0.24 : 0.16));
    p.drawEllipse(medaglia);
    QFont stella = carattereDiSistema(19, QFont::DemiBold);
    p.setFont(stella);
    p.setPen(t.verde);
    p.drawText(medaglia, Qt::AlignCenter, QStringLiteral("✪"));
    const double x = medaglia.right() + 12;
    testo(p, carattere(QStringLiteral("Bold"), 16), t.inchiostro, x, r.top() + 18, QStringLiteral("Le tue app"));
    const QString sotto = tue_.size() == 1 ? QStringLiteral("Un'app fatta da te")
                                            : QStringLiteral("%1 app fatte da te").arg(tue_.size());
    testo(p, carattere(QStringLiteral("Semi"), 12.5), t.verde, x, r.top() + 35, sotto);
    disegnaFreccia(p, QPointF(r.right() - 6, r.center().y()), 9, tueAperte_, t.grigio, 1.8);
    cifre(p, carattere(QStringLiteral("Semi"), 14.5), t.grigio, r.right() - 12 - 12, r.center().y() + 5, q(testoByte(peso(tue_))));
}

// A row's words and figures end clear of the keyboard's ring round the row.
void ElencoAppDisegnato::disegnaRiga(QPainter& p, const Elemento& e) {
    const Tinte t = tintePer(schemaDi(this));
    const AppDaTogliere& a = *e.app;
    const QRectF r = e.quadro;
    const double centro = r.center().y();
    disegnaPunto(p, QPointF(r.left() + latoAreaPallino / 2, centro),
                 p_.elenco().sceltaApp().contains(a.percorso) ? Disinstalla::StatoGruppo::pieno : Disinstalla::StatoGruppo::vuoto, this);
    const double xIcona = r.left() + latoAreaPallino + spazioRiga;
    disegnaIconaApp(p, QRectF(xIcona, centro - latoIcona / 2, latoIcona, latoIcona), a, latoIcona, t, this);
    const QFont fPeso = carattere(QStringLiteral("Semi"), 14.5);
    const double lPeso = cifre(p, fPeso, t.grigio, r.right() - rientroDallAnello, centro + 5, q(testoByte(a.byte)));
    const double x = xIcona + latoIcona + spazioRiga;
    const double larghezza = std::max(0.0, r.right() - rientroDallAnello - lPeso - 8 - x);
    const QFont fNome = carattere(QStringLiteral("Semi"), 16);
    const QString nome = nomeDistintoQt(a.nome);
    const QString nomeMostrato = QFontMetricsF(fNome).elidedText(nome, Qt::ElideMiddle, larghezza);
    testo(p, fNome, t.inchiostro, x, centro - 3, nomeMostrato);
    QStringList parti;
    if (e.conCasa && !a.casa.empty()) parti << nomeDistintoQt(a.casa);
    parti << q(Disinstalla::quandoUsata(a.ultimoUso));
    if (!a.versione.empty()) parti << q("versione " + a.versione);
    const QString dettagli = parti.join(QStringLiteral(" · "));
    const QFont fDettagli = carattere(QStringLiteral("Medium"), 12.5);
    const QString dettagliMostrati = QFontMetricsF(fDettagli).elidedText(dettagli, Qt::ElideRight, larghezza);
    testo(p, fDettagli, t.grigio, x, centro + 15, dettagliMostrati);
    segnaTagliato(e, nomeMostrato != nome || dettagliMostrati != dettagli, nome + QLatin1Char('\n') + dettagli);
}

// A row drawn with a text cut short says it whole under the pointer.
void ElencoAppDisegnato::segnaTagliato(const Elemento& e, bool tagliato, const QString& intero) {
    if (tagliato) interiTagliati_[chiave(e)] = intero;
    else interiTagliati_.erase(chiave(e));
}

bool ElencoAppDisegnato::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* aiuto = static_cast<QHelpEvent*>(e);
    QString intero;
    for (const auto& el : elementi_) {
        if (!el.quadro.contains(aiuto->pos())) continue;
        if (const auto t = interiTagliati_.find(chiave(el)); t != interiTagliati_.end()) intero = t->second;
        break;
    }
    mostraSuggerimento(this, aiuto, intero);
    return true;
}

void ElencoAppDisegnato::disegnaTestataGruppo(QPainter& p, const Elemento& e) {
    const Tinte t = tintePer(schemaDi(this));
    const auto& g = *e.gruppo;
    const QRectF r = e.quadro;
    double x = r.left();
    if (g.tutteInsieme) {
        disegnaPunto(p, QPointF(x + latoAreaPallino / 2, r.center().y()), Disinstalla::statoGruppo(g, p_.elenco().sceltaApp()), this);
        x += latoAreaPallino + spazioRiga;
    }
    QString titolo = nomeDistintoQt(*g.titolo);
    if (g.tutteInsieme) titolo += QStringLiteral(" · %1").arg(g.app.size());
    const QFont f = Etichetta::font();
    const double destra = r.right() - rientroDallAnello;
    const double lPeso = cifre(p, carattere(QStringLiteral("Semi"), 12.5), t.grigio, destra, r.center().y() + 4,
                               q(testoByte(g.peso())));
    const QString mostrato = QFontMetricsF(f).elidedText(titolo.toUpper(), Qt::ElideMiddle, std::max(0.0, destra - lPeso - 8 - x));
    testo(p, f, t.grigio, x, r.center().y() + 4, mostrato);
    segnaTagliato(e, mostrato != titolo.toUpper(), titolo);
}

void ElencoAppDisegnato::mouseReleaseEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton || !isEnabled()) return;
    const QPointF punto = evento->position();
    for (const auto& e : elementi_) {
        if (!e.quadro.contains(punto)) continue;
        // A group's header chooses only from its dot.
        if (e.tipo != Tipo::testataGruppo || punto.x() < e.quadro.left() + latoAreaPallino) premi(e);
        return;
    }
}

}  // namespace velto
