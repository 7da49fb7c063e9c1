#include "piattaforma/InfoCestino.h"

#include <ctime>

namespace velto {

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

}  // namespace velto
