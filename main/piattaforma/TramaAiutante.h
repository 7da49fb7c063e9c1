#pragma once
// The frames that carry one call between the app and the privileged helper over
// their Unix socket: a 4-byte big-endian length, then that many bytes of JSON.
// Both ends use this one codec, so they cannot disagree on the framing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velto {

struct LimitiTrama {
    static constexpr std::size_t byteIntestazione = 4;
    static constexpr std::size_t massimoByte = 1024 * 1024;    // body of one frame
    static constexpr int profonditaMassima = 32;               // nesting of arrays and objects
};

// A frame of the value, or nothing when its body would pass the limit.
std::optional<std::string> codificaTrama(const nlohmann::json& valore);

enum class StatoTrama {
    completa,     // one frame read; `valore` holds it
    incompleta,   // more bytes are needed
    troppoGrande, // the length passes the limit (or is zero)
    nonValida,    // the body is not JSON, or nests too deep
};

struct TramaDecodificata {
    StatoTrama stato = StatoTrama::incompleta;
    nlohmann::json valore;
    std::size_t consumati = 0;   // bytes of the buffer that the frame took
};

// Decodes the frame at the start of `byte`; never throws, whatever the bytes.
TramaDecodificata decodificaTrama(std::string_view byte);

enum class EsitoLettura {
    letta,
    chiusa,        // the peer closed before the first byte
    troncata,      // the peer closed in the middle of a frame
    scaduta,       // the time ran out
    troppoGrande,
    nonValida,
    errore,        // the socket failed
};

struct LetturaTrama {
    EsitoLettura esito = EsitoLettura::errore;
    nlohmann::json valore;
};

// Reads one whole frame within `attesa` (for the whole frame, not per byte,
// so a peer that trickles bytes cannot hold the reader).
LetturaTrama leggiTrama(int descrittore, std::chrono::milliseconds attesa);
// Writes one whole frame within `attesa`; false when it could not.
bool scriviTrama(int descrittore, const nlohmann::json& valore, std::chrono::milliseconds attesa);

}  // namespace velto
