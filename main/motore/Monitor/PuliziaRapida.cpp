#include "motore/Monitor/PuliziaRapida.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Volume.h"

namespace velto {
namespace {

enum class Rimozione { passata, fatta, fallita };

// The free bytes of the volume that holds the home; 0 when unreadable.
std::int64_t liberiNelVolume() {
    const auto spazio = spazioVolume(luoghi().casa);
    return spazio ? spazio->disponibile : 0;
}

Rimozione rimuovi(const std::string& percorso) {
    if (vietatoAllaPulizia(percorso)) return Rimozione::passata;
    const std::filesystem::path p = std::filesystem::path(percorso).lexically_normal();
    const std::string nome = p.filename().string();
    const int genitore = apriCartellaSenzaCollegamenti(p.parent_path().string());
    if (genitore < 0) return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Rimozione::passata : Rimozione::fallita;
    struct stat st{};
    Rimozione esito = Rimozione::passata;
    if (::fstatat(genitore, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode)) {
        esito = rimuoviVoceIn(genitore, nome) ? Rimozione::fatta : Rimozione::fallita;
    }
    ::close(genitore);
    return esito;
}

}  // namespace

EsitoPulizia eseguiPuliziaRapida(const std::vector<VocePulizia>& voci) {
    EsitoPulizia esito;
    esito.prima = liberiNelVolume();
    std::vector<std::pair<VocePulizia, int>> fatte;
    for (const auto& voce : voci) {
        int cancellati = 0;
        for (const auto& percorso : voce.percorsi) {
            switch (rimuovi(percorso)) {
                case Rimozione::fatta: ++cancellati; break;
                case Rimozione::fallita:
                    esito.saltate.push_back(voce.titolo + ": " +
                                            std::filesystem::path(percorso).filename().string() +
                                            " non si è cancellato");
                    break;
                case Rimozione::passata: break;
            }
        }
        fatte.emplace_back(voce, cancellati);
    }
    esito.dopo = liberiNelVolume();
    scriviRegistroPuliziaRapida(fatte, esito.saltate, esito.prima, esito.dopo);
    esito.liberati = std::max<std::int64_t>(esito.dopo - esito.prima, 0);
    return esito;
}

void scriviRegistroPuliziaRapida(const std::vector<std::pair<VocePulizia, int>>& voci,
                                 const std::vector<std::string>& saltate, std::int64_t prima, std::int64_t dopo) {
    // Same section shape as every cleaning run: free-space line, then one line per item.
    EsitoSpazio sezione;
    sezione.prima = prima;
    sezione.dopo = dopo;
    for (const auto& [voce, cancellati] : voci) {
        sezione.fatte.push_back(voce.titolo + " · " + testoByte(voce.byte) + " · eliminato (" +
                                std::to_string(cancellati) + " elementi)");
    }
    sezione.saltate = saltate;
    scriviRegistroPulizia(sezione, "pulizia rapida dal pannello (grado 1)");
}

}  // namespace velto
