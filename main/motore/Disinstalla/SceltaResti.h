#pragma once
// The leftovers step's choice: what the search found for the chosen apps,
// which apps and which leftovers are ticked, and which folds are open.
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/CampoDisinstalla.h"
#include "motore/Disinstalla/Resto.h"

namespace velto {

class SceltaResti {
public:
    explicit SceltaResti(AvvisaCampo avvisa = {}) : avvisa_(std::move(avvisa)) {}

    const std::vector<Disinstallazione>& trovate() const { return trovate_; }
    const std::set<std::string>& togliApp() const { return togliApp_; }
    const std::set<std::string>& resti() const { return resti_; }
    const std::set<std::string>& tendine() const { return tendine_; }
    // Move on with what the search found, and with the ticks and the open folds.
    const VersioneModello& versioneTrovate() const { return versioneTrovate_; }
    const VersioneModello& versioneScelte() const { return versioneScelte_; }
    bool nienteScelto() const { return togliApp_.empty() && resti_.empty(); }

    void impostaTogliApp(std::set<std::string> s);
    void impostaResti(std::set<std::string> s);
    void impostaTendine(std::set<std::string> s);

    // A fresh search's result: the apps in `togliApp` ticked, the leftovers
    // ticked by default, and a lone app unfolded.
    void accogli(std::vector<Disinstallazione> trovate, std::set<std::string> togliApp);
    void svuota();

    // One path in or out of a set, as a click on a row does.
    static std::set<std::string> inverti(std::set<std::string> insieme, const std::string& chiave);
    // The leftovers ticked by default: every one that is not personal, not
    // matched by name alone and not used by another app, in order.
    static std::set<std::string> sceltaPredefinita(const std::vector<Disinstallazione>& elenco);

private:
    AvvisaCampo avvisa_;
    VersioneModello versioneTrovate_;
    VersioneModello versioneScelte_;
    std::vector<Disinstallazione> trovate_;
    std::set<std::string> togliApp_;
    std::set<std::string> resti_;
    std::set<std::string> tendine_;
};

}  // namespace velto
