#include "interfaccia/Puntini/Accessibili.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace velto {
namespace {

// What each marked view asked for; the factory reads it when the tree first meets the view.
struct Segno {
    std::vector<ElementoDisegnato> elementi;
    std::function<Qt::CheckState()> casella;
    std::function<void()> inverti;
    std::function<void()> premi;
    bool testo = false;
    bool domanda = false;   // a card that asks the person something
    std::shared_ptr<Regolazione> regolazione;
    std::function<bool()> aperto;   // a press opens and closes what it heads
    std::function<bool()> opzione;  // one of several choices, chosen or not
};

QHash<const QObject*, Segno>& segni() {
    static QHash<const QObject*, Segno> s;
    return s;
}

class VistaConElementi;

// Whether `t` holds a word or a figure, not only glyphs (an arrow, a dot).
bool haParole(const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The words `f` says of itself: its accessible name, else a label's text as
// the label draws it (markup only where it is set to read markup).
QString testoProprio(const QWidget* f) {
    QString t = f->accessibleName();
    if (const auto* l = qobject_cast<const QLabel*>(f); l && t.isEmpty()) {
        t = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
            t = QTextDocumentFragment::fromHtml(t).toPlainText();
    }
    return t.simplified();
}

// The words `w` shows, in reading order: the texts of its shown labels and
// drawn texts (a view's accessible name), leaving out glyphs and the controls inside it, which have names of their own.
QStringList testiMostratiIn(const QWidget* w) {
    std::vector<std::pair<QRect, QString>> testi;
    const std::function<void(const QWidget*)> raccogli = [&](const QWidget* v) {
        for (const QObject* o : v->children()) {
            const auto* f = qobject_cast<const QWidget*>(o);
            if (!f || f->isWindow() || f->isHidden()) continue;
            if (f->focusPolicy() & Qt::TabFocus) continue;   // a control: it says its own name
            const QString t = testoProprio(f);
            if (haParole(t)) testi.emplace_back(QRect(f->mapTo(w, QPoint(0, 0)), f->size()), t);
            else raccogli(f);
        }
    };
    raccogli(w);
    // Line by line (texts whose heights overlap share a line, whatever their
    // sizes), each line from the left.
    std::stable_sort(testi.begin(), testi.end(), [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
    std::vector<int> riga(testi.size());
    for (std::size_t i = 0, fondo = 0; i < testi.size(); ++i) {
        const bool nuova = i == 0 || testi[i].first.top() >= testi[fondo].first.bottom();
        riga[i] = i == 0 ? 0 : riga[i - 1] + (nuova ? 1 : 0);
        if (nuova || testi[i].first.bottom() > testi[fondo].first.bottom()) fondo = i;
    }
    std::vector<std::size_t> ordine(testi.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
        return riga[a] != riga[b] ? riga[a] < riga[b] : testi[a].first.left() < testi[b].first.left();
    });
    QStringList parti;
    for (const std::size_t i : ordine)
        if (!parti.contains(testi[i].second)) parti << testi[i].second;
    return parti;
}

// A text that ends its sentence is followed by a blank, never by a comma ("lavorarci., 22,1 MB").
QString nomeDaiTestiMostrati(const QWidget* w) {
    QString nome;
    for (const QString& t : testiMostratiIn(w)) {
        if (!nome.isEmpty()) nome += QStringView(u".!?:;\u2026").contains(nome.back()) ? QStringLiteral(" ") : QStringLiteral(", ");
        nome += t;
    }
    return nome;
}

// One drawn control: an element with no widget of its own, whose parent is the view.
class ElementoAccessibile final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementoAccessibile(QWidget* vista, int indice) : vista_(vista), indice_(indice) {}

    bool isValid() const override { return vista_ && segni().contains(vista_) && indice_ < int(elementi().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return vista_ ? vista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(vista_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Description) return descrittoAllArrivo() ? vista_->accessibleDescription() : QString();
        return t == QAccessible::Name && e().nome ? e().nome() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || !e().rettangolo) return {};
        const QRect r = e().rettangolo();
        return QRect(vista_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return isValid() ? e().ruolo : QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !vista_->isVisible();
        s.disabled = !vista_->isEnabled() || (e().premibile && !e().premibile());
        if (e().aFuoco) {
            s.focusable = true;
            s.focused = vista_->hasFocus() && e().aFuoco();
        }
        if (e().scelto) {
            const bool scelto = e().scelto();
            if (e().ruolo == QAccessible::PageTab || e().ruolo == QAccessible::ListItem) {
                s.selectable = true;
                s.selected = scelto;
            }
            // A row chosen by its tick is checked as well: what the desktop's
            // bridge tells a screen reader of a change is whether it is checked.
            if (e().ruolo != QAccessible::PageTab) {
                s.checkable = true;
                s.checked = scelto;
            }
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !e().premi) return {};
        if (e().ruolo == QAccessible::CheckBox) return {pressAction(), toggleAction()};
        return {pressAction()};
    }
    void doAction(const QString& azione) override {
        if (!actionNames().contains(azione) || state().disabled) return;
        const std::function<void()> premi = e().premi;   // a press may rebuild and drop the view
        premi();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The view opened on this control: the words it was handed the keyboard with are its.
    bool descrittoAllArrivo() const {
        if (!vista_->property(proprietaDescrittoAllArrivo).toBool()) return false;
        const QVariant primo = vista_->property(proprietaElementoDescritto);
        return primo.isValid() ? primo.toInt() == indice_ : bool(e().aFuoco) && e().aFuoco() && vista_->hasFocus();
    }
    const std::vector<ElementoDisegnato>& elementi() const { return segni()[vista_].elementi; }
    const ElementoDisegnato& e() const { return elementi()[std::size_t(indice_)]; }

    QPointer<QWidget> vista_;
    int indice_;
};

// A view with drawn controls: its child widgets, then one element per control.
class VistaConElementi final : public QAccessibleWidget {
public:
    explicit VistaConElementi(QWidget* w) : QAccessibleWidget(w, ruoloDi(w)) {}
    ~VistaConElementi() override {
        for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + quanti(); }
    QAccessibleInterface* child(int i) const override {
        const int widget = QAccessibleWidget::childCount();
        if (i < widget) return QAccessibleWidget::child(i);
        return elemento(i - widget);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (int i = 0; i < quanti(); ++i)
            if (i < int(ids_.size()) && QAccessible::accessibleInterface(ids_[std::size_t(i)]) == c)
                return QAccessibleWidget::childCount() + i;
        return QAccessibleWidget::indexOfChild(c);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < quanti(); ++i)
            if (QAccessibleInterface* e = elemento(i); e && e->rect().contains(x, y)) return e;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    static QAccessible::Role ruoloDi(QWidget* w) {
        return qobject_cast<QAbstractButton*>(w) ? QAccessible::Button : QAccessible::Grouping;
    }
    int quanti() const { return int(segni().value(object()).elementi.size()); }
    QAccessibleInterface* elemento(int i) const {
        if (i < 0 || i >= quanti()) return nullptr;
        while (int(ids_.size()) <= i) {
            auto* e = new ElementoAccessibile(widget(), int(ids_.size()));
            ids_.push_back(QAccessible::registerAccessibleInterface(e));
        }
        return QAccessible::accessibleInterface(ids_[std::size_t(i)]);
    }

    mutable std::vector<QAccessible::Id> ids_;
};

// A drawn switch or tick: a check box that a press toggles.
class CasellaAccessibile final : public QAccessibleWidget {
public:
    explicit CasellaAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::CheckBox) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        const Segno& segno = segni()[object()];
        const Qt::CheckState stato = segno.casella ? segno.casella() : Qt::Unchecked;
        s.checked = stato == Qt::Checked;
        s.checkStateMixed = stato == Qt::PartiallyChecked;
        return s;
    }
    QStringList actionNames() const override {
        if (!segni()[object()].inverti) return {};
        return {pressAction(), toggleAction()};
    }
    void doAction(const QString& azione) override {
        if (!actionNames().contains(azione) || !widget()->isEnabled()) return;
        const std::function<void()> inverti = segni()[object()].inverti;   // may rebuild and drop the widget
        inverti();
    }
};

// A widget pressed by a click: a button with the press action, named by its
// own name or else by the words it shows; one that opens what it heads says
// whether that is open.
class PremibileAccessibile final : public QAccessibleWidget {
public:
    explicit PremibileAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        const QString proprio = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !proprio.isEmpty()) return proprio;
        return nomeDaiTestiMostrati(widget());
    }
    // Only the frame a click reaches round a control of its own (a tick's
    // tappable square): that control is what a screen reader names and
    // presses, and the frame is no second, nameless button beside it.
    QAccessible::Role role() const override { return cornice() ? QAccessible::Grouping : QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (const std::function<bool()>& aperto = segni()[object()].aperto) {
            s.expandable = true;
            s.expanded = aperto();
            s.collapsed = !s.expanded;
        }
        return s;
    }
    QStringList actionNames() const override {
        if (cornice()) return {};
        return {pressAction()};
    }
    void doAction(const QString& azione) override {
        if (azione != pressAction() || !widget()->isEnabled() || cornice()) return;
        const std::function<void()> premi = segni()[object()].premi;   // may rebuild and drop the widget
        premi();
    }

private:
    bool cornice() const {
        if (haParole(QAccessibleWidget::text(QAccessible::Name)) || haParole(nomeDaiTestiMostrati(widget()))) return false;
        const QList<QWidget*> dentro = widget()->findChildren<QWidget*>();
        return std::any_of(dentro.begin(), dentro.end(), [](const QWidget* c) { return c->focusPolicy() & Qt::TabFocus; });
    }
};

