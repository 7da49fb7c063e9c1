#pragma once
// Figures of the running process itself: the memory only it holds and the
// children it has, as the kernel's process table tells them; who it runs as
// and its environment.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velto {

// The memory that only this process holds: its resident anonymous pages plus
// what of them went to swap ("RssAnon" + "VmSwap" of /proc/self/status), the
// closest Linux figure to a process's memory footprint (shared libraries and
// file pages that the kernel can drop are not in it). 0 when unreadable.
std::uint64_t improntaDiQuestoProcesso(const std::filesystem::path& proc = "/proc");
// The same figure from the text of a status file.
std::uint64_t improntaDaStato(const std::string& stato);

// The permission bits this process's umask takes away from what it creates,
// as the "Umask:" line of <proc>/self/status gives it. umask() reads the mask
// only by setting it, and for that moment every other thread of the process
// would create its files without one. Unreadable (no /proc, a kernel before
// 4.7): 077, the strictest, so nothing is made more open than the user asked.
unsigned umaskDiQuestoProcesso(const std::filesystem::path& proc = "/proc");
// The same from the text of a status file; nothing when the line is missing or garbled.
std::optional<unsigned> umaskDaStato(const std::string& stato);

// The processor time (user + system) of every thread of this process so far,
// in seconds: whole seconds and microseconds are summed apart, then joined.
double secondiProcessoreDiQuestoProcesso();

// The blocks (of 512 bytes) the calling thread has read from the disk so far,
// as the kernel counts them; 0 when unknown. A walk that sees it grow is
// waiting on the disk, not on the page cache.
std::uint64_t blocchiLettiDaQuestoFilo();

// Hands the allocator's free pages back to the system (malloc_trim); the
// footprint may shrink afterwards.
void restituisciPagineLibere();

// Lets the allocator keep at most one arena per core this process may use.
// A walk of a cold disk runs several threads per core; with an arena each
// (the allocator's default allows eight per core), the pages each leaves free
// add up to the process's peak.
void unaArenaPerNucleo();

// This process's id.
int pidDiQuestoProcesso();

// Keeps other programs of the same user from attaching to this process
// (ptrace) or reading its memory, from now on: the system's helper answers
// only a Velto whose code is its own. The process still reads its own /proc
// files; a program it executes starts open again and must say so in its turn.
// False when the kernel refused.
bool rendiNonIspezionabile();

// The user this process runs as: the real one, and the effective one that
// file permissions are checked against (they differ only in a set-user-id
// program).
std::uint32_t utenteDiQuestoProcesso();
std::uint32_t utenteEffettivoDiQuestoProcesso();

// The cores this process may run on (its CPU affinity, which `taskset` or a
// container narrows), at least 1: how many threads keep it busy.
unsigned nucleiDiQuestoProcesso();

// Raises the soft limit of open descriptors to what the system allows, once:
// a deep tree walked in parallel keeps one descriptor per waiting level.
void alzaLimiteDescrittori();

// Caps this process's address space at `byte` (the soft RLIMIT_AS, never above
// the hard one): past it an allocation fails, and the process ends alone,
// instead of one hostile input taking the machine's memory. For the children
// that read outside files. Under AddressSanitizer, whose shadow memory alone
// reserves terabytes of addresses, nothing is capped. False when not set.
bool limitaMemoriaDiQuestoProcesso(std::uint64_t byte);

// Has the kernel end this process (SIGKILL) when its parent ends, then checks
// that its parent is still `genitore`: one gone before the call has already
// left this process to another. False when it is not, or the call failed.
bool finisceColGenitore(int genitore);

// A variable of this process's environment; nothing when it is not set.
std::optional<std::string> variabileDiAmbiente(const char* nome);

// How many child processes this process has (ended ones not yet reaped included).
int contaProcessiFigli();

// Three functions the C library calls around every fork() of this process:
// before it, then in the parent and in the child after it (pthread_atfork).
// Whatever keeps a thread of its own uses them to leave a child that runs
// without that thread in a state it can use.
void allaBiforcazione(void (*prima)(), void (*nelPadre)(), void (*nelFiglio)());

}  // namespace velto
