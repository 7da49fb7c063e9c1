#pragma once
// "Velocizza Mail": compacting Mail's envelope database with the system's
// sqlite3, checked before and after, with a backup put back when the second
// check fails. The messages themselves are never touched.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velto {

struct EsitoMail {
    std::int64_t prima = 0;
    std::int64_t dopo = 0;                // 0 when nothing was touched
    std::optional<std::string> copia;     // the backup folder, once the backup exists
    std::optional<std::string> errore;    // absent: done
    bool operator==(const EsitoMail&) const = default;
};

// "<casa>/Library/Mail/V<n>/MailData/Envelope Index" of the highest n that has one.
std::optional<std::string> trovaDatabaseMail(const std::string& casa);

// Checks, backs up, compacts and checks again one database.
EsitoMail ricompattaDatabaseMail(const std::string& database, const std::string& cartellaCopia);

// Whether Mail runs now. No desktop app here stands for Apple's Mail, so the
// product's answer is no; tests say otherwise.
using MailAperta = std::function<bool()>;
bool mailAperta();

// The whole remedy under the process's home, with its line in the cleaning log.
EsitoMail velocizzaMail(const MailAperta& aperta = mailAperta);

}  // namespace velto
