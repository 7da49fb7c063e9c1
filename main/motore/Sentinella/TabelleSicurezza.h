#pragma once
// Small tables and look-ups the arrival checks share with the antivirus and
// the service inventory: the owner's own tool apps, an app bundle's main
// executable, and an extension's place in the list of malicious ones.
#include <optional>
#include <string>

#include "motore/Antivirus/EstensioniBrowser.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "piattaforma/PlistIllegibile.h"

namespace velto {

// The main executable that the bundle's Info.plist names, when a file exists
// there. Only a plain file name is accepted: a name with a "/" (or "." or
// "..") would lead outside the bundle. When the Info.plist gives no value
// and `motivo` is given, it receives why.
std::optional<std::string> eseguibileDellApp(const std::string& pacchetto,
                                             std::optional<PlistIllegibile>* motivo = nullptr);

struct VoceListaNera {
    std::string categoria;
    std::string nome;
    EsitoArrivo::Livello livello;
};
// The listed extension with its level; nothing for an identifier that is not
// 32 characters long, is not listed, or is of a category without a level.
std::optional<VoceListaNera> cercaNellaListaNera(const std::string& identificatore,
                                                 const std::optional<ListaEstensioniMalevole>& lista = std::nullopt);

}  // namespace velto
