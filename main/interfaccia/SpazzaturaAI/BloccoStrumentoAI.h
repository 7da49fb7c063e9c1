#pragma once
// One tool of the "Spazzatura AI" list: its header with the tool's tick, icon,
// name, summary and ticked size; its items as rows that tick and unfold; the
// folded groups of the items in use and of what is never touched; and, for
// Claude, the box that leads to lightening the chats.
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "interfaccia/Puntini/Tinte.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto {

struct ContestoBlocco {
    const std::set<std::string>& scelte;
    const std::set<std::string>& dettagli;     // unfolded rows and groups
    const std::set<std::string>& appAperte;    // lowercased names of the running apps
    std::string casa;
    Tinte tinte;
    bool scuro = false;
    // The ticks of a whole tool and of one item (the callbacks outlive the
    // context: the rows keep copies of them).
    std::function<void(const StrumentoAI&)> scegliTutto;
    std::function<void(const VoceSpazio&)> scegliUna;
    std::function<void(const std::string&)> apriChiudi;     // folds or unfolds a key
    std::function<void()> apriClaude;                       // the Claude chats panel; none: no Claude box
    // Each tool's chosen figure by its id, rounded with the others' so that they
    // add up, as printed, to the figure of «Togli»; a tool not in it is written alone.
    std::map<std::string, std::string> sceltiStampati = {};
};

// What the tools have chosen, counted by the figure of «Togli» over them.
inline const QString listaSceltiAI = QStringLiteral("scelto dell'AI");

QWidget* bloccoStrumento(const StrumentoAI& strumento, const ContestoBlocco& c);

// The icon of the installed app with this identifier (its desktop entry's icon
// through the icon theme, else the icon a bundle of that identifier holds when
// Qt reads it); a null image when none. Looked up once per identifier.
QImage iconaDellApp(const std::string& bundle);

}  // namespace velto
