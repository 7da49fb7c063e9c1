// The replay of a fuzz target's corpus without libFuzzer: every regular file
// under the folders (or the files) given goes to the target once, in path
// order. A crash or an abort ends the program with that signal, the file's
// name printed last; an empty corpus is an error, so a misplaced folder
// cannot pass for a clean replay.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> fileDelCorpo(int argc, char** argv) {
    std::vector<fs::path> file;
    for (int i = 1; i < argc; ++i) {
        std::error_code e;
        if (!fs::is_directory(argv[i], e)) {
            file.emplace_back(argv[i]);
            continue;
        }
        for (fs::recursive_directory_iterator it(argv[i], e), fine; !e && it != fine; it.increment(e))
            if (it->is_regular_file(e) && !it->is_symlink(e)) file.push_back(it->path());
    }
    std::sort(file.begin(), file.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    const auto file = fileDelCorpo(argc, argv);
    if (file.empty()) {
        std::fprintf(stderr, "nessun file da rileggere\n");
        return 1;
    }
    for (const auto& percorso : file) {
        std::ifstream in(percorso, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "non riesco a leggere %s\n", percorso.c_str());
            return 1;
        }
        const std::string byte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", percorso.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(byte.data()), byte.size());
    }
    std::printf("%zu file riletti\n", file.size());
    return 0;
}
