/*
 * Turns verdicts and log lines into lines of text, and on the other end rebuilds them from a byte
 * stream cut at arbitrary points. The writing functions first shrink what they carry, so that a
 * reader with a fixed line bound can take it. Lettore gathers bytes into lines, checks each
 * against the batch and keeps one state and at most one verdict per place. Once its broken flag is
 * set it takes no more input, so a caller judges the result by finito and rotto together.
 * esitiDelFiglio runs a complete output through one such reader.
 */
#include "motore/Sentinella/FlussoArrivi.h"

#include <algorithm>
#include <charconv>

#include "motore/Formato/AccorciaNelMezzo.h"
#include "motore/Sentinella/TestiSentinella.h"

namespace velto::FlussoArrivi {
namespace {

using namespace LimitiSentinella;

std::string rigaDi(char tipo, std::size_t posto, const EsitoArrivo& esito) {
    std::string r(1, tipo);
    r += '\t';
    r += std::to_string(posto);
    r += '\t';
    r += esitiInJson({entroIlimiti(esito)});
    r += '\n';
    return r;
}

// One line of text, its own line feeds made blanks, held to its size.
std::string suUnaRiga(std::string_view prefisso, std::string_view testo) {
    std::string t(testo);
    std::replace(t.begin(), t.end(), '\n', ' ');
    return std::string(prefisso) + accorciaNelMezzo(t, massimoByteTestoEsito) + "\n";
}

}  // namespace

// The path is left whole, however long: leggiRiga compares it with the batch's own and breaks the
// stream on any difference.
EsitoArrivo entroIlimiti(EsitoArrivo e) {
    e.titolo = accorciaNelMezzo(e.titolo, massimoByteTestoEsito);
    e.spiegazione = accorciaNelMezzo(e.spiegazione, massimoByteTestoEsito);
    if (e.sito) e.sito = accorciaNelMezzo(*e.sito, massimoByteTestoEsito);
    if (e.regole.size() > massimeRegolePerEsito) {
        // The last slot goes to the count: with a limit of 24 and 30 findings, 23 stay and the
        // 24th entry stands for the other 7.
        const std::size_t oltre = e.regole.size() - (massimeRegolePerEsito - 1);
        e.regole.resize(massimeRegolePerEsito - 1);
        e.regole.push_back(altreRegole(oltre));
    }
    for (std::string& r : e.regole) r = accorciaNelMezzo(r, massimoByteRegolaEsito);
    e.inQuarantena.reset();
    e.lasciato.reset();
    e.identita.reset();
    e.giudicato = true;
    return e;
}

std::string rigaEsito(std::size_t posto, const EsitoArrivo& esito) { return rigaDi('V', posto, esito); }
std::string rigaInEsame(std::size_t posto, const EsitoArrivo& esito) { return rigaDi('A', posto, esito); }
std::string rigaRegistro(std::string_view riga) { return suUnaRiga("R\t", riga); }
std::string rigaFuoriTempo(std::size_t posto) { return "T\t" + std::to_string(posto) + "\n"; }

// The sizes are taken from lotto_, declared first and so already filled; the parameter has been
// moved from by then.
Lettore::Lettore(std::vector<std::string> lotto, std::size_t massimoByteRiga)
    : lotto_(std::move(lotto)),
      massimoByteRiga_(massimoByteRiga),
      stati_(lotto_.size(), Stato::nessuno),
      esiti_(lotto_.size()) {}

// The pointer leads into the reader's own storage, so use it before the next ricevi, which may
// replace or clear that verdict.
const EsitoArrivo* Lettore::esito(std::size_t posto) const {
    const auto& e = esiti_.at(posto);
    return e ? &*e : nullptr;
}

void Lettore::ricevi(std::string_view pezzo, const std::function<void(std::size_t)>& cambiato) {
    while (!pezzo.empty() && !rotto_) {
        const std::size_t a = pezzo.find('\n');
        const std::string_view parte = pezzo.substr(0, a);
        if (scarta_) {
            if (a == std::string_view::npos) return;
            scarta_ = false;
            pezzo.remove_prefix(a + 1);
            continue;
        }
        // A line that lies whole in this piece is read in place, without a copy; one begun earlier
        // or too long takes the path below.
        if (inCorso_.empty() && a != std::string_view::npos && parte.size() <= massimoByteRiga_) {
            pezzo.remove_prefix(a + 1);
            leggiRiga(parte, cambiato);
            continue;
        }
        // Kept up to one byte past the bound: enough to tell that it passed it, and whose line it was.
        inCorso_.append(parte.substr(0, std::min(parte.size(), massimoByteRiga_ + 1 - inCorso_.size())));
        // With a bound of 10, 8 bytes held and 5 more coming, 3 are added: 11 bytes show that the
        // line is too long.
        if (inCorso_.size() > massimoByteRiga_) {
            rigaTroppoLunga(cambiato);
            inCorso_.clear();
            if (a == std::string_view::npos) {
                // The flag outlives this call, so the next pieces are skipped up to the line feed
                // and the tail is not taken for a new line.
                scarta_ = true;
                return;
            }
            pezzo.remove_prefix(a + 1);
            continue;
        }
        if (a == std::string_view::npos) return;   // the rest of the line comes with the next piece
        const std::string riga = std::move(inCorso_);
        inCorso_.clear();
        pezzo.remove_prefix(a + 1);
        leggiRiga(riga, cambiato);
    }
}

std::optional<std::size_t> Lettore::postoDi(std::string_view resto, std::size_t* dopo) const {
    const std::size_t t = resto.find('\t');
    // One spelling per place: "0" passes, while "07" and an empty number are refused.
    if (t == std::string_view::npos || t == 0 || (t > 1 && resto[0] == '0')) return std::nullopt;
    std::size_t posto = 0;
    const auto [fine, errore] = std::from_chars(resto.data(), resto.data() + t, posto);
    if (errore != std::errc() || fine != resto.data() + t || posto >= lotto_.size()) return std::nullopt;
    if (dopo) *dopo = t + 1;
    return posto;
}

void Lettore::rigaTroppoLunga(const std::function<void(std::size_t)>& cambiato) {
    const std::string_view riga = inCorso_;
    // Only the start of the line is held, enough for its kind and place; without a valid place
    // there is nothing to mark, and the stream breaks.
    const auto posto = !finito_ && (riga.starts_with("V\t") || riga.starts_with("A\t")) ? postoDi(riga.substr(2), nullptr)
                                                                                        : std::nullopt;
    if (!posto) {
        rotto_ = true;
        return;
    }
    stati_[*posto] = Stato::illeggibile;
    esiti_[*posto].reset();
    if (cambiato) cambiato(*posto);
}

void Lettore::leggiRiga(std::string_view riga, const std::function<void(std::size_t)>& cambiato) {
    if (finito_) {
        rotto_ = true;
        return;
    }
    // The line feed was cut off by ricevi, so only the letter is compared.
    if (riga == rigaFine.substr(0, 1)) {
        finito_ = true;
        return;
    }
    if (riga.starts_with("R\t")) {
        righeRegistro_.emplace_back(riga.substr(2));
        return;
    }
    if (riga.starts_with("T\t")) {
        // The place alone, as a verdict line begins with it.
        const std::string_view numero = riga.substr(2);
        // postoDi wants a tab after the number, so one is lent to it; a line with a tab of its own
        // is refused.
        const auto posto = numero.find('\t') == std::string_view::npos ? postoDi(std::string(numero) + '\t', nullptr)
                                                                        : std::nullopt;
        if (!posto) {
            rotto_ = true;
            return;
        }
        fuoriTempo_.push_back(*posto);
        return;
    }
    const bool inEsame = riga.starts_with("A\t");
    std::size_t dopo = 0;
    const auto posto = inEsame || riga.starts_with("V\t") ? postoDi(riga.substr(2), &dopo) : std::nullopt;
    // For "V\t12\t[" postoDi sets dopo to 3, so the JSON begins at byte 5.
    auto uno = posto ? esitiDaJson(riga.substr(2 + dopo)) : std::nullopt;
    if (!uno || uno->size() != 1 || uno->front().percorso != lotto_[*posto]) {
        rotto_ = true;
        return;
    }
    // What a line past the bound said is not known: no later line of the place speaks for it.
    if (stati_[*posto] == Stato::illeggibile) return;
    EsitoArrivo e = std::move(uno->front());
    // The person's choices and the file's identity are the watchdog's own, never the child's.
    e.inQuarantena.reset();
    e.lasciato.reset();
    e.identita.reset();
    e.giudicato = true;
    // The latest line wins both ways: an "A" after a "V" puts the place back in examination.
    stati_[*posto] = inEsame ? Stato::inEsame : Stato::giudicato;
    esiti_[*posto] = std::move(e);
    if (cambiato) cambiato(*posto);
}

std::optional<std::vector<EsitoArrivo>> esitiDelFiglio(std::string_view uscita, const std::vector<std::string>& lotto) {
    Lettore l(lotto);
    l.ricevi(uscita);
    if (!l.finito() || l.rotto()) return std::nullopt;
    std::vector<EsitoArrivo> esiti;
    for (std::size_t i = 0; i < l.posti(); ++i) {
        // A place with no line is simply left out, so the result may be shorter than the batch, or
        // empty.
        if (l.stato(i) == Stato::inEsame || l.stato(i) == Stato::illeggibile) return std::nullopt;
        if (const EsitoArrivo* e = l.esito(i)) esiti.push_back(*e);
    }
    return esiti;
}

}  // namespace velto::FlussoArrivi
