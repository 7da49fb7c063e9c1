#pragma once
// Where the features hand the main window their pages and modals. What no
// feature has registered is the shell's to stand in for (the empty page, the
// helper card): the factory then answers nothing.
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

    // Null when no builder is registered or the builder gives none.
    QWidget* pagina(VoceIndice v, bool apparso) const;
    QWidget* modale(const std::string& nome) const;
};

}  // namespace velto
