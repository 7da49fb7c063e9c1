#pragma once
// A walk in the manner of the measuring tools: no links followed, no change
// of folder, never onto another file system (unless the caller chooses the
// file systems itself, `unVolume` false).
#include <fts.h>

#include <string>

namespace velto {

class AlberoFts {
public:
    explicit AlberoFts(const std::string& radice, bool unVolume = true) : radice_(radice) {
        char* radici[] = {radice_.data(), nullptr};
        fts_ = fts_open(radici, FTS_PHYSICAL | FTS_NOCHDIR | (unVolume ? FTS_XDEV : 0), nullptr);
    }
    ~AlberoFts() {
        if (fts_) fts_close(fts_);
    }
    AlberoFts(const AlberoFts&) = delete;
    AlberoFts& operator=(const AlberoFts&) = delete;

    FTSENT* prossimo() { return fts_ ? fts_read(fts_) : nullptr; }
    void salta(FTSENT* e) { fts_set(fts_, e, FTS_SKIP); }
    bool aperto() const { return fts_ != nullptr; }

private:
    std::string radice_;
    FTS* fts_ = nullptr;
};

}  // namespace velto
