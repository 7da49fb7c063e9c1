#include "motore/SpazzaturaAI/AnalisiAI.h"

#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

std::vector<VoceSpazio> nonEscluse(const std::vector<VoceSpazio>& voci) {
    std::vector<VoceSpazio> scelte;
    for (const VoceSpazio& v : voci)
        if (!v.esclusa) scelte.push_back(v);
    return scelte;
}

}  // namespace

std::int64_t StrumentoAI::byte() const { return sommaByteVoci(nonEscluse(voci)); }

std::vector<VoceSpazio> AnalisiAI::tutteLeVoci() const {
    std::vector<VoceSpazio> tutte;
    for (const StrumentoAI& s : strumenti) tutte.insert(tutte.end(), s.voci.begin(), s.voci.end());
    return tutte;
}

std::int64_t AnalisiAI::byteLiberabili() const { return sommaByteVoci(nonEscluse(tutteLeVoci())); }

std::string leggiCasa() { return luoghi().casa.string(); }

// The places are read once when the process starts; tests that replace them
// get their fixture home here, so nothing else keeps a copy.
std::string casaAI() { return leggiCasa(); }

}  // namespace velto
