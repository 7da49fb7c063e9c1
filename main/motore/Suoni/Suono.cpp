/*
 * Turns a cue into the name of its sound file, without extension, and lists the names the resource
 * folder must hold. The two functions spell the names separately, so a renamed or added sound has
 * to change in both. The breath names appear only in the list, since the breathing loop builds
 * them itself.
 */
#include "motore/Suoni/Suono.h"

#include <algorithm>

namespace velto {

std::string fileSuono(const Suono& s) {
    using T = Suono::Tipo;
    switch (s.tipo) {
        // Sections count from 0, files from 1; out-of-range values take the nearest file, so 7
        // gives "sezione-3".
        case T::sezioneFatta: return "sezione-" + std::to_string(std::clamp(s.sezione, 0, 2) + 1);
        case T::strumentoLavora:
            switch (s.strumento) {
                case Strumento::spazio:
                case Strumento::disinstalla: return "strumento-nota-1";
                case Strumento::sicurezza: return "strumento-nota-2";
                // Every tool not named above shares this note.
                default: return "strumento-nota-3";
            }
        case T::benvenuto: return "benvenuto";
        case T::inizioControllo: return "inizio-controllo";
        case T::controlloFinito: return "controllo-finito";
        case T::inizioPulizia: return "inizio-pulizia";
        case T::puliziaFinita: return "pulizia-finita";
        case T::minaccia: return "minaccia";
        case T::avviso: return "avviso";
        case T::clic: return "clic-1";
        case T::saluto: return "saluto";
        case T::strumentoFatto: return "strumento-fatto";
        case T::strumentoPulisce: return "strumento-pulisce";
        case T::strumentoPulito: break;
    }
    return "strumento-pulito";
}

std::vector<std::string> tuttiIFileSuono() {
    std::vector<std::string> f;
    for (int i = 1; i <= 3; ++i) f.push_back("sezione-" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) f.push_back("strumento-nota-" + std::to_string(i));
    for (int i = 1; i <= variantiClic; ++i) f.push_back("clic-" + std::to_string(i));
    for (const char* n : {"benvenuto", "inizio-controllo", "controllo-finito", "inizio-pulizia", "pulizia-finita",
                          "minaccia", "avviso", "saluto", "strumento-fatto", "strumento-pulisce", "strumento-pulito"})
        f.push_back(n);
    // The 5 must stay equal to `tonalitaMassima` + 1, the pitches the loop can ask for.
    for (int t = 1; t <= 5; ++t)
        for (const char* l : {"a", "b"}) f.push_back("respiro-" + std::to_string(t) + l);
    return f;
}

}  // namespace velto
