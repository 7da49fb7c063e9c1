#pragma once
// The live check recorder: the big window's pages in a window of the given
// size, filmed frame by frame while a whole general check runs, from its
// performance section until 2.5 s after the report shows; every frame is kept
// in memory and written as a numbered PNG at the end, then the process ends.
#include <QImage>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"

namespace velto::Prove {

class ArgomentiProve;

inline constexpr double larghezzaGiroVivoPredefinita = 1200;
inline constexpr double altezzaGiroVivoPredefinita = 820;
// A side beyond this many points would make frames no memory can hold.
inline constexpr double latoGiroVivoMassimoPunti = 8192;
inline constexpr double scadenzaGiroVivoSecondi = 400;
inline constexpr double attesaSezioneGiroVivoSecondi = 0.05;
inline constexpr double intervalloFotogrammiSecondi = 0.06;
inline constexpr double codaDopoResocontoSecondi = 2.5;
// Frames are kept unencoded; past this much memory the recording stops and
// what it holds is written.
inline constexpr std::size_t memoriaFotogrammiMassimaByte = std::size_t{1536} << 20;

struct RichiestaGiroVivo {
    std::string cartella;
    bool scuro = false;
    double larghezza = larghezzaGiroVivoPredefinita;
    double altezza = altezzaGiroVivoPredefinita;
};

// "--giro-vivo" folder width height, "scuro" anywhere; nothing when fewer
// than three arguments follow the switch. A side that is not a usable number
// of points takes its default.
std::optional<RichiestaGiroVivo> leggiGiroVivo(const ArgomentiProve& a);

// What the performance section is doing: "pronto", "corso-" and its step's
// first 12 characters (spaces as "_"), "fatto", or "resoconto" once the report shows.
std::string parolaFaseGiroVivo(const std::map<Sezione, StatoControllo>& stati, const Fase& fase);

// "%03d-%05.2f-<fase>.png".
std::string nomeFotogramma(std::size_t indice, double secondi, const std::string& fase);

struct Fotogramma {
    double secondi = 0;
    std::string fase;
    QImage immagine;
};

// The frames in capture order, within a memory budget.
class FotogrammiInMemoria {
public:
    explicit FotogrammiInMemoria(std::size_t massimoByte = memoriaFotogrammiMassimaByte) : massimo_(massimoByte) {}
    // False, and nothing kept, when the frame would go past the budget.
    bool aggiungi(Fotogramma f);
    const std::vector<Fotogramma>& tutti() const { return fotogrammi_; }
    // Writes every frame under its name into the folder; a failed one is skipped.
    void scrivi(const std::string& cartella) const;

private:
    std::size_t massimo_;
    std::size_t usati_ = 0;
    std::vector<Fotogramma> fotogrammi_;
};

// Records and ends the process: status 1 when the window cannot be pictured,
// else 0 (also when no frame was taken).
void registraGiroVoto(RichiestaGiroVivo r);

// The dispatcher's entry: true when the switch had its three arguments and the recording started.
bool avviaGiroVivo(const ArgomentiProve& a);

}  // namespace velto::Prove
