#pragma once
// The first-run welcome's two process-wide flags (main thread only): the next
// building of the big window's content should play it, and it has started in
// this process.
namespace velto {

struct Benvenuto {
    bool richiesto = false;
    bool partito = false;
    static Benvenuto& condiviso() {
        static Benvenuto b;
        return b;
    }
};

}  // namespace velto
