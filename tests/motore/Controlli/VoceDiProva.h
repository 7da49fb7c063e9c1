#pragma once
// A recommended space item of the check's tests, at a made-up path of its own.
#include <cstdint>
#include <string>

#include "motore/Analisi/VoceSpazio.h"

namespace velto::prova {

inline VoceSpazio voce(std::string id, std::int64_t byte, VoceSpazio::Azione azione = VoceSpazio::Azione::elimina()) {
    VoceSpazio v;
    v.id = id;
    v.titolo = "Voce " + id;
    v.gruppo = "Cache delle app";
    v.byte = byte;
    v.percorsi = {"/casa/" + id};
    v.azione = std::move(azione);
    v.consigliato = true;
    return v;
}

}  // namespace velto::prova
