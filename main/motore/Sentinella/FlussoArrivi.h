#pragma once
// The arrival check child's stream to the watchdog: written here by the child
// and read here by the watchdog, so the bound the child keeps is the one the
// watchdog reads by. One line each, ended by a line feed:
//   "V\t<place>\t<one verdict as a JSON array>"  a verdict reached or changed;
//                                                 a later one of the same place replaces it
//   "A\t<place>\t<…>"   the same while the archive it is about is still being
//                        looked into: never the last word on it
//   "R\t<line>"         a line for the antivirus log
//   "T\t<place>"        the download's rules ran out of time on the place's
//                        file: the watchdog looks for the rule to blame in a
//                        child of its own (RicercaRegolaLenta)
//   "F"                 the end
// <place> is the path's place among the child's arguments, and the verdict
// names that very path. Anything else is no line of the child's.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/LimitiSentinella.h"

namespace velto::FlussoArrivi {

// The verdict as one line may carry it: its texts and findings held to their
// sizes, the findings past their number counted, and nothing the child
// never sets (the person's choices, the file's identity).
EsitoArrivo entroIlimiti(EsitoArrivo esito);

std::string rigaEsito(std::size_t posto, const EsitoArrivo& esito);
std::string rigaInEsame(std::size_t posto, const EsitoArrivo& esito);
std::string rigaRegistro(std::string_view riga);
std::string rigaFuoriTempo(std::size_t posto);
inline constexpr std::string_view rigaFine = "F\n";

// What the stream said of one place of the batch so far.
enum class Stato {
    nessuno,      // nothing yet
    inEsame,      // a verdict of an archive still being looked into
    giudicato,    // a verdict
    illeggibile,  // a line of it went past the bound: nothing of it is believed
};

// The watchdog's reading of one child, piece by piece as the pipe gives it.
// A line is read whole once its line feed comes; a line begun is never
// dropped: one that passes the bound makes its place unreadable (its last
// verdict no longer stands). A line that is not the child's (another kind, a
// place or a path not of this batch, more than one verdict, anything after
// the end) breaks the stream: what was read before it stands, nothing after
// it is read.
class Lettore {
public:
    explicit Lettore(std::vector<std::string> lotto, std::size_t massimoByteRiga = LimitiSentinella::massimoByteRigaFlusso);

    // `cambiato` is told each place whose state or verdict changed, as it happens.
    void ricevi(std::string_view pezzo, const std::function<void(std::size_t)>& cambiato = {});

    std::size_t posti() const { return lotto_.size(); }
    Stato stato(std::size_t posto) const { return stati_.at(posto); }
    // The verdict of a place in examination or judged; none otherwise.
    const EsitoArrivo* esito(std::size_t posto) const;
    bool finito() const { return finito_; }
    bool rotto() const { return rotto_; }
    const std::vector<std::string>& righeRegistro() const { return righeRegistro_; }
    // The places whose files the download's rules ran out of time on.
    const std::vector<std::size_t>& fuoriTempo() const { return fuoriTempo_; }

private:
    void leggiRiga(std::string_view riga, const std::function<void(std::size_t)>& cambiato);
    void rigaTroppoLunga(const std::function<void(std::size_t)>& cambiato);
    // The place a verdict line names at its start, when it is one of this batch.
    std::optional<std::size_t> postoDi(std::string_view resto, std::size_t* dopo) const;

    std::vector<std::string> lotto_;
    std::size_t massimoByteRiga_;
    std::vector<Stato> stati_;
    std::vector<std::optional<EsitoArrivo>> esiti_;
    std::string inCorso_;        // the line begun
    bool scarta_ = false;        // the line begun passed the bound: read on to its end, kept nowhere
    bool finito_ = false;
    bool rotto_ = false;
    std::vector<std::string> righeRegistro_;
    std::vector<std::size_t> fuoriTempo_;
};

// The verdicts of a whole output of a child given `lotto`, in place order;
// nothing unless it ended, unbroken, with every verdict read.
std::optional<std::vector<EsitoArrivo>> esitiDelFiglio(std::string_view uscita, const std::vector<std::string>& lotto);

}  // namespace velto::FlussoArrivi
