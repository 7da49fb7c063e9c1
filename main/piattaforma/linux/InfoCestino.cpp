/*
 * Writes and reads back the small text that goes with a trashed item. contenutoInfoCestino puts
 * the encoded path and the local deletion time under the group header; percorsoDalCestino finds
 * the path in such a text and undoes the encoding. The date is written but not read here.
 */
#include "piattaforma/InfoCestino.h"

#include <algorithm>
#include <ctime>

namespace velto {

// Encodes byte by byte, not by character: a space becomes "%20" and a UTF-8 "à" becomes "%C3%A0".
// A newline in a name is encoded too, so it cannot end the Path line early.
std::string percorsoPerCestino(std::string_view percorso) {
    static const char cifre[] = "0123456789ABCDEF";
    std::string fuori;
    for (const unsigned char c : percorso) {
        const bool libero = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (libero) {
            fuori += static_cast<char>(c);
        } else {
            fuori += '%';
            fuori += cifre[c >> 4];
            fuori += cifre[c & 0xF];
        }
    }
    return fuori;
}

std::string contenutoInfoCestino(std::string_view percorsoOriginale, Orologio::Istante quando) {
    const std::time_t t = std::chrono::system_clock::to_time_t(quando);
    std::tm locale{};
    localtime_r(&t, &locale);
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%dT%H:%M:%S", &locale);
    return "[Trash Info]\nPath=" + percorsoPerCestino(percorsoOriginale) + "\nDeletionDate=" + data + "\n";
}

namespace {

int cifraEsadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The first Path line inside the group decides; one under another header is ignored.
std::optional<std::string> percorsoDalCestino(std::string_view contenuto) {
    bool nelGruppo = false;
    while (!contenuto.empty()) {
        const auto fine = std::min(contenuto.find('\n'), contenuto.size());
        std::string_view riga = contenuto.substr(0, fine);
        contenuto.remove_prefix(std::min(fine + 1, contenuto.size()));
        if (riga.ends_with('\r')) riga.remove_suffix(1);
        if (riga.starts_with('[')) {
            nelGruppo = riga == "[Trash Info]";
            continue;
        }
        if (!nelGruppo || !riga.starts_with("Path=")) continue;
        riga.remove_prefix(5);
        std::string percorso;
        for (std::size_t i = 0; i < riga.size(); ++i) {
            if (riga[i] != '%') {
                percorso += riga[i];
                continue;
            }
            // Both digits must be there: "%41" gives 4 * 16 + 1 = 65, "A", while "%4" at the end
            // of the line rejects the whole path.
            const int alta = i + 2 < riga.size() ? cifraEsadecimale(riga[i + 1]) : -1;
            const int bassa = alta >= 0 ? cifraEsadecimale(riga[i + 2]) : -1;
            if (bassa < 0) return std::nullopt;
            percorso += static_cast<char>(alta * 16 + bassa);
            i += 2;
        }
        // An encoded "%00" would cut the path short in system calls that take C strings.
        if (percorso.empty() || percorso.find('\0') != std::string::npos) return std::nullopt;
        return percorso;
    }
    return std::nullopt;
}

}  // namespace velto
