#pragma once
// The interface's sound cues and the file each one plays, from the resource
// folder "Suoni". Two cues carry a payload: the section that finished and the
// tool whose work note plays.
#include <string>
#include <vector>

namespace velto {

enum class Strumento { spazio, sicurezza, prestazioni, disinstalla, servizi, alleggerisci, liberaMemoria };

struct Suono {
    enum class Tipo {
        sezioneFatta, strumentoLavora, benvenuto, inizioControllo, controlloFinito, inizioPulizia, puliziaFinita,
        minaccia, avviso, clic, saluto, strumentoFatto, strumentoPulisce, strumentoPulito
    };
    Tipo tipo = Tipo::clic;
    int sezione = 0;                          // sezioneFatta only
    Strumento strumento = Strumento::spazio;  // strumentoLavora only

    static Suono di(Tipo t) { return {t}; }
    static Suono sezioneFatta(int n) { return {Tipo::sezioneFatta, n}; }
    static Suono strumentoLavora(Strumento s) { return {Tipo::strumentoLavora, 0, s}; }
    bool operator==(const Suono& o) const {
        if (tipo != o.tipo) return false;
        if (tipo == Tipo::sezioneFatta) return sezione == o.sezione;
        if (tipo == Tipo::strumentoLavora) return strumento == o.strumento;
        return true;
    }
};

// The file name without extension; "clic-1" for every click (playback picks a variant).
std::string fileSuono(const Suono& s);

inline constexpr int variantiClic = 8;
inline constexpr const char* estensioneSuoni = "wav";
inline constexpr const char* cartellaSuoni = "Suoni";

// Every file the folder must hold: the cues, the click variants and the breaths.
std::vector<std::string> tuttiIFileSuono();

}  // namespace velto