// One of several choices that exclude each other: a radio button that says
// whether it is the chosen one; a press chooses it, as a click does.
class OpzioneAccessibile final : public QAccessibleWidget {
public:
    explicit OpzioneAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        const std::function<bool()>& scelta = segni()[object()].opzione;
        s.checked = scelta && scelta();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& azione) override {
        if (azione != pressAction() || !widget()->isEnabled()) return;
        if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->click();
    }
};

// A drawn text: what it says is its name.
class TestoAccessibile final : public QAccessibleWidget {
public:
    explicit TestoAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
};

// A card that asks: a dialog, named by its question, which a screen reader
// says as the keyboard enters it, before the button it lands on.
class DomandaAccessibile final : public QAccessibleWidget {
public:
    explicit DomandaAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
};

// A level set by a row of dots: a slider with its value and the adjust actions.
class RegolabileAccessibile final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit RegolabileAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::Slider) {}
    int childCount() const override { return 0; }   // the dots are the drawing, not elements
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return r() && r()->testoValore ? r()->testoValore() : QString();
        if (t == QAccessible::Description) return {};
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return r() ? r()->valore() : 0; }
    void setCurrentValue(const QVariant& v) override {
        if (r() && widget()->isEnabled()) r()->imposta(std::clamp(v.toInt(), 0, 100));
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return r() ? r()->passo : 1; }
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& azione) override {
        if (!r() || !widget()->isEnabled()) return;
        if (azione == increaseAction()) r()->aumenta();
        else if (azione == decreaseAction()) r()->diminuisce();
    }

