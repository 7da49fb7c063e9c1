/*
 * Two independent look-ups that keep no state and return nothing as soon as a step gives no
 * answer: one goes from a bundle's Info.plist to its executable on disk, the other from an
 * extension's identifier to its list entry and arrival level.
 */
#include "motore/Sentinella/TabelleSicurezza.h"

#include <filesystem>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

std::optional<std::string> eseguibileDellApp(const std::string& pacchetto, std::optional<PlistIllegibile>* motivo) {
    const auto info = leggiPlist(pacchetto + "/Contents/Info.plist", motivo);
    const auto* dizionario = info ? std::get_if<MappaImpostazioni>(&info->valore) : nullptr;
    if (!dizionario) return std::nullopt;
    const auto it = dizionario->find("CFBundleExecutable");
    const auto* nome = it != dizionario->end() ? std::get_if<std::string>(&it->second.valore) : nullptr;
    // A NUL inside the name would cut the path short in system calls, so the file tested would not
    // be the one the returned string spells.
    if (!nome || nome->empty() || *nome == "." || *nome == ".." || nome->find('/') != std::string::npos ||
        nome->find('\0') != std::string::npos)
        return std::nullopt;
    const std::string candidato = pacchetto + "/Contents/MacOS/" + *nome;
    std::error_code e;
    // The link itself is tested, not its target, so a dangling link still counts as present.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidato, e))) return std::nullopt;
    return candidato;
}

std::optional<VoceListaNera> cercaNellaListaNera(const std::string& identificatore,
                                                 const std::optional<ListaEstensioniMalevole>& lista) {
    if (identificatore.size() != 32) return std::nullopt;
    // Loaded only when the caller passes no list; an empty list passed in is used as it is. This
    // local must outlive the reference and iterator below.
    const ListaEstensioniMalevole letta = lista ? ListaEstensioniMalevole{} : estensioniMalevole();
    const ListaEstensioniMalevole& usata = lista ? *lista : letta;
    const auto it = usata.find(identificatore);
    if (it == usata.end()) return std::nullopt;
    const auto livello = RegoleAggiornate::livelloCategoria(it->second.first);
    if (!livello) return std::nullopt;
    // A category with any level other than pericoloso becomes sospetto.
    return VoceListaNera{it->second.first, it->second.second,
                         *livello == RegoleAggiornate::LivelloCategoria::pericoloso ? EsitoArrivo::Livello::pericoloso
                                                                                    : EsitoArrivo::Livello::sospetto};
}

}  // namespace velto
