#pragma once
// The running processes as the kernel's tables show them: their executables,
// open files and working folders. A process that ends meanwhile, or that we
// may not inspect, is simply missing from the answers.
#include <optional>
#include <string>
#include <vector>

namespace velto {

// The identifiers of the running processes, in ascending order; nothing when
// the process table cannot be read.
std::optional<std::vector<int>> elencoProcessi();
// The path of the program a process runs (a replaced program keeps its old
// path); nothing for kernel threads and processes we may not inspect.
std::optional<std::string> eseguibileDiProcesso(int pid);
// The paths of the files and folders a process holds open, in descriptor order.
std::vector<std::string> fileApertiDiProcesso(int pid);
// The working folder of a process.
std::optional<std::string> cartellaDiLavoroDiProcesso(int pid);

}  // namespace velto
