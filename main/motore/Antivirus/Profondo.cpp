/*
 * Runs the deep checks of a whole-disk scan in two phases joined by the members sigilli_ and
 * disco_. fileDelDisco fills both and gives back the paths to examine; raccogliControlli later
 * turns what is left in them into rows and adds those that come from the system read. The calls
 * therefore go avviaLettura, fileDelDisco, raccogliControlli, and programmiTrovati has nothing to
 * give before the walk.
 */
#include "motore/Antivirus/Profondo.h"

#include "motore/Antivirus/RigheProfonde.h"
#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/Luoghi.h"

namespace velto {

Profondo::Profondo(bool svelta, std::function<bool()> ferma, LetturaSistema lettura, VerificaSigillo sigillo)
    : svelta_(svelta), ferma_(std::move(ferma)), casa_(luoghi().casa.string()),
      lettura_(std::make_shared<LetturaProfonda>(std::move(lettura))), sigillo_(std::move(sigillo)) {}

void Profondo::avviaLettura() { lettura_->avvia(); }

void Profondo::fermaLettura() { lettura_->ferma(); }

std::vector<std::string> Profondo::fileDelDisco(const AvanzamentoScansione& avanzamento) {
    sigilli_ = controllaSigilli(casa_, sigillo_, svelta_, ferma_, avanzamento);
    // A stop during the seal check must not start the long walk; disco_ then stays as it was.
    if (ferma_()) return {};
    disco_ = percorriDiscoIntero(casa_, sigilli_.sigillate, ferma_, avanzamento);
    // The list moves out; the report needs only the figures and the programs found.
    return std::move(disco_.daEsaminare);
}

const std::vector<std::string>& Profondo::programmiTrovati() const { return disco_.programmiTrovati; }

std::vector<ControlloMac> Profondo::raccogliControlli(const AvanzamentoScansione& avanzamento,
                                                      const ControlliDellaScansione& controlli) {
    std::vector<ControlloMac> righe = righeDeiSigilli(sigilli_);
    for (auto&& r : righeDelDisco(disco_)) righe.push_back(std::move(r));
    avanzamento(passoGuardoInstallazioniEPermessi, 0, 0);
    const auto eseguiSeC = [](const std::function<std::vector<ControlloMac>()>& c) {
        // Calling an empty std::function throws, so a check nobody supplied gives no rows instead.
        return c ? c() : std::vector<ControlloMac>{};
    };
    const std::vector<ControlloMac> installazioni = eseguiSeC(controlli.installazioniRecenti);
    const std::vector<ControlloMac> privacy = permessiPrivacy(casa_);
    const std::vector<ControlloMac> shell = fileDellaShell(casa_);
    for (const auto* gruppo : {&installazioni, &privacy, &shell})
        righe.insert(righe.end(), gruppo->begin(), gruppo->end());
    // This wait may be long, so the rows that don't need the read are gathered before it; the two
    // calls below use its result.
    lettura_->attendi(avanzamento);
    for (auto&& r : elementiDiLogin(*lettura_)) righe.push_back(std::move(r));
    for (auto&& r : profiliEPorte(*lettura_)) righe.push_back(std::move(r));
    return righe;
}

}  // namespace velto