private:
    std::shared_ptr<Regolazione> r() const { return segni().value(object()).regolazione; }
};

QAccessibleInterface* fabbrica(const QString&, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !segni().contains(w)) return nullptr;
    const Segno& s = segni()[w];
    if (s.regolazione) return new RegolabileAccessibile(w);
    if (s.casella) return new CasellaAccessibile(w);
    if (s.opzione) return new OpzioneAccessibile(w);
    if (s.testo) return new TestoAccessibile(w);
    if (s.domanda) return new DomandaAccessibile(w);
    if (s.premi) return new PremibileAccessibile(w);
    return new VistaConElementi(w);
}

Segno& segnoPer(QWidget* w) {
    static const bool installata = [] {
        QAccessible::installFactory(fabbrica);
        return true;
    }();
    (void)installata;
    if (!segni().contains(w)) QObject::connect(w, &QObject::destroyed, [w] { segni().remove(w); });
    return segni()[w];
}

}  // namespace

void mostraElementiDisegnati(QWidget* vista, std::vector<ElementoDisegnato> elementi) {
    segnoPer(vista).elementi = std::move(elementi);
}

namespace {

// The drawn control `indice` of `vista` on the tree, whether or not a screen reader listens.
QAccessibleInterface* elementoSulLAlbero(QWidget* vista, int indice) {
    QAccessibleInterface* v = QAccessible::queryAccessibleInterface(vista);
    const int disegnati = int(segni().value(vista).elementi.size());
    if (!v || indice < 0 || indice >= disegnati) return nullptr;
    return v->child(v->childCount() - disegnati + indice);
}

// The same, only while a screen reader listens: no tree is built for nobody.
QAccessibleInterface* elementoDisegnato(QWidget* vista, int indice) {
    return QAccessible::isActive() ? elementoSulLAlbero(vista, indice) : nullptr;
}

}  // namespace

