/*
 * Decides, for each entry of a walk, whether it is large and old enough to be gathered, and
 * whether the walk may go below it. A package is weighed and dated as a whole, while a file is
 * judged from the status the walk already read. Both need the minimum size, a date before the
 * limit and no recent use known to Spotlight. What passes is added to the caller's table under its
 * place.
 */
#include "motore/Analisi/ElementoICloud.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// Folder extensions that are documents or bundles shown as one file; any
// other folder is an ordinary one and is descended.
constexpr std::array<std::string_view, 22> estensioniPacchetto{
    "pages", "numbers", "key",     "rtfd",   "app",       "bundle",    "framework",  "plugin",
    "kext",  "xcodeproj", "xcworkspace", "playground", "logicx", "band", "fcpbundle", "imovielibrary",
    "photoslibrary", "musiclibrary", "sparsebundle", "scriptd", "pkg", "mpkg"};

// The dot must follow the first character of the last component: "/a/Tesi.PAGES" gives "pages",
// while "/a/.key" and "/a.b/c" give nothing.
std::string estensione(const std::string& percorso) {
    const std::size_t barra = percorso.rfind('/');
    const std::size_t inizio = barra == std::string::npos ? 0 : barra + 1;
    const std::size_t punto = percorso.rfind('.');
    if (punto == std::string::npos || punto <= inizio) return "";
    return minuscolo(percorso.substr(punto + 1));
}

void aggiungi(TabellaICloud& gruppi, const std::string& radice, const std::string& percorso, std::int64_t byte,
              double data) {
    // The first item of a place creates its group with zeros, so the sums and the newest date need
    // no special case.
    GruppoICloud& g = gruppi[luogoICloud(percorso, radice)];
    g.byte += byte;
    g.percorsi.push_back(percorso);
    g.data = std::max(g.data, data);
}

bool usatoDopo(const std::string& percorso, double limite) {
    const auto uso = ultimoUsoSpotlight(percorso);
    // With no recorded use the answer is false and the modification date alone decides. A use
    // exactly at the limit counts as recent.
    return uso && !(uso->secondiDal1970() < limite);
}

}  // namespace

bool ePacchetto(const std::string& percorso) {
    const std::string e = estensione(percorso);
    return !e.empty() && std::find(estensioniPacchetto.begin(), estensioniPacchetto.end(), e) != estensioniPacchetto.end();
}

bool valutaElementoICloud(const VoceAlberoICloud& voce, TabellaICloud& gruppi, const std::string& radice,
                          double limite) {
    // An entry without a status is not judged, but the walk goes on.
    if (!voce.conInfo) return true;
    const std::string& p = voce.percorso;
    switch (voce.genere) {
        case VoceAlberoICloud::Genere::cartella: {
            if (percorsoIntoccabile(p)) return false;
            if (!ePacchetto(p)) return true;
            const auto peso = pesaPercorso(p);
            const std::int64_t byte = peso ? peso->liberabile : 0;
            // A folder's own date may miss changes deeper inside, so the newest date within a
            // limited depth comes first. With no date at all, 0 makes the package count as old.
            auto data = ultimaModifica(p, limiti::profonditaDataPacchetto);
            if (!data) data = dataModifica(p);
            const double quando = data ? data->secondiDal1970() : 0;
            // The last-use lookup comes last, so it runs only for packages already large and old
            // enough.
            if (byte >= limiti::sogliaICloudByte && limite > quando && !usatoDopo(p, limite))
                aggiungi(gruppi, radice, p, byte, quando);
            // Gathered or not, a package is not entered, or its contents would be judged a second
            // time as single files.
            return false;
        }
        case VoceAlberoICloud::Genere::file: {
            const double quando = static_cast<double>(voce.modifica);
            // A file whose content is only in the cloud has no local copy to remove.
            if (voce.senzaDati || voce.allocato < limiti::sogliaICloudByte || !(limite > quando) ||
                percorsoIntoccabile(p) || usatoDopo(p, limite))
                return true;
            aggiungi(gruppi, radice, p, voce.allocato, quando);
            return true;
        }
        case VoceAlberoICloud::Genere::altro: break;
    }
    return true;
}

}  // namespace velto
