#pragma once
// A text label in the kit's face whose colour is taken from the palette at
// each paint, so it follows the light and dark schemes without being rebuilt.
// Its text is plain text, whatever it holds: a name is never read as markup.
#include <QLabel>

#include <functional>
#include <utility>

#include "motore/Puntini/Colore.h"

namespace velto {

class TestoTinto final : public QLabel {
    Q_OBJECT
public:
    using Tinta = std::function<Colore(const Inchiostri&)>;
    TestoTinto(const QString& testo, const QFont& carattere, Tinta colore, bool aCapo = false,
               QWidget* genitore = nullptr);
    void impostaColore(Tinta colore);
    // A text the person may need to copy (a command to paste in the Terminal):
    // the mouse and the keyboard select it, Tab and Shift+Tab reach it with its
    // ring and select what a copy is for, Ctrl+C copies that: the command alone
    // when the text gives one, else the whole text. A stretch chosen by hand is
    // what Ctrl+C copies while it is chosen.
    void rendiCopiabile();
    // What a copy of the text is for, as where it starts and how long it is:
    // the command the text ends with, or the whole text when it gives none.
    std::pair<int, int> daCopiare() const;
    // A text that tells how a running task goes (its step, its count): a Tab
    // stop with its ring while it is shown, so the keyboard has a place on the
    // page while the button that started the task waits.
    void rendiRaggiungibile();
    // The words that tell how a task ended: a Tab stop with its ring, where
    // the keyboard that waited on the task goes first when it ends.
    void rendiParoleDellaFine();

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void disegnaTesto(QPaintEvent* e);
    Tinta colore_;
};

// The palette colours texts most often take.
inline Colore tintaInchiostro(const Inchiostri& k) { return k.inchiostro; }
inline Colore tintaGrigio(const Inchiostri& k) { return k.grigio; }
inline Colore tintaVerde(const Inchiostri& k) { return k.verde; }
inline Colore tintaSegnale(const Inchiostri& k) { return k.segnale; }

}  // namespace velto
