/*
 * Carries JSON values over a descriptor as frames: a length header, most significant byte first,
 * then that many bytes of JSON text. Encoding and decoding work on memory alone; the read and
 * write functions add the waiting, with one deadline for the whole frame, not for each piece. The
 * reader passes its growing buffer to the decoder before each wait, so the size and nesting checks
 * are made in one place.
 */
#include "piattaforma/TramaAiutante.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace velto {
namespace {

using Orologio = std::chrono::steady_clock;

// The caller must have checked that the whole header is there. A header of zeros ending in 01 02
// gives 258.
std::uint32_t lunghezzaDa(std::string_view intestazione) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < LimitiTrama::byteIntestazione; ++i)
        n = (n << 8) | static_cast<unsigned char>(intestazione[i]);
    return n;
}

// The parser is iterative, but the value it builds is freed recursively: a
// body that nests too deep is refused before it is parsed.
bool annidamentoAccettabile(std::string_view corpo) {
    int profondita = 0;
    bool inTesto = false, escape = false;
    for (char c : corpo) {
        if (inTesto) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside text are not counted.
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inTesto = false;
            continue;
        }
        if (c == '"') inTesto = true;
        else if (c == '[' || c == '{') {
            if (++profondita > LimitiTrama::profonditaMassima) return false;
        } else if (c == ']' || c == '}') --profondita;
    }
    return true;
}

int millisecondiRimasti(Orologio::time_point scadenza) {
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
    // A remainder under one millisecond truncates to 0 and counts as expired. The cap keeps the
    // value within an int; a longer wait just goes round the loop in attendi again.
    return resto <= 0 ? 0 : static_cast<int>(std::min<long long>(resto, 60'000));
}

// Waits for the descriptor within the deadline; false when the time ran out or poll failed.
bool attendi(int fd, short evento, Orologio::time_point scadenza, bool& scaduto) {
    for (;;) {
        const int resto = millisecondiRimasti(scadenza);
        if (resto == 0) { scaduto = true; return false; }
        pollfd p{fd, evento, 0};
        const int n = poll(&p, 1, resto);
        // poll also reports hang-ups and errors this way; the read or send that follows finds out
        // which.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

}  // namespace

std::optional<std::string> codificaTrama(const nlohmann::json& valore) {
    // Invalid UTF-8 in a string is replaced, where the default handler would throw.
    const std::string corpo = valore.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (corpo.size() > LimitiTrama::massimoByte) return std::nullopt;
    std::string trama(LimitiTrama::byteIntestazione, '\0');
    const auto n = static_cast<std::uint32_t>(corpo.size());
    for (std::size_t i = 0; i < LimitiTrama::byteIntestazione; ++i)
        trama[i] = static_cast<char>((n >> (8 * (LimitiTrama::byteIntestazione - 1 - i))) & 0xFF);
    return trama + corpo;
}

TramaDecodificata decodificaTrama(std::string_view byte) {
    TramaDecodificata d;
    if (byte.size() < LimitiTrama::byteIntestazione) return d;
    const std::uint32_t n = lunghezzaDa(byte);
    // Judged from the header alone, so an oversized frame is refused before its body is awaited. A
    // length of 0 gets the same state.
    if (n == 0 || n > LimitiTrama::massimoByte) {
        d.stato = StatoTrama::troppoGrande;
        return d;
    }
    // An untouched result means more bytes are needed. The subtraction cannot wrap, because input
    // shorter than the header has already returned.
    if (byte.size() - LimitiTrama::byteIntestazione < n) return d;
    const std::string_view corpo = byte.substr(LimitiTrama::byteIntestazione, n);
    // Set before the body is judged, so an invalid frame still tells how many bytes it took.
    d.consumati = LimitiTrama::byteIntestazione + n;
    if (!annidamentoAccettabile(corpo)) {
        d.stato = StatoTrama::nonValida;
        return d;
    }
    // With exceptions off, a syntax error yields a discarded value, which is turned into null
    // below.
    d.valore = nlohmann::json::parse(corpo.begin(), corpo.end(), nullptr, false);
    d.stato = d.valore.is_discarded() ? StatoTrama::nonValida : StatoTrama::completa;
    if (d.stato == StatoTrama::nonValida) d.valore = nullptr;
    return d;
}

LetturaTrama leggiTrama(int fd, std::chrono::milliseconds attesa) {
    LetturaTrama l;
    const auto scadenza = Orologio::now() + attesa;
    std::string buffer;
    std::size_t attesi = LimitiTrama::byteIntestazione;
    char pezzo[65536];
    for (;;) {
        const TramaDecodificata d = decodificaTrama(buffer);
        if (d.stato == StatoTrama::completa) { l.esito = EsitoLettura::letta; l.valore = d.valore; return l; }
        if (d.stato == StatoTrama::troppoGrande) { l.esito = EsitoLettura::troppoGrande; return l; }
        if (d.stato == StatoTrama::nonValida) { l.esito = EsitoLettura::nonValida; return l; }
        // Until the header is complete only its own bytes are asked for; then a body of 10 raises
        // the target to the header size plus 10.
        if (buffer.size() >= LimitiTrama::byteIntestazione)
            attesi = LimitiTrama::byteIntestazione + lunghezzaDa(buffer);
        bool scaduto = false;
        if (!attendi(fd, POLLIN, scadenza, scaduto)) {
            l.esito = scaduto ? EsitoLettura::scaduta : EsitoLettura::errore;
            return l;
        }
        // Never read past this frame: what follows belongs to nobody.
        const std::size_t quanti = std::min(sizeof pezzo, attesi - buffer.size());
        const ssize_t n = read(fd, pezzo, quanti);
        // End of input before the first byte is a plain close; after it, the frame was cut short.
        if (n == 0) { l.esito = buffer.empty() ? EsitoLettura::chiusa : EsitoLettura::troncata; return l; }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            l.esito = EsitoLettura::errore;
            return l;
        }
        buffer.append(pezzo, static_cast<std::size_t>(n));
    }
}

bool scriviTrama(int fd, const nlohmann::json& valore, std::chrono::milliseconds attesa) {
    const auto trama = codificaTrama(valore);
    if (!trama) return false;
    const auto scadenza = Orologio::now() + attesa;
    std::size_t fatto = 0;
    while (fatto < trama->size()) {
        bool scaduto = false;
        if (!attendi(fd, POLLOUT, scadenza, scaduto)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT
        // keeps a full socket from blocking past the deadline.
        ssize_t n = send(fd, trama->data() + fatto, trama->size() - fatto, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A pipe is not a socket and refuses send, so it gets a plain write.
        if (n < 0 && errno == ENOTSOCK) n = write(fd, trama->data() + fatto, trama->size() - fatto);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        // A send may take only part of the frame; the next round starts from the first byte not
        // yet accepted.
        fatto += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace velto
