#pragma once
// The numbers of the watchdog, in one place, with their units.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace velto::LimitiSentinella {

using namespace std::chrono_literals;

// The folder watcher.
inline constexpr auto attesaAssestamento = 400ms;        // a file must be quiet this long
inline constexpr auto attesaAssestamentoApp = 2000ms;    // an app bundle or an extension
inline constexpr auto attesaLotto = 150ms;               // settled items this close travel together
inline constexpr auto attesaCestino = 1000ms;            // an app in the Trash must still be there after this
inline constexpr auto intervalloSalvataggioId = 20s;     // the last event id is stored at most this often
inline constexpr auto margineEstensioniNote = 5s;        // before the stored date, an extension is known
inline constexpr std::size_t massimoVisti = 2000;        // signatures kept before the memory is emptied
inline constexpr std::size_t massimiProgrammiInFirma = 16;  // files of an app's Contents/MacOS in its signature

// The queue and the batches.
inline constexpr std::size_t massimoPercorsiPerLotto = 40;
inline constexpr int limiteBaseSecondi = 10;             // one path
inline constexpr int limitePerPercorsoSecondi = 2;       // each further path
inline constexpr int limiteMassimoSecondi = 60;
// The child's time limit for a batch of `n` paths: 10 s, 2 s more per further path, at most 60 s.
constexpr int limiteSecondiDelLotto(std::size_t n) {
    const auto oltre = static_cast<int>(std::min<std::size_t>(n == 0 ? 0 : n - 1, massimoPercorsiPerLotto));
    return std::min(limiteMassimoSecondi, limiteBaseSecondi + limitePerPercorsoSecondi * oltre);
}
// The part of one path's limit the check child waits for its rules; the rest
// is for the verdicts. A saved compiled set loads in well under it, a huge
// rule file compiled afresh may not.
inline constexpr auto attesaRegole = 6s;
// The downloaded rules' own pass, after the installed verdicts are out: the
// time they have on one file, and the part of the batch's limit left to the
// child's end once they stop.
inline constexpr int secondiScaricatePerFile = 2;
inline constexpr auto margineFineLotto = 1500ms;
// The search of the download's rule too slow alone, in a child of its own
// beside the batches: its time (some four tries run out of time, and the
// parts that do not are read in less), the bytes of the file it reads, and
// how many searches a set may have in a run (each one finds another rule).
inline constexpr auto attesaRicercaLenta = 180s;
inline constexpr std::size_t massimoByteRicercaLenta = std::size_t{8} << 20;
inline constexpr std::size_t massimeRicerchePerInsieme = 8;
inline constexpr std::size_t massimoArrivi = 60;         // verdicts kept in the history
// Past those 60, the verdicts that still need the person (suspicious,
// dangerous or left unread, neither moved nor let be) stay until they are
// handled: a flood of arrivals never pushes one out unseen. This bound is for
// safety alone (a few hundred KiB of history); past it the oldest go, and the
// antivirus log says how many.
inline constexpr std::size_t massimoArriviDaGuardare = 1000;
inline constexpr auto finestraRipetizione = 600s;        // the same verdict this soon is a repeat
// The check child's address space: it parses outside files (property lists,
// archives), and one built to expand ends the child, never the machine.
inline constexpr std::uint64_t memoriaMassimaFiglioByte = std::uint64_t{2} << 30;

// The check child's stream, one line per verdict. The child bounds what one
// verdict says: an archive names its worst members and counts the others, a
// name is shortened in its middle, every text and every finding is held to a
// size, and the findings past their number are counted. So a verdict's line
// stays far below the line the watchdog reads whole, whatever the arrival
// holds; a longer line is read as no verdict.
inline constexpr std::size_t massimiFileNominatiPerEsito = 4;      // members of an archive named in one verdict
inline constexpr std::size_t massimeRegolePerEsito = 24;           // findings listed, the count of the rest among them
inline constexpr std::size_t massimoByteNomeDentro = 240;          // a member's name as a verdict writes it
inline constexpr std::size_t massimoByteRegolaEsito = 1024;        // one finding
inline constexpr std::size_t massimoByteTestoEsito = 4096;         // a title, the words, a site, a log line
inline constexpr std::size_t massimoByteRigaFlusso = 1u << 20;     // 1 MiB: any bounded verdict, its path included

// Mounted volumes.
inline constexpr std::size_t massimoVociVolume = 60;     // top-level entries looked at
inline constexpr std::size_t massimoPercorsiVolume = 30; // paths queued from one volume

}  // namespace velto::LimitiSentinella
