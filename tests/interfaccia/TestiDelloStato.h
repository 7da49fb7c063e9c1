#pragma once
// What a state of a view says, read as the person and the screen reader meet
// it: every shown label reads its text as plain text (a name that looks like
// markup keeps its characters), unless it is one of the few texts Velto writes
// whole as markup; no drawn text, label, tooltip or accessible name holds a
// word that cannot be true on Linux (prova::paroleNonVere) nor a byte figure
// the one byte formatter never writes (prova::cifreFuoriFormato) nor punctuation
// that reads wrong (prova::punteggiaturaStorta), nor does a
// line of the log written meanwhile; no text is cut by its view without a "…";
// and no text names one of the home's apps otherwise than every view does.
#include <QWidget>

#include <string>
#include <vector>

namespace velto::prova {

// The shown labels of `radice` that would read their text as markup, each as
// "«text» (format)".
std::vector<std::string> etichetteConMarcatura(QWidget& radice);

// Each text of `radice` that holds a word of that list or such a figure, as "«text»: what".
std::vector<std::string> testiNonVeri(QWidget& radice);

// Each text of `radice` that names one of the home's apps otherwise than
// every view does (by its AppImage file's name while its entry names it, or by
// a name it shares with another app without what tells them apart), as "«text»: what".
std::vector<std::string> nomiDiAppSbagliati(QWidget& radice);

// The lines of the log (the fixture's Registro.md) that hold such a word or figure, as "«line»: what".
std::vector<std::string> righeNonVereDelRegistro();

// All of it read on `vista` and the log, each fault a test failure naming the page and the state.
void controllaTestiDelloStato(QWidget& vista, const std::string& pagina, const std::string& stato);

}  // namespace velto::prova
