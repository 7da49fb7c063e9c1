#pragma once
// The one way a text of the engines (a name, a path, a line that holds them)
// becomes a QString for the window, as the log shows it (see senzaACapo in
// piattaforma/Testo.h): bytes that are not UTF-8 as "\xNN", never U+FFFD,
// controls, direction overrides and zero-width characters as visible escapes,
// so that no name passes itself off as another.
#include <QString>

#include <string_view>

namespace velto {

// A paragraph: its own line breaks (LF) stay.
QString testoQt(std::string_view testo);
// A line shown as one (a row, a caption, a reason that may hold a command to
// copy): line breaks as "⏎".
// Neither is for a name: the names inside the engine's texts are already
// written by nomeSenzaEquivoci, which both leave as they are.
QString nomeQt(std::string_view nome);
// A name or a path alone, on a label, in a sentence of the page or as an
// accessible name: the one escaping of every view (nomeSenzaEquivoci), so
// two different names never show alike and a screen reader reads what the
// label shows.
QString nomeDistintoQt(std::string_view nome);
// What a screen reader hears of a control that acts on one thing of several
// ("Dettagli: fattura.com"): the control's words without a trailing arrow,
// then the thing (already a name of the window, as nomeDistintoQt gives it).
// Without a thing, the words as they are.
QString nomeDiAzioneSu(const QString& azione, const QString& cosa);

}  // namespace velto