std::function<void(QWidget* vista, int indice, const QString& nome)> fuocoElementoAnnunciato;

namespace {

QPointer<QWidget>& diRitorno() {
    static QPointer<QWidget> w;
    return w;
}

// The last word asked for each view whose drawn control has yet to be told.
QHash<const QWidget*, quint64>& annunciInAttesa() {
    static QHash<const QWidget*, quint64> turni;
    return turni;
}

}  // namespace

void annunciaFuocoElemento(QWidget* vista, int indice) {
    // The words the view was handed the keyboard with belong to its first control told, not the next the arrows reach.
    if (vista->property(proprietaDescrittoAllArrivo).toBool()) {
        const QVariant primo = vista->property(proprietaElementoDescritto);
        if (!primo.isValid()) {
            vista->setProperty(proprietaElementoDescritto, indice);
        } else if (primo.toInt() != indice) {
            vista->setProperty(proprietaDescrittoAllArrivo, false);
            vista->setProperty(proprietaElementoDescritto, QVariant());
            vista->setAccessibleDescription({});
        }
    }
    if (vista == diRitorno()) return;   // the keyboard only came back to the control a screen reader is on
    const bool conLaTastiera = vista->hasFocus();
    if (conLaTastiera) taciIlProssimoFuocoDi(vista);
    // One word per view: a newer one for the same view, asked before this is said, takes its place.
    const quint64 turno = ++annunciInAttesa()[vista];
    const auto dillo = [vista, indice, conLaTastiera, turno] {
        if (annunciInAttesa().value(vista) != turno) return;
        annunciInAttesa().remove(vista);
        if ((conLaTastiera && !vista->hasFocus()) || !vista->isVisible()) return;
        if (QAccessibleInterface* e = elementoDisegnato(vista, indice)) {
            QAccessibleEvent evento(e, QAccessible::Focus);
            QAccessible::updateAccessibility(&evento);
        }
        if (fuocoElementoAnnunciato)
            if (QAccessibleInterface* e = elementoSulLAlbero(vista, indice))
                fuocoElementoAnnunciato(vista, indice, e->text(QAccessible::Name));
    };
    // Said once the key's work is done: a choice that rebuilds its page (a
    // tab that opens another list) takes the old view away meanwhile, and a
    // word said at once would name a control already gone by the time the
    // screen reader reads it. The view that then holds the keyboard says its own.
    QMetaObject::invokeMethod(vista, dillo, Qt::QueuedConnection);
}

