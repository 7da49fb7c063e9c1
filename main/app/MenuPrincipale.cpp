/*
 * Builds the menu bar with its three menus and wires each entry to a small action. The entries
 * either call one of the two callbacks handed in by the caller or act on whatever windows Qt
 * reports at the moment of the click, so nothing here keeps a window pointer. The editing entries
 * are the exception: they carry a title and keys but no action. The menus belong to the bar and
 * the actions to their menus, so deleting the bar takes everything with it.
 */
#include "app/MenuPrincipale.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>

#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "motore/Finestra/TestiFinestra.h"

namespace velto {
namespace {

// Takes any callable that connect() accepts. The action is both sender and context, so the
// connection ends with it; an empty key sequence leaves the entry without a shortcut.
template <typename Azione>
QAction* aggiungi(QMenu* m, const QString& titolo, QKeySequence tasti, Azione azione) {
    QAction* a = m->addAction(titolo);
    if (!tasti.isEmpty()) a->setShortcut(tasti);
    QObject::connect(a, &QAction::triggered, a, azione);
    return a;
}

void menuVelto(QMenuBar* barra, QObject* bersaglio, std::function<void()> impostazioni) {
    QMenu* velto = barra->addMenu(QStringLiteral("Velto"));
    aggiungi(velto, QStringLiteral("Informazioni su Velto"), {}, [] {
        QMessageBox::about(QApplication::activeWindow(), QStringLiteral("Informazioni su Velto"),
                           QStringLiteral("Velto ") + QCoreApplication::applicationVersion());
    });
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Impostazioni…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
             [bersaglio, impostazioni] { if (bersaglio && impostazioni) impostazioni(); });
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Nascondi Velto"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        // Windows are hidden, not closed, so they get no close event and keep their state.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    });
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Esci da Velto"), QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QApplication::quit(); });
}

void menuModifica(QMenuBar* barra) {
    QMenu* modifica = barra->addMenu(QStringLiteral("Modifica"));
    for (const auto& [titolo, tasti] : std::initializer_list<std::pair<QString, QKeySequence>>{
             {QStringLiteral("Annulla"), QKeySequence::Undo},
             {QStringLiteral("Ripeti"), QKeySequence::Redo},
             {QStringLiteral("Taglia"), QKeySequence::Cut},
             {QStringLiteral("Copia"), QKeySequence::Copy},
             {QStringLiteral("Incolla"), QKeySequence::Paste},
             {QStringLiteral("Seleziona tutto"), QKeySequence::SelectAll}}) {
        // The separator is found by title, dividing undo and redo from the clipboard entries.
        // Renaming "Taglia" in the list means renaming it here too.
        if (titolo == QStringLiteral("Taglia")) modifica->addSeparator();
        // Editing keys belong to the focused field (a text to copy, a search
        // field); the menu only names them. As shortcuts of the window they
        // would take Ctrl+C and Ctrl+A from that field and do nothing.
        QAction* a = modifica->addAction(titolo);
        a->setShortcut(tasti);
        a->setShortcutContext(Qt::WidgetShortcut);
    }
}

void menuFinestra(QMenuBar* barra, std::function<void()> pannello) {
    QMenu* finestra = barra->addMenu(QStringLiteral("Finestra"));
    // The callback may be empty, as it is by default in the header; the entry is then still shown
    // and choosing it does nothing.
    aggiungi(finestra, QString::fromUtf8(indicePannello), tastiAprePannello(),
             [pannello] { if (pannello) pannello(); });
    finestra->addSeparator();
    aggiungi(finestra, QStringLiteral("Chiudi"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        // activeWindow() is null when no window of this application has the focus, hence the test
        // here and in the next entry.
        if (QWidget* w = QApplication::activeWindow()) w->close();
    });
    aggiungi(finestra, QStringLiteral("Riduci"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = QApplication::activeWindow()) w->showMinimized();
    });
    aggiungi(finestra, QStringLiteral("Ingrandisci"), {}, [] {
        // The cast gives null both for no active window and for one of another class, such as a
        // message box, and the entry then does nothing.
        if (auto* f = qobject_cast<FinestraSagomata*>(QApplication::activeWindow())) f->ingrandisci();
    });
    finestra->addSeparator();
    aggiungi(finestra, QStringLiteral("Porta tutto in primo piano"), {}, [] {
        // Hidden windows are skipped, so this does not bring back what "Nascondi Velto" has put
        // away.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->raise();
    });
}

}  // namespace

QMenuBar* menuPrincipale(QObject* bersaglio, std::function<void()> impostazioni, std::function<void()> pannello) {
    // Created without a parent: the caller must place it or own it.
    auto* barra = new QMenuBar;
    menuVelto(barra, bersaglio, std::move(impostazioni));
    menuModifica(barra);
    menuFinestra(barra, std::move(pannello));
    return barra;
}

}  // namespace velto
