#pragma once
// Where the features hand the main window their pages and modals. A page that
// no feature has registered is the empty page; the helper card is the shell's.
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "motore/Finestra/VoceIndice.h"

namespace velto {

struct FabbricaPagine {
    using Costruttore = std::function<QWidget*(bool apparso)>;
    std::map<VoceIndice, Costruttore> pagine;
    std::map<std::string, Costruttore> modali;   // "chiudi", "libera", "claude" (and "aiutante" to replace the card)

    static FabbricaPagine& condivisa();

    QWidget* pagina(VoceIndice v, bool apparso) const;
    QWidget* modale(const std::string& nome) const;
};

}  // namespace velto