namespace {

// The words on their way to a screen reader pass through here while one is to
// be left out; every other word goes on to the handler there was before.
QPointer<QWidget>& daTacere() {
    static QPointer<QWidget> w;
    return w;
}
QAccessible::UpdateHandler gestorePrima = nullptr;
bool filtroMesso = false;
bool fineDelTurnoInCoda = false;

void togliFiltro() {
    if (!filtroMesso) return;
    filtroMesso = false;
    QAccessible::installUpdateHandler(gestorePrima);
}

void filtraFuoco(QAccessibleEvent* e) {
    if (e->type() == QAccessible::Focus && e->child() < 0 && !fuocoDaDire(e->object())) return;
    // Any other word goes on as it came, and the filter waits on.
    QAccessible::installUpdateHandler(gestorePrima);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(filtraFuoco);
}

}  // namespace

bool fuocoDaDire(const QObject* o) {
    if (!daTacere() || o != daTacere().data()) return true;
    daTacere() = nullptr;
    togliFiltro();
    return false;
}

void taciIlProssimoFuocoDi(QWidget* w) {
    if (!w) return;
    // Kept whether or not a screen reader listens: what would be held back is
    // the same, and a test hears it through fuocoDaDire.
    daTacere() = w;
    if (QAccessible::isActive() && !filtroMesso) {
        gestorePrima = QAccessible::installUpdateHandler(filtraFuoco);
        filtroMesso = true;
    }
    if (fineDelTurnoInCoda) return;
    fineDelTurnoInCoda = true;
    // Nothing came this turn: nothing more is held back, and the filter goes.
    QMetaObject::invokeMethod(qApp, [] {
        fineDelTurnoInCoda = false;
        daTacere() = nullptr;
        togliFiltro();
    }, Qt::QueuedConnection);
}

bool fuocoTaciuto(const QObject* w) { return w && daTacere() && daTacere().data() == w; }

namespace {

// How long the keyboard rests on a task's progress before a screen reader hears it.
constexpr int attimoDiFuoco = 300;

QPointer<QWidget>& inAttesaDiDirsi() {
    static QPointer<QWidget> w;
    return w;
}

}  // namespace

void dopoUnAttimoDiFuoco(QWidget* w) {
    if (!w || fuocoTaciuto(w)) return;   // a handover kept silent on purpose stays silent
    taciIlProssimoFuocoDi(w);
    inAttesaDiDirsi() = w;
    // A move of the keyboard to another control meanwhile, even back to `w`
    // then, was heard on its own. Taken off and handed back in silence (the
    // progress kept through its next step), it is still on `w`.
    const auto cambio = std::make_shared<QMetaObject::Connection>();
    *cambio = QObject::connect(qApp, &QApplication::focusChanged, w, [w, cambio](QWidget*, QWidget* ora) {
        if (!ora || (ora == w && inAttesaDiDirsi() == w)) return;
        if (inAttesaDiDirsi() == w) inAttesaDiDirsi() = nullptr;
        QObject::disconnect(*cambio);
    });
    QTimer::singleShot(attimoDiFuoco, w, [w, cambio] {
        QObject::disconnect(*cambio);
        if (inAttesaDiDirsi() != w || QApplication::focusWidget() != w) return;
        inAttesaDiDirsi() = nullptr;
        if (QAccessible::isActive()) {
            QAccessibleEvent evento(w, QAccessible::Focus);
            QAccessible::updateAccessibility(&evento);
        }
        if (fuocoElementoAnnunciato)
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
                fuocoElementoAnnunciato(w, -1, i->text(QAccessible::Name));
    });
}

bool fuocoNonAncoraDetto(const QWidget* w) { return w && inAttesaDiDirsi() == w; }

void ridaiFuocoInSilenzio(QWidget* w) {
    if (!w) return;
    taciIlProssimoFuocoDi(w);
    diRitorno() = w;
    w->setFocus(Qt::OtherFocusReason);
    diRitorno() = nullptr;
}

QString righeInUnaFrase(const QStringList& righe) {
    QString frase;
    for (const QString& r : righe) {
        if (!frase.isEmpty()) frase += QStringLiteral(".!?…:").contains(frase.back()) ? QStringLiteral(" ") : QStringLiteral(". ");
        frase += r;
    }
    return frase;
}

QStringList paroleMostrateIn(const QWidget* dentro) {
    if (!dentro->isVisible()) return {};
    if (const QString proprio = testoProprio(dentro); haParole(proprio)) return {proprio};
    return testiMostratiIn(dentro);
}

void togliFuocoInSilenzio(QWidget* w) {
    if (!w) return;
    if (w->hasFocus()) taciIlProssimoFuocoDi(w);
    w->clearFocus();
}

std::function<void(const QString& nome, QAccessible::State cambiato)> statoElementoAnnunciato;

void annunciaStatoElemento(QWidget* vista, int indice, QAccessible::State cambiato) {
    if (QAccessibleInterface* e = elementoDisegnato(vista, indice)) {
        QAccessibleStateChangeEvent evento(e, cambiato);
        QAccessible::updateAccessibility(&evento);
        // A screen reader reads a list item that holds the keyboard by its
        // name alone, and says nothing of its tick changing: that it is now
        // chosen or not is told as the item's selection, which it does speak.
        if (cambiato.checked && e->role() == QAccessible::ListItem) {
            QAccessibleEvent scelta(e, QAccessible::Selection);
            QAccessible::updateAccessibility(&scelta);
        }
    }
    if (statoElementoAnnunciato)
        if (QAccessibleInterface* e = elementoSulLAlbero(vista, indice)) statoElementoAnnunciato(e->text(QAccessible::Name), cambiato);
}

void segnaInterruttore(QWidget* tasto, std::function<bool()> acceso) {
    segnaCasella(tasto, [acceso = std::move(acceso)] { return acceso() ? Qt::Checked : Qt::Unchecked; },
                 [tasto] {
                     if (auto* b = qobject_cast<QAbstractButton*>(tasto)) b->click();
                 });
}

void segnaCasella(QWidget* casella, std::function<Qt::CheckState()> stato, std::function<void()> inverti) {
    Segno& s = segnoPer(casella);
    s.casella = std::move(stato);
    s.inverti = std::move(inverti);
}

void segnaPremibile(QWidget* vista, std::function<void()> premi) { segnoPer(vista).premi = std::move(premi); }

void segnaTesto(QWidget* vista) { segnoPer(vista).testo = true; }

void segnaDomanda(QWidget* carta, const QString& domanda, const QString& spiegazione) {
    segnoPer(carta).domanda = true;
    carta->setAccessibleName(domanda);
    carta->setAccessibleDescription(spiegazione);
}

void segnaEspandibile(QWidget* vista, std::function<bool()> aperto) { segnoPer(vista).aperto = std::move(aperto); }

void segnaOpzione(QAbstractButton* tasto, std::function<bool()> scelta) { segnoPer(tasto).opzione = std::move(scelta); }

void annunciaScelta(QWidget* vista) {
    QAccessible::State cambiato;
    cambiato.checked = true;
    QAccessibleStateChangeEvent evento(vista, cambiato);
    QAccessible::updateAccessibility(&evento);
}

std::function<void(QWidget*)> esitoAnnunciato;

void annunciaEsito(QWidget* riga) {
    QAccessibleEvent evento(riga, QAccessible::Alert);
    QAccessible::updateAccessibility(&evento);
    if (esitoAnnunciato) esitoAnnunciato(riga);
}

void segnaRegolabile(QWidget* vista, Regolazione r) {
    segnoPer(vista).regolazione = std::make_shared<Regolazione>(std::move(r));
}

}  // namespace velto
